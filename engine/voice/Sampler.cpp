#include "engine/voice/Sampler.h"

#include <algorithm>
#include <cmath>

namespace Quillfen {

bool Sampler::SetData(const double* samples, int32_t n, double rate) {
  if (samples == nullptr || n < 0 || !(rate > 0.0) || !std::isfinite(rate)) return false;
  if (n > capacity) {
    data = std::make_unique<double[]>(n);  // zero-filled
    capacity = n;
  }
  std::copy(samples, samples + n, data.get());
  return Play(data.get(), n, rate);
}

bool Sampler::UseConstantData(const double* samples, int32_t n, double rate) {
  if (samples == nullptr || n < 0 || !(rate > 0.0) || !std::isfinite(rate)) return false;
  return Play(samples, n, rate);
}

bool Sampler::Play(const double* samples, int32_t n, double rate) {
  recording = samples;
  count = n;
  playbackRate = rate;
  length = n / rate;
  return true;
}

double Sampler::GetSample(double t) const {
  if (!(t >= 0.0 && t < length)) return 0.0;
  const double x = t * playbackRate;
  // t just below the length can round up to x == count; the last sample is held there.
  const int32_t k = std::min(static_cast<int32_t>(x), count - 1);
  const double f = x - k;
  return f * recording[std::min(k + 1, count - 1)] + (1.0 - f) * recording[k];
}

}  // namespace Quillfen

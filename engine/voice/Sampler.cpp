#include "engine/voice/Sampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/Math.h"

namespace Quillfen {

namespace {

// The band-limited read: a sinc cut off at the lower rate's Nyquist frequency under a Kaiser window
// eight samples (of the lower rate) to each side. It passes a 44.1 kHz recording flat (within
// 0.01 dB) to 16 kHz and holds its images above 28 kHz 60 dB down.
constexpr int32_t kKernelHalfWidth = 8;
constexpr double kKaiserBeta = 7.0;
// Kernel values per sample of distance, read with linear interpolation between them.
constexpr int32_t kKernelSteps = 512;
constexpr int32_t kKernelPoints = kKernelHalfWidth * kKernelSteps + 2;

// The kernel over distances 0 to the half width; built once, on the first sample-rate change that
// needs it, never in the audio path.
const std::array<double, kKernelPoints>& Kernel() {
  static const std::array<double, kKernelPoints> table = [] {
    std::array<double, kKernelPoints> k{};
    const double norm = BesselI0(kKaiserBeta);
    for (int32_t i = 0; i < kKernelHalfWidth * kKernelSteps; ++i) {
      const double d = static_cast<double>(i) / kKernelSteps;
      const double r = d / kKernelHalfWidth;
      const double window = BesselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / norm;
      const double x = std::numbers::pi * d;
      // Exact zeros at whole distances: a read that falls on a sample returns that sample.
      k[i] = i == 0 ? 1.0 : i % kKernelSteps == 0 ? 0.0 : Sin(x) / x * window;
    }
    return k;  // the last two points stay 0: the window's edge
  }();
  return table;
}

}  // namespace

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
  MatchRates();
  return true;
}

void Sampler::SetSampleRate(double rate) {
  if (!(rate > 0.0) || !std::isfinite(rate)) return;
  AudioProcessingUnit::SetSampleRate(rate);
  MatchRates();
}

void Sampler::MatchRates() {
  if (sampleRate == playbackRate) {
    kernelReach = 0.0;
    kernelScale = 1.0;
    return;
  }
  Kernel();
  // Read at a lower rate, the kernel widens to cut off at that rate's Nyquist frequency instead.
  kernelScale = std::min(1.0, sampleRate / playbackRate);
  kernelReach = kKernelHalfWidth / kernelScale;
}

double Sampler::GetSample(double t) const {
  if (!(t >= 0.0 && t < length)) return 0.0;
  const double x = t * playbackRate;
  if (kernelReach > 0.0) return BandLimitedRead(x);
  // t just below the length can round up to x == count; the last sample is held there.
  const int32_t k = std::min(static_cast<int32_t>(x), count - 1);
  const double f = x - k;
  return f * recording[std::min(k + 1, count - 1)] + (1.0 - f) * recording[k];
}

double Sampler::BandLimitedRead(double x) const {
  const std::array<double, kKernelPoints>& kernel = Kernel();
  const int32_t first = static_cast<int32_t>(std::ceil(x - kernelReach));
  const int32_t last = static_cast<int32_t>(std::floor(x + kernelReach));
  const double steps = kernelScale * kKernelSteps;
  double sum = 0.0;
  double weights = 0.0;
  for (int32_t k = first; k <= last; ++k) {
    const double at = std::fabs(x - k) * steps;
    const int32_t i = std::min(static_cast<int32_t>(at), kKernelPoints - 2);
    const double w = kernel[i] + (kernel[i + 1] - kernel[i]) * (at - i);
    weights += w;
    // The recording is silent before its first sample and after its last.
    if (k >= 0 && k < count) sum += w * recording[k];
  }
  // Dividing by the weights keeps a steady level exactly where the kernel's sum ripples.
  return weights != 0.0 ? sum / weights : 0.0;
}

}  // namespace Quillfen

#include "platform/iplug/core/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Math.h"

namespace iplug {
namespace {

// Fraction of the lower Nyquist frequency where the low-pass sits: high enough to keep the wanted
// band, low enough that a second-order slope still damps what folds back.
constexpr double kCutoffShare = 0.9;

}  // namespace

void Resampler::SetRates(double inRate, double outRate) {
  // Rates that are not positive and finite would give no defined ratio; keep the last valid ones.
  if (!(inRate > 0.0) || !(outRate > 0.0) || !std::isfinite(inRate) || !std::isfinite(outRate)) return;
  inRate_ = inRate;
  outRate_ = outRate;
}

void Resampler::LowPass::Design(double cutoff) {
  cutoff = std::clamp(cutoff, 1e-7, 0.49);
  const double w = 2.0 * std::numbers::pi * cutoff;
  const double cosw = Quillfen::Cos(w);
  const double alpha = Quillfen::Sin(w) / (2.0 * 0.7071067811865476);  // Butterworth Q
  const double a0 = 1.0 + alpha;
  b0 = (1.0 - cosw) * 0.5 / a0;
  b1 = (1.0 - cosw) / a0;
  b2 = b0;
  a1 = -2.0 * cosw / a0;
  a2 = (1.0 - alpha) / a0;
}

void Resampler::LowPass::Settle(double x) {
  // The transposed direct form's states for a constant input x and output x (unity gain at DC).
  z2 = (b2 - a2) * x;
  z1 = (b1 - a1) * x + z2;
}

double Resampler::LowPass::Step(double x) {
  const double y = b0 * x + z1;
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  return y;
}

int Resampler::Resample(const double* in, int inCount, double* out, int outCapacity) {
  if (in == nullptr || out == nullptr || inCount <= 0 || outCapacity <= 0) return 0;
  const double step = inRate_ / outRate_;  // input samples per output sample
  const bool down = step > 1.0;
  const bool filtered = step != 1.0;

  LowPass pre;
  LowPass post;
  if (down) pre.Design(0.5 * kCutoffShare / step);
  if (filtered && !down) post.Design(0.5 * kCutoffShare * step);
  pre.Settle(in[0]);
  post.Settle(in[0]);

  // Walks the input once: `cur` and `next` are the (pre-filtered) samples around the read position;
  // past the last input sample the stream holds its last value.
  auto fetch = [&](int i) { return down ? pre.Step(in[i]) : in[i]; };
  double cur = fetch(0);
  double next = inCount > 1 ? fetch(1) : cur;
  int base = 0;  // input index of `cur`
  int written = 0;
  for (; written < outCapacity; ++written) {
    const double pos = written * step;
    if (!(pos < inCount)) break;
    const int k = static_cast<int>(pos);
    while (base < k) {
      ++base;
      cur = next;
      next = base + 1 < inCount ? fetch(base + 1) : cur;
    }
    const double frac = pos - k;
    double y = cur + (next - cur) * frac;
    if (filtered && !down) y = post.Step(y);
    out[written] = y;
  }
  return written;
}

}  // namespace iplug

/*
 * Runs a block through five stages in a fixed order: rate reduction, bit crushing, the gate, the
 * distortion and the dynamic shaper. The crusher and the gate live here; bypass reaches every
 * stage but the gate, and RestsOnSilence together with EndGlides lets a caller tell when silent
 * input would leave all state unchanged.
 */
#include "engine/effects/DistortionSection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace Quillfen {

DistortionSection::DistortionSection(const DistortionDataProvider* provider) : distortion(provider) {}

void DistortionSection::SetBypass(bool bypassed) {
  crushBypass = bypassed;
  distortion.SetBypass(bypassed);
  shaper.SetBypass(bypassed);
  converter.SetBypass(bypassed);
}

void DistortionSection::SetQuantization(double x) {
  if (!std::isfinite(x)) return;
  x = LimitSetting(x);
  // Squared for finer control low down: x = 0.5 gives amount 0.25, 16.75 bits and about 110,000
  // levels; x = 0 gives 2 levels, so 0.7 becomes 0.5.
  crushAmount = x * x;
  crushBits = crushAmount == 1.0 ? 64.0 : 63.0 * crushAmount + 1.0;
  crushLevels = Pow(2.0, crushBits);
}

void DistortionSection::SetGate(double x) {
  if (!std::isfinite(x)) return;
  x = LimitSetting(x);
  // Fourth power: x = 0.5 gives a threshold of 0.0625.
  gateThreshold = x * x * x * x;
}

void DistortionSection::SetBlockSize(int32_t n) {
  distortion.SetBlockSize(n);
  // A new stream starts the reducer afresh.
  converter.Reset();
}

void DistortionSection::Process(StereoBuffer& io, const double* distortionEnvelope,
                                const double* shaperEnvelope, int32_t n) {
  // The crusher and the gate see the rate-reduced signal, and the distortion's envelope applies
  // after gating.
  converter.Process(io, n);
  BitCrush(io, n);
  Gate(io, n);
  distortion.Process(io, distortionEnvelope, n);
  shaper.Process(io, shaperEnvelope, n);
}

bool DistortionSection::RestsOnSilence() const {
  // Compared bit for bit, so the stored knee and end must equal exactly what the smoother's
  // current state yields.
  if (gateThreshold != 0.0) {
    const double st = gateSmoother.state;
    if (!gateSmoother.Settled(gateThreshold) ||
        std::bit_cast<uint64_t>(gateKnee) != std::bit_cast<uint64_t>(std::min(st, 0.01)) ||
        std::bit_cast<uint64_t>(gateEnd) != std::bit_cast<uint64_t>(gateKnee + st))
      return false;
  }
  const bool distortionOff =
      distortion.IsBypassed() || distortion.AmountTarget() == 0.0 || distortion.CurrentCurve() == nullptr;
  const bool shaperOff = shaper.FullyBypassed() || shaper.AmountTarget() == 0.0;
  return distortionOff && shaperOff;
}

void DistortionSection::BitCrush(StereoBuffer& io, int32_t n) {
  if (crushBypass || crushAmount == 1.0) return;
  n = std::min(n, io.size);
  // Truncated as a float64: a product beyond any integer type passes unchanged.
  for (int32_t i = 0; i < n; ++i) {
    io.left[i] = std::trunc(crushLevels * io.left[i]) / crushLevels;
    io.right[i] = std::trunc(crushLevels * io.right[i]) / crushLevels;
  }
}

void DistortionSection::Gate(StereoBuffer& io, int32_t n) {
  const double t = gateThreshold;
  if (t == 0.0) return;
  n = std::min(n, io.size);
  for (int32_t i = 0; i < n; ++i) {
    // The comparisons use the raw threshold, the knee the smoothed one.
    const double st = gateSmoother.Step(t);
    // The knee is at most 0.01 wide; samples from t up to gateEnd are reshaped, louder ones pass
    // unchanged.
    gateKnee = std::min(st, 0.01);
    gateEnd = gateKnee + st;
    for (double* value : {&io.left[i], &io.right[i]}) {
      const double x = *value;
      const double a = std::fabs(x);
      const double s = x < 0.0 ? -1.0 : 1.0;
      if (a < t) {
        *value = 0.0;
      } else if (a < gateEnd) {
        *value = s * ((a - t) / gateKnee * gateEnd + a);
      }
    }
  }
}

void DistortionSection::EndGlides() {
  // The knee follows the smoothed threshold only while the gate is on.
  gateSmoother.Arrive(gateThreshold);
  // Sets knee and end from the arrived state exactly as Gate would, which RestsOnSilence then
  // finds equal.
  if (gateThreshold != 0.0) {
    gateKnee = std::min(gateSmoother.state, 0.01);
    gateEnd = gateKnee + gateSmoother.state;
  }
  distortion.EndGlide();
  shaper.EndGlides();
}

}  // namespace Quillfen

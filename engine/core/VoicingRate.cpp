/*
 * Converts values voiced at kVoicingRate into the values that behave alike at another rate; at the
 * voicing rate, or for a rate that is not positive, each function returns its input unchanged.
 */
#include "engine/core/VoicingRate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Math.h"

namespace Quillfen {

namespace {

// The largest corner that keeps the tangent finite at the voicing rate.
constexpr double kHighestVoicingCorner = 0.4999 * kVoicingRate;

}  // namespace

double PoleAtRate(double voicingPole, double rate) {
  if (rate == kVoicingRate || !(rate > 0.0) || !std::isfinite(rate)) return voicingPole;
  // Raising the pole to the power 44100 / rate keeps the decay per second: 0.99 at 88200 becomes
  // 0.99^0.5, about 0.99499.
  return Pow(voicingPole, kVoicingRate / rate);
}

int SamplesAtRate(int voicingSamples, double rate) {
  if (rate == kVoicingRate || !(rate > 0.0) || !std::isfinite(rate)) return voicingSamples;
  // For example, 100 samples at 48000 gives round(108.84) = 109.
  const double samples = std::round(voicingSamples * (rate / kVoicingRate));
  return static_cast<int>(std::clamp(samples, 1.0, 1.0e9));
}

double CornerAtRate(double hertz, double rate) {
  if (rate == kVoicingRate || !(hertz > 0.0) || !(rate > 0.0)) return hertz;
  const double t = Tan(std::numbers::pi * std::min(hertz, kHighestVoicingCorner) / kVoicingRate);
  return rate / std::numbers::pi * Atan(TangentAtRate(t, rate));
}

}  // namespace Quillfen

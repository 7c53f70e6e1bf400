#include "engine/core/VoicingRate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quillfen {

namespace {

// The highest frequency whose response the conversions keep, and the share of a lower rate's band
// it may take there.
constexpr double kMatchedUpTo = 16000.0;
constexpr double kShareOfLowerBand = 0.45;
// The largest corner that keeps the tangent finite at the voicing rate.
constexpr double kHighestVoicingCorner = 0.4999 * kVoicingRate;

}  // namespace

double CornerAtRate(double hertz, double rate) {
  if (rate == kVoicingRate || !(hertz > 0.0) || !(rate > 0.0)) return hertz;
  const double t = std::tan(std::numbers::pi * std::min(hertz, kHighestVoicingCorner) / kVoicingRate);
  return rate / std::numbers::pi * std::atan(TangentAtRate(t, rate));
}

FirstOrderStage OnePoleStageAtRate(double voicingCoefficient, double rate) {
  const double a = voicingCoefficient;
  const FirstOrderStage same{a, 0.0, 1.0 - a};
  if (rate == kVoicingRate || !(a > 0.0 && a < 1.0) || !(rate > 0.0)) return same;
  const double p = 1.0 - a;
  // The squared magnitude of the one-pole at the voicing rate, at f Hz.
  auto power = [&](double f) {
    return a * a / (1.0 - 2.0 * p * std::cos(2.0 * std::numbers::pi * f / kVoicingRate) + p * p);
  };
  const double upper = std::min(kMatchedUpTo, kShareOfLowerBand * rate);
  // The -3 dB corner; none below the band limit for a pole under 3 - 2 sqrt(2).
  double lower = 0.5 * upper;
  const double c = (1.0 + p * p - 2.0 * a * a) / (2.0 * p);
  if (c > -1.0 && c < 1.0) lower = std::min(lower, std::acos(c) / (2.0 * std::numbers::pi) * kVoicingRate);
  // With v = tan(pi f / rate), the bilinear stage's squared magnitude is (P/Z)^2 (v^2 + Z^2) / (v^2 + P^2)
  // for the pole P and zero Z; its values at the two frequencies give Z^2, then P^2.
  const double x1 = std::pow(std::tan(std::numbers::pi * lower / rate), 2.0);
  const double x2 = std::pow(std::tan(std::numbers::pi * upper / rate), 2.0);
  const double t1 = power(lower);
  const double t2 = power(upper);
  const double zz = x1 * x2 * (t2 - t1) / (t1 * x1 * (1.0 - t2) - t2 * x2 * (1.0 - t1));
  const double pp = t1 * zz * x1 / (x1 + zz * (1.0 - t1));
  if (!(zz > 0.0 && pp > 0.0 && std::isfinite(zz) && std::isfinite(pp))) return same;
  const double zero = std::sqrt(zz);
  const double pole = std::sqrt(pp);
  const double k = pole / zero;
  return {k * (1.0 + zero) / (1.0 + pole), -k * (1.0 - zero) / (1.0 + pole), (1.0 - pole) / (1.0 + pole)};
}

}  // namespace Quillfen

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

double OnePoleCoefficientAtRate(double voicingCoefficient, double rate) {
  const double a = voicingCoefficient;
  if (rate == kVoicingRate || !(a > 0.0 && a < 1.0) || !(rate > 0.0)) return a;
  const double p = 1.0 - a;
  // The -3 dB corner of a / (1 - p z^-1) at the voicing rate; none below the band limit for a pole
  // under 3 - 2 sqrt(2).
  double matched = kMatchedUpTo;
  const double c = (1.0 + p * p - 2.0 * a * a) / (2.0 * p);
  if (c > -1.0 && c < 1.0)
    matched = std::min(matched, std::acos(c) / (2.0 * std::numbers::pi) * kVoicingRate);
  matched = std::min(matched, kShareOfLowerBand * rate);
  const double w = 2.0 * std::numbers::pi * matched / kVoicingRate;
  const double g2 = a * a / (1.0 - 2.0 * p * std::cos(w) + p * p);
  if (!(g2 < 1.0)) return a;
  // |H|^2 = (1 - q)^2 / (1 - 2 q cos w' + q^2) = g2 at the same frequency at rate, for the pole q.
  const double cr = std::cos(2.0 * std::numbers::pi * matched / rate);
  const double b = 1.0 - g2 * cr;
  const double e = 1.0 - g2;
  const double q = (b - std::sqrt(std::max(0.0, b * b - e * e))) / e;
  return 1.0 - q;
}

}  // namespace Quillfen

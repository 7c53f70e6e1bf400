#include "engine/OutputLimiter.h"

#include <algorithm>
#include <cmath>

namespace Quillfen {

void OutputLimiter::SetThreshold(double x) {
  // NaN would stick in the smoother for good.
  if (std::isfinite(x)) threshold = x;
}

void OutputLimiter::SetMode(double x) {
  // Not clamped, but kept to values that round to an int32.
  if (std::fabs(x) < 1e9) mode = static_cast<int32_t>(std::floor(x + 0.5));
}

void OutputLimiter::Advance() {
  // A threshold of 0 would otherwise leave the smoother stuck on the smallest subnormal.
  thresholdSmoother.state = FlushDenormal(thresholdSmoother.Step(threshold));
  if (mode != 1) return;
  const double sT = thresholdSmoother.state;
  ratio = 1000.0;
  kneeWidth = std::min(sT, 0.02);
  kneeStart = sT - kneeWidth * 0.5;
  kneeEnd = sT + kneeWidth * 0.5;
}

double OutputLimiter::Transfer(double x) const {
  // The curve follows the smoothed threshold like the knee bounds do: with the raw one a jump of
  // the level would throw samples far past full scale, with the wrong sign, until the knee caught up.
  const double t = thresholdSmoother.state;
  const double w = kneeWidth;
  const double r = ratio;
  const double a = std::fabs(x);
  const double s = x < 0.0 ? -1.0 : 1.0;
  if (a < kneeStart) return x;
  if (a < kneeEnd) {
    const double d = a - t + w * 0.5;
    return s * (a + (1.0 / r - 1.0) * (d * d) / (2.0 * w));
  }
  return s * ((a - t) / r + t);
}

}  // namespace Quillfen

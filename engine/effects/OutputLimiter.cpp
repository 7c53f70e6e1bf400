#include "engine/effects/OutputLimiter.h"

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

}  // namespace Quillfen

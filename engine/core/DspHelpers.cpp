#include "engine/core/DspHelpers.h"

#include <algorithm>

namespace Quillfen {

void ClampBuffer(double* data, int32_t n) {
  // Two values at a time, each lane chosen as std::clamp chooses (a NaN passes through).
  const TwoLanes low = {-1.0, -1.0};
  const TwoLanes high = {1.0, 1.0};
  int32_t i = 0;
  for (; i + 2 <= n; i += 2) {
    TwoLanes x = {data[i], data[i + 1]};
    x = x < low ? low : (high < x ? high : x);
    data[i] = x[0];
    data[i + 1] = x[1];
  }
  for (; i < n; ++i) data[i] = std::clamp(data[i], -1.0, 1.0);
}

}  // namespace Quillfen

#include "engine/core/DspHelpers.h"

#include <algorithm>

namespace Quillfen {

void ClampBuffer(double* data, int32_t n) {
  for (int32_t i = 0; i < n; ++i) data[i] = std::clamp(data[i], -1.0, 1.0);
}

}  // namespace Quillfen

#include "engine/core/DspHelpers.h"

#include <emmintrin.h>

#include <algorithm>

namespace Quillfen {

void ClampBuffer(double* data, int32_t n) {
  // Two values to a register, each lane chosen as std::clamp chooses: max(low, x) is low > x ? low : x
  // and min(high, y) is high < y ? high : y, so a NaN passes through and -0 stays -0.
  const __m128d low = _mm_set1_pd(-1.0);
  const __m128d high = _mm_set1_pd(1.0);
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128d a = _mm_loadu_pd(data + i);
    const __m128d b = _mm_loadu_pd(data + i + 2);
    _mm_storeu_pd(data + i, _mm_min_pd(high, _mm_max_pd(low, a)));
    _mm_storeu_pd(data + i + 2, _mm_min_pd(high, _mm_max_pd(low, b)));
  }
  for (; i < n; ++i) data[i] = std::clamp(data[i], -1.0, 1.0);
}

}  // namespace Quillfen

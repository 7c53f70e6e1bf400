#include "engine/effects/SmpRateConverter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DspHelpers.h"

namespace Quillfen {

void SmpRateConverter::SetReduction(double x) {
  if (!std::isfinite(x)) return;
  x = LimitSetting(x);
  factor = x * x * x;
}

void SmpRateConverter::SetBlockSize(int32_t n) {
  hold.Resize(n);
  hold.Clear();
}

void SmpRateConverter::Process(StereoBuffer& io, int32_t count) {
  if (bypass || factor == 1.0) return;
  if (count <= 0 || count > io.size || count > hold.size) return;
  // Compared as float64 first: a factor above 1 could ask for more samples than an int32 holds.
  const double kept = std::trunc(count * factor);
  if (!(kept <= hold.size)) return;
  const int32_t m = std::max(2, static_cast<int32_t>(kept));
  if (m > hold.size) return;
  for (int32_t i = 0; i < m; ++i) {
    const int32_t from =
        std::min(count - 1, static_cast<int32_t>(std::floor(static_cast<double>(i) / m * count)));
    hold.left[i] = io.left[from];
    hold.right[i] = io.right[from];
  }
  for (int32_t j = 0; j < count; ++j) {
    const int32_t from =
        std::min(m - 1, static_cast<int32_t>(std::floor(static_cast<double>(j) / count * m)));
    io.left[j] = hold.left[from];
    io.right[j] = hold.right[from];
  }
}

}  // namespace Quillfen

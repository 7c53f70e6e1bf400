/*
 * Manages a curve's points, owned or borrowed, and the in-place smoothing and peak-scaling passes
 * run on them. Free deletes only owned points, and Allocate and Borrow run it first, so replacing
 * borrowed points never deletes them.
 */
#include "engine/curves/CurveArray.h"

#include <algorithm>
#include <cmath>

namespace Quillfen {

void CurveArray::Allocate(uint16_t n) {
  Free();
  data = new double[n]();
  count = n;
  owns = true;
}

void CurveArray::Borrow(double* points, uint16_t n) {
  Free();
  data = points;
  count = n;
}

void CurveArray::MakeOwn() {
  if (owns || data == nullptr) return;
  double* own = new double[count];
  std::copy_n(data, count, own);
  data = own;
  owns = true;
}

void CurveArray::FillLinear() {
  if (count < 2) return;
  // With count 512, point 0 is -1, point 511 is 1, and the step is 2/511.
  for (uint16_t i = 0; i < count; ++i) data[i] = 2.0 / (count - 1) * i - 1.0;
}

void CurveArray::Smooth() {
  if (count == 0) return;
  // For data[0] = -1 the forward pass starts from -0.5, so the first point becomes -0.75.
  NeighbourAveragePass(data, count, (data[0] - 1.0) * 0.25, false);
  NeighbourAveragePass(data, count, (data[count - 1] + 1.0) * 0.25, true);
}

void CurveArray::Free() {
  if (owns) delete[] data;
  data = nullptr;
  count = 0;
  owns = false;
}

void NeighbourAveragePass(double* data, int32_t n, double prev, bool backward) {
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = backward ? n - 1 - k : k;
    data[i] = std::clamp((prev + data[i]) * 0.5, -1.0, 1.0);
    prev = data[i];
  }
}

void PeakNormalize(double* data, int32_t n, double target) {
  double peak = 0.0;
  for (int32_t i = 0; i < n; ++i) peak = std::max(peak, std::fabs(data[i]));
  // Returning here avoids dividing by a zero peak.
  if (peak == 0.0) return;
  for (int32_t i = 0; i < n; ++i) data[i] = data[i] / peak * target;
}

}  // namespace Quillfen

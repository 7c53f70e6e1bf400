/*
 * Maps input samples through a table of evenly spaced output points, reading between points by the
 * curve's interpolation; ApplyToBlock runs both channels of a block through ValueAt in place.
 */
#include "engine/curves/TransferCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DspHelpers.h"
#include "engine/core/Math.h"

namespace Quillfen {

TransferCurve::TransferCurve() {
  points.Resize(count);
  ResetLinear();
}

void TransferCurve::Resize(uint16_t n) {
  if (n < 2) return;
  // A size within the capacity keeps the existing values; growing frees the old array, so those
  // values are lost.
  if (n > points.capacity) {
    points.Free();
    points.Resize(n);
  }
  count = n;
  maxIndex = n - 1.0;
}

void TransferCurve::ResetLinear() {
  // With 512 points the step is 2/511, so point 0 is -1, point 511 is 1, and the curve returns its
  // input.
  const double step = 2.0 / (count - 1);
  for (uint16_t i = 0; i < count; ++i) points.data[i] = i * step - 1.0;
}

double TransferCurve::ValueAt(double x, const double* values) const {
  // The argument order matters: a NaN sample comes out of the clamp as -1.0 and reads the first
  // point, so it never reaches the index arithmetic.
  x = std::min(1.0, std::max(-1.0, x));
  // pos runs 0..maxIndex: with 512 points x = 0 gives pos 255.5, so i = 255, f = 0.5, h = 254, j =
  // 256, k = 257; at x = 1, i = 511, j and k clamp to it and f = 0.
  const double pos = (x + 1.0) * 0.5 * maxIndex;
  const uint16_t last = static_cast<uint16_t>(count - 1);
  const uint16_t i = std::min(static_cast<uint16_t>(pos), last);
  const double f = pos - i;
  const uint16_t j = i + 1 < count ? static_cast<uint16_t>(i + 1) : last;
  const uint16_t k = i + 2 < count ? static_cast<uint16_t>(i + 2) : last;
  const uint16_t h = i > 1 ? static_cast<uint16_t>(i - 1) : 0;
  switch (interpolation) {
    case kCurveInterpolationNone:
      return values[i];
    case kCurveInterpolationLinear:
      return f * values[j] + (1.0 - f) * values[i];
    case kCurveInterpolationCosine: {
      const double w = (1.0 - Cos(f * 3.141592653589793)) * 0.5;
      return w * values[j] + (1.0 - w) * values[i];
    }
    default:
      return CubicInterpolate(values[h], values[i], values[j], values[k], f);
  }
}

void TransferCurve::ApplyToBlock(StereoBuffer& io, int32_t n) const {
  // A count beyond the buffer is cut to its size.
  n = std::min(n, io.size);
  for (int32_t s = 0; s < n; ++s) {
    io.left[s] = ValueAt(io.left[s], points.data);
    io.right[s] = ValueAt(io.right[s], points.data);
  }
}

}  // namespace Quillfen

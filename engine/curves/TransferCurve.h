#pragma once

#include <cstdint>

#include "engine/core/SampleBuffers.h"

namespace Quillfen {

// How a transfer curve reads between two of its points.
enum CurveInterpolation : int32_t {
  kCurveInterpolationNone = 0,
  kCurveInterpolationLinear = 1,
  kCurveInterpolationCosine = 2,
  kCurveInterpolationCubic = 3,  // any value outside 0..2 reads like this one
};

// A waveshaping table: count output values spread evenly over the input range -1..1. Point i is
// the output for the input -1 + 2i / (count - 1). Owned by value by whoever shapes with it.
struct TransferCurve {
  static constexpr uint16_t kDefaultCount = 512;

  uint16_t count = kDefaultCount;
  double maxIndex = kDefaultCount - 1.0;
  int32_t interpolation = kCurveInterpolationCubic;
  MonoBuffer points;

  TransferCurve();

  // Grows the point array (zero-filled) when n exceeds it; a curve needs at least two points, so
  // a smaller n is refused and the curve stays as it is.
  void Resize(uint16_t n);
  void ResetLinear();
  // Reads the curve at input x from values, an array of count values laid out like points.
  double ValueAt(double x, const double* values) const;
  void ApplyToBlock(StereoBuffer& io, int32_t n) const;
};

}  // namespace Quillfen

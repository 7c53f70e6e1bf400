/*
 * Holds each taken sample until the position, growing by the kept fraction per sample, reaches a
 * whole step; SetReduction sets that fraction and Reset restarts it.
 */
#include "engine/effects/SmpRateConverter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DspHelpers.h"

namespace Quillfen {

void SmpRateConverter::SetReduction(double x) {
  if (!std::isfinite(x)) return;
  x = LimitSetting(x);
  // Cubing spreads the setting: 0.5 gives 0.125, one sample taken in eight.
  factor = x * x * x;
}

double SmpRateConverter::KeptFraction() const { return std::max(factor, kLeastFraction); }

void SmpRateConverter::Reset() {
  position = 1.0;
  heldLeft = 0.0;
  heldRight = 0.0;
}

void SmpRateConverter::Process(StereoBuffer& io, int32_t count) {
  // A factor of 1 takes every sample, so the block and the held state stay untouched.
  if (bypass || factor == 1.0) return;
  if (count <= 0 || count > io.size) return;
  const double step = KeptFraction();
  double p = position;
  double l = heldLeft;
  double r = heldRight;
  for (int32_t j = 0; j < count; ++j) {
    if (p >= 1.0) {
      p -= 1.0;
      l = io.left[j];
      r = io.right[j];
    }
    io.left[j] = l;
    io.right[j] = r;
    p += step;
  }
  position = p;
  heldLeft = l;
  heldRight = r;
}

}  // namespace Quillfen

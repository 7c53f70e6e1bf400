#include "engine/BiquadTweakedButterworth.h"

#include <algorithm>
#include <cmath>

namespace Quillfen {

void BiquadTweakedButterworth::Reset() { x = x1 = x2 = y1 = y2 = 0.0; }

double BiquadTweakedButterworth::CornerTangent(double cutoff) const {
  const double w = std::max(minCutoff, 0.5 * cutoffScale * cutoff);
  return std::tan(3.141592653589793 * w);
}

bool BiquadTweakedButterworth::NeedsDesign(double cutoff, double resonance) {
  // NaN never compares equal, so it is designed (and propagated) like any other value.
  if (cutoff == designedCutoff && resonance == designedResonance) return false;
  designedCutoff = cutoff;
  designedResonance = resonance;
  return true;
}

double BiquadTweakedButterworth::Run(double input) {
  x = input;
  const double y = a0 * x + a1 * x1 + a2 * x2 - b1 * y1 - b2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

}  // namespace Quillfen

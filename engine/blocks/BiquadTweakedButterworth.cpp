/*
 * Holds the reset and the corner computation shared by the two resonance-damped Butterworth
 * filters.
 */
#include "engine/blocks/BiquadTweakedButterworth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/VoicingRate.h"

namespace Quillfen {

// Only the history is cleared; the coefficients and the remembered design inputs stay, so the same
// cutoff and resonance keep using the design in force.
void BiquadTweakedButterworth::Reset() { x = x1 = x2 = y1 = y2 = 0.0; }

double BiquadTweakedButterworth::CornerTangent(double cutoff) const {
  const double w = std::max(minCutoff, 0.5 * cutoffScale * cutoff);
  return TangentAtRate(Tan(3.141592653589793 * w), sampleRate);
}

}  // namespace Quillfen

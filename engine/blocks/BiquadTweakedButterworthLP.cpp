/*
 * Computes the low-pass biquad coefficients for a cutoff and resonance, each scaled by n so the
 * denominator's leading term is one.
 */
#include "engine/blocks/BiquadTweakedButterworthLP.h"

namespace Quillfen {

void BiquadTweakedButterworthLP::Design(double cutoff, double resonance) {
  const double c = 1.0 / CornerTangent(cutoff);
  // With resonanceScale 0.99, resonance 1 leaves d = 0.01·√2·c, so the damping stays positive.
  const double d = (kSqrt2 - kSqrt2 * (resonanceScale * resonance)) * c;
  const double n = 1.0 / (1.0 + d + c * c);
  a0 = n;
  a1 = 2.0 * n;
  a2 = n;
  b1 = 2.0 * (1.0 - c * c) * n;
  b2 = (1.0 - d + c * c) * n;
}

}  // namespace Quillfen

/*
 * Designs the low-pass coefficients from the reciprocal corner tangent only when cutoff or
 * resonance change, then runs the shared direct-form step.
 */
#include "engine/BiquadTweakedButterworthLP.h"

namespace Quillfen {

double BiquadTweakedButterworthLP::Process(double input, double cutoff, double resonance) {
  if (NeedsDesign(cutoff, resonance)) {
    const double c = 1.0 / CornerTangent(cutoff);
    // With resonanceScale 0.99, full resonance 1 still leaves 0.01 of the damping that resonance 0
    // gives (sqrt 2 times c).
    const double d = (kSqrt2 - kSqrt2 * (resonanceScale * resonance)) * c;
    const double n = 1.0 / (1.0 + d + c * c);
    a0 = n;
    a1 = 2.0 * n;
    a2 = n;
    b1 = 2.0 * (1.0 - c * c) * n;
    b2 = (1.0 - d + c * c) * n;
  }
  return Run(input);
}

}  // namespace Quillfen

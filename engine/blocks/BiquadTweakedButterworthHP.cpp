/*
 * Designs the high-pass coefficients from the corner tangent k, with damping that falls with the
 * resonance, and can record each design in a memo.
 */
#include "engine/blocks/BiquadTweakedButterworthHP.h"

#include "engine/blocks/QfFilterPaulKellett.h"

namespace Quillfen {

void BiquadTweakedButterworthHP::Design(double cutoff, double resonance) {
  const double k = CornerTangent(cutoff);
  // Resonance 0 gives the Butterworth damping, sqrt 2 times k; resonance 1 gives none.
  const double d = (kSqrt2 - kSqrt2 * resonance) * k;
  const double n = 1.0 / (1.0 + d + k * k);
  a0 = n;
  a1 = -2.0 * n;
  a2 = n;
  b1 = 2.0 * (k * k - 1.0) * n;
  b2 = (1.0 - d + k * k) * n;
}

void BiquadTweakedButterworthHP::DesignAndRemember(double cutoff, double resonance, Designs& designs,
                                                   uint32_t index) {
  // A memo made under another sample rate, cutoff scale or minimum cutoff would not match, so it
  // is cleared and its context is set to the current three.
  if (!SameContext(designs)) {
    designs.memo.Forget();
    designs.context[0] = sampleRate;
    designs.context[1] = cutoffScale;
    designs.context[2] = minCutoff;
  }
  Design(cutoff, resonance);
  const double in[2] = {cutoff, resonance};
  const double feedback =
      QfFilterPaulKellett::FeedbackFor(QfFilterPaulKellett::ClampCutoff(cutoff), resonance);
  // Only a0, b1 and b2 are kept, since Design always makes a1 = -2 a0 and a2 = a0. The entry also
  // carries the ladder filter's feedback for the same clamped cutoff and resonance.
  designs.memo.Store(index, in, {a0, b1, b2, feedback});
}

}  // namespace Quillfen

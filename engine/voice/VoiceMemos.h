#pragma once

#include "engine/blocks/BiquadTweakedButterworthHP.h"
#include "engine/core/IndexMemo.h"

namespace Quillfen {

// What the voices of a pool remember by the sample index since their note started, shared by all of
// them: the same note struck again computes none of these values anew.
struct VoiceMemos {
  // The first second of a note; later samples are computed as they come.
  static constexpr double kSeconds = 1.0;

  // Stream preparation only: sizes the entries for the rate and forgets them.
  void Prepare(double rate) {
    sine.Prepare(rate, kSeconds);
    sub.Prepare(rate, kSeconds);
    highPass.Prepare(rate, kSeconds);
  }

  // sin(2 pi phase) of the one-voice sine oscillators, by the phase.
  IndexMemo<1, 1> sine;
  // sin(2 pi phase) of the sub, by its phase.
  IndexMemo<1, 1> sub;
  // The oscillator filters' high-pass designs, by cutoff and resonance.
  BiquadTweakedButterworthHP::Designs highPass;
};

}  // namespace Quillfen

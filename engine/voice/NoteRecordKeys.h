/*
 * Maps each oscillator (three entries) to its fields in the program record through member
 * pointers, so the voice passes can read oscillator n's settings by index, and decides from two of
 * those fields whether an oscillator plays.
 */
#pragma once

// What the voice's sample and render passes share: where each oscillator's settings sit in the
// program record.

#include <cstdint>

#include "engine/record/SynthParameters.h"
#include "engine/voice/Note.h"

namespace Quillfen {

// The keys of one oscillator in the program record.
struct OscillatorKeys {
  // A pointer to a SynthParameters member: p.*keys.onOff reads that field of whichever record p is
  // passed.
  double SynthParameters::*onOff;
  double SynthParameters::*phase;
  double SynthParameters::*volume;
  double SynthParameters::*saturation;
  double SynthParameters::*pan;
  double SynthParameters::*filterType;
  double SynthParameters::*filterCutoff;
  double SynthParameters::*filterResonance;
  double SynthParameters::*lfoVolumeAmount;
  double SynthParameters::*freqModAmount;
  double SynthParameters::*filtModAmount;
  double SynthParameters::*lfoPanAmount;
};

// Entry n holds oscillator n + 1's fields, so indices run from 0; each initializer's order must
// match the members of OscillatorKeys.
inline constexpr OscillatorKeys kOscillatorKeys[kOscillatorCount] = {
    {&SynthParameters::Osc1OnOff, &SynthParameters::OscPhase1, &SynthParameters::OscVolume1,
     &SynthParameters::OscSat1, &SynthParameters::OscPan1, &SynthParameters::OscFilterType1,
     &SynthParameters::OscFilterCutoff1, &SynthParameters::OscFilterResonance1,
     &SynthParameters::OscLfoVolumeAmount1, &SynthParameters::OscFreqModAmount1,
     &SynthParameters::OscFiltModAmount1, &SynthParameters::OscLfoPanAmount1},
    {&SynthParameters::Osc2OnOff, &SynthParameters::OscPhase2, &SynthParameters::OscVolume2,
     &SynthParameters::OscSat2, &SynthParameters::OscPan2, &SynthParameters::OscFilterType2,
     &SynthParameters::OscFilterCutoff2, &SynthParameters::OscFilterResonance2,
     &SynthParameters::OscLfoVolumeAmount2, &SynthParameters::OscFreqModAmount2,
     &SynthParameters::OscFiltModAmount2, &SynthParameters::OscLfoPanAmount2},
    {&SynthParameters::Osc3OnOff, &SynthParameters::OscPhase3, &SynthParameters::OscVolume3,
     &SynthParameters::OscSat3, &SynthParameters::OscPan3, &SynthParameters::OscFilterType3,
     &SynthParameters::OscFilterCutoff3, &SynthParameters::OscFilterResonance3,
     &SynthParameters::OscLfoVolumeAmount3, &SynthParameters::OscFreqModAmount3,
     &SynthParameters::OscFiltModAmount3, &SynthParameters::OscLfoPanAmount3},
};

// Whether oscillator n plays: switched on, with a volume above 0.
inline bool OscillatorPlays(const SynthParameters& p, int32_t n) {
  const OscillatorKeys& keys = kOscillatorKeys[n];
  // Both comparisons are strict: onOff 1.0 with volume 0.3 plays, onOff 0.5 or volume 0.0 does
  // not, and a NaN in either field fails its test.
  return p.*keys.volume > 0.0 && p.*keys.onOff > 0.5;
}

}  // namespace Quillfen

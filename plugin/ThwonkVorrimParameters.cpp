// Parameter application: every value change reaches the live record and then the engine objects
#include "engine/core/ChoiceRounding.h"
// that need a converted value.
#include <algorithm>
#include <cmath>

#include "engine/record/ProgramKeys.h"
#include "engine/voice/Modulator.h"
#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"

namespace {

constexpr int kLfoRate[3] = {kParamOscModFrequency1, kParamOscModFrequency2, kParamOscModFrequency3};
constexpr int kLfoLink[3] = {kParamOsc1LfoLinkAll, kParamOsc2LfoLinkAll, kParamOsc3LfoLinkAll};
constexpr int kLfoSync[3] = {kParamOsc1LfoTempoSync, kParamOsc2LfoTempoSync, kParamOsc3LfoTempoSync};

// Entry floor(x * (N - 1) + 0.5) of the parameter's N-entry list, x as the host gave it.
int32_t Choice(int index, double x) {
  const int entries = std::max(kParameterTable[static_cast<size_t>(index)].choices, 2);
  return Quillfen::RoundChoice(x, {entries - 1, Quillfen::ChoiceRounding::kUnlimited});
}

// The rate of a synced LFO or phaser: the tempo division of entry k over 60 seconds and the LFO's
// 20 Hz range.
double SyncedRate(double tempo, int32_t k) { return tempo * Quillfen::TempoDivisionFactor(k) / 60.0 / 20.0; }

}  // namespace

void ThwonkVorrim::ParameterChanged(int index) {
  iplug::CriticalSectionLock lock(Mutex());
  ApplySynthParameter(index);
  ApplyEffectParameter(index);
  UpdateSynthDisplays(index);
  UpdateEffectDisplays(index);
}

void ThwonkVorrim::ApplySynthParameter(int index) {
  if (index < kParamOsc1OnOff || index > kParamFmAmount) return;
  const double x = GetParam(index)->Value();
  *Quillfen::KeyFieldOf(liveParameters, index) = x;
  if (index == kParamGlobalTranspose) liveParameters.transposeFactor = Quillfen::TransposeFactorFromGlobal(x);
  notePool.ApplyVoiceKey(index, x);

  // The editor's envelope curves follow the envelope parameters; the LFO link and tempo sync rules
  // are the plug-in's own.
  editor.ApplyDisplayEnvelopes(index, x);
  if (index <= kParamOscLfoPanAmount3) {
    const int oscillator = index / kOscillatorKeyStride + 1;
    switch (index % kOscillatorKeyStride) {
      case kParamOscModFrequency1:
        ApplyLfoRate(oscillator);
        break;
      case kParamOsc1LfoLinkAll:
        ApplyLfoLink(oscillator);
        break;
      case kParamOsc1LfoTempoSync:
        ApplyLfoSync(oscillator);
        break;
      default:
        break;
    }
  }
}

void ThwonkVorrim::ApplyLfoRate(int oscillator) {
  const int n = oscillator - 1;
  const auto linked = [this](int i) { return GetParam(kLfoLink[i])->Value() >= 0.5; };
  if (!linked(n) || linked((n + 1) % 3) || linked((n + 2) % 3)) return;
  for (int i = 0; i < 3; ++i) {
    // Read again for each partner: the first partner's change must not alter what the second gets.
    if (i != n) SetParameterFromEditor(kLfoRate[i], GetParam(kLfoRate[n])->Value());
  }
}

void ThwonkVorrim::ApplyLfoLink(int oscillator) {
  const int n = oscillator - 1;
  if (!(GetParam(kLfoLink[n])->Value() > 0.0)) return;
  for (int i = 0; i < 3; ++i) {
    if (i != n && GetParam(kLfoLink[i])->Value() > 0.0) SetParameterFromEditor(kLfoLink[i], 0.0);
  }
}

void ThwonkVorrim::ApplyLfoSync(int oscillator) {
  const int n = oscillator - 1;
  const int32_t k = Choice(kLfoSync[n], GetParam(kLfoSync[n])->Value());
  if (k == 0) return;
  const double rate = SyncedRate(GetHostTempo(), k);
  *Quillfen::KeyFieldOf(liveParameters, kLfoRate[n]) = rate;
  SetParameterFromEditor(kLfoRate[n], rate);
}

void ThwonkVorrim::ApplyEffectParameter(int index) {
  if (index < kParamBassAmount || index > kParamPhaserTempoSync) return;
  const double x = GetParam(index)->Value();
  *Quillfen::KeyFieldOf(liveParameters, index) = x;

  effectChain.ApplyKey(index, x, GetHostTempo());
  // The phaser's tempo sync is the plug-in's own: it sets the rate parameter.
  if (index == kParamPhaserTempoSync) {
    const int32_t k = Choice(index, x);
    if (k == 0) return;
    const double rate = SyncedRate(GetHostTempo(), k);
    liveParameters.PhaserRate = rate;
    SetParameterFromEditor(kParamPhaserRate, rate);
  }
}

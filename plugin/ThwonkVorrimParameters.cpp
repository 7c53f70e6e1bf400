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

constexpr int kOscillatorStride = kParamOsc2OnOff - kParamOsc1OnOff;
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
    const int oscillator = index / kOscillatorStride + 1;
    switch (index % kOscillatorStride) {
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

  switch (index) {
    case kParamBassAmount:
    case kParamMidAmount:
    case kParamHighAmount:
      equalizer.SetGain(index - kParamBassAmount, x);
      break;
    case kParamDumpExpand:
      dumpExpand.SetSweep(x);
      subDumpExpand.SetSweep(x);
      break;
    case kParamDistortionOnOff:
    case kParamDistortion:
    case kParamDistortionType:
    case kParamDistortionLoudness:
    case kParamDistortionInterpMode:
    case kParamDynShaper:
    case kParamDynShaperInvert:
    case kParamDynShaperType:
    case kParamDynShaperMode:
    case kParamDynShaperPosNegBoth:
    case kParamQuantization:
    case kParamSampleRate:
    case kParamGate:
      // The editor's previews and the sound always use the same settings.
      ApplyDistortion(distortion.display, index, x);
      ApplyDistortion(distortion.audio, index, x);
      break;
    case kParamFilterOnOff:
    case kParamFilterInputDrive:
    case kParamFilterType:
    case kParamFilterCutoff:
    case kParamFilterResonance:
    case kParamFilterMode1:
    case kParamFilterMode2:
    case kParamFilterTransition:
      // The effect chain's unit first, then the sub path's.
      ApplyFilter(filterUnit, index, x);
      ApplyFilter(subFilterUnit, index, x);
      break;
    case kParamModulationOnOff:
      ringModulator.SetBypass(x == 0.0);
      phaser.SetBypass(x == 0.0);
      break;
    case kParamRingModulationAmount:
      ringModulator.SetAmount(x);
      break;
    case kParamRingModulationFrequency:
      ringModulator.SetFrequency(x);
      break;
    case kParamRingModulationWaveForm:
      ringModulator.SetWaveform(x);
      break;
    case kParamPhaserDepth:
      phaser.SetDepth(x);
      break;
    case kParamPhaserFeedback:
      phaser.SetFeedback(x);
      break;
    case kParamPhaserRate:
      phaser.SetRate(x);
      break;
    case kParamTempoDelayAmount:
    case kParamTempoDelayFeedback:
    case kParamTempoDelayDump:
    case kParamTempoDelaySpread:
      ApplyTempoDelay(index, x);
      break;
    case kParamLimiterMode:
      outputLimiter.SetMode(x);
      break;
    case kParamSaturation:
      outputSaturator.SetAmount(x);
      break;
    case kParamLimiterLevel:
      outputLimiter.SetThreshold(x);
      break;
    case kParamPhaserTempoSync: {
      const int32_t k = Choice(index, x);
      if (k == 0) break;
      const double rate = SyncedRate(GetHostTempo(), k);
      liveParameters.PhaserRate = rate;
      SetParameterFromEditor(kParamPhaserRate, rate);
      break;
    }
    default:
      break;
  }
}

void ThwonkVorrim::ApplyTempoDelay(int index, double x) {
  switch (index) {
    case kParamTempoDelayAmount:
      tempoDelay.SetAmount(x);
      break;
    case kParamTempoDelayFeedback:
      tempoDelay.SetFeedback(x);
      break;
    case kParamTempoDelayDump:
      tempoDelay.SetDump(x);
      break;
    default:
      tempoDelay.SetSpread(x);
      break;
  }
  // Follows the host's tempo; a host without one (0) leaves the delay's beat as it was.
  tempoDelay.SetTempo(GetHostTempo());
}

void ThwonkVorrim::ApplyDistortion(Quillfen::DistortionSection& section, int index, double x) {
  switch (index) {
    case kParamDistortionOnOff:
      section.SetBypass(x == 0.0);
      break;
    case kParamDistortion:
      section.distortion.SetAmount(x);
      break;
    case kParamDistortionType:
      section.distortion.SetType(x);
      break;
    case kParamDistortionLoudness:
      section.distortion.SetMode(x);
      break;
    case kParamDistortionInterpMode:
      section.distortion.SetInterpolation(x);
      break;
    case kParamDynShaper:
      section.shaper.SetAmount(x);
      break;
    case kParamDynShaperInvert:
      section.shaper.SetInvert(x);
      break;
    case kParamDynShaperType:
      section.shaper.SetWaveform(x);
      break;
    case kParamDynShaperMode:
      section.shaper.SetMode(x);
      break;
    case kParamDynShaperPosNegBoth:
      section.shaper.SetPolarity(x);
      break;
    case kParamQuantization:
      section.SetQuantization(x);
      break;
    case kParamSampleRate:
      section.converter.SetReduction(x);
      break;
    default:
      section.SetGate(x);
      break;
  }
}

void ThwonkVorrim::ApplyFilter(Quillfen::FilterUnit& unit, int index, double x) {
  switch (index) {
    case kParamFilterOnOff:
      unit.SetBypass(x == 0.0);
      break;
    case kParamFilterInputDrive:
      unit.SetInputDrive(x);
      break;
    case kParamFilterType:
      unit.SetBalance(x);
      break;
    case kParamFilterCutoff:
      unit.SetCutoff(x);
      break;
    case kParamFilterResonance:
      unit.SetResonance(x);
      break;
    case kParamFilterMode1:
      unit.SetFilter1Type(x);
      break;
    case kParamFilterMode2:
      unit.SetFilter2Type(x);
      break;
    default:
      unit.SetTransitionSpeed(x);
      break;
  }
}

// The editor's value texts, previews and greying, kept in step with the parameters. These steps
// run under the plug-in mutex, on the audio thread too during automation: they format into stack
// buffers and write only into controls' fixed text buffers, point arrays and atomic flags.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/ChoiceRounding.h"
#include "engine/core/DspHelpers.h"
#include "engine/record/ProgramKeys.h"
#include "plugin/editor/SynthEditor.h"

namespace {

constexpr int kOscillatorStride = kParamOsc2OnOff - kParamOsc1OnOff;
constexpr int kWaveformCount = 41;
// The block size the displays assume before any stream is prepared.
constexpr int kAssumedBlockSize = 1024;

// Wide enough for every text below; longer results are cut.
using TextBuffer = char[64];

void Show(igraphics::ITextControl* control, const char* text) {
  if (control != nullptr) control->SetText(text);
}

void Mark(igraphics::IControl* control) {
  if (control != nullptr) control->MarkChanged(false);
}

void ShowBalance(igraphics::ITextControl* control, double x) {
  if (control == nullptr) return;
  TextBuffer text;
  std::snprintf(text, sizeof text, "%3.1f%% / %3.1f%%", (1.0 - x) * 100.0, x * 100.0);
  control->SetText(text);
}

void ShowDecibels(igraphics::ITextControl* control, double gain, const char* silence) {
  if (control == nullptr) return;
  TextBuffer text;
  if (gain > 0.0) {
    std::snprintf(text, sizeof text, "%3.1fdB", 20.0 * std::log10(gain));
    control->SetText(text);
  } else {
    control->SetText(silence);
  }
}

// The name of entry k of a list, or of its fallback entry for anything else.
template <size_t N>
const char* NameOf(const char* const (&names)[N], int32_t k, size_t fallback) {
  return k >= 0 && static_cast<size_t>(k) < N ? names[k] : names[fallback];
}

constexpr const char* kInterpolationNames[] = {"[no interpolation]", "[linear interpolation]",
                                               "[cosine interpolation]", "[cubic interpolation]",
                                               "[unknown interpolation]"};
constexpr const char* kShaperWaveformNames[] = {"Sine", "Triangle", "Pulse"};
constexpr const char* kShaperModeNames[] = {"Shaper", "Sat.Shaper", "Boost Shaper", "Boost+Sat.Shaper"};
constexpr const char* kTransitionNames[] = {"Slow", "Medium", "Fast"};
constexpr const char* kRingWaveformNames[] = {"Sine", "Pulse", "Saw", "Sine2", "Sine3"};

}  // namespace

void SynthEditor::UpdateSynthDisplays(int index) {
  if (graphics == nullptr) return;
  if (index >= kParamOsc1OnOff && index <= kParamOscLfoPanAmount3) {
    const int oscillator = index / kOscillatorStride + 1;
    const size_t n = static_cast<size_t>(oscillator - 1);
    const double x = ParameterValue(index);
    switch (index % kOscillatorStride) {
      case kParamOscWaveform1:
        if (waveformNumberTexts[n] != nullptr && oscWaveformCurves[n] != nullptr) {
          TextBuffer text;
          const int32_t number =
              Quillfen::RoundChoice(x, {kWaveformCount - 1, Quillfen::ChoiceRounding::kClamped}) + 1;
          std::snprintf(text, sizeof text, "%2.2d", static_cast<int>(number));
          waveformNumberTexts[n]->SetText(text);
          UpdateWaveformPreview(oscillator);
        }
        break;
      case kParamOscPhase1:
        if (oscWaveformCurves[n] != nullptr) UpdateWaveformPreview(oscillator);
        break;
      case kParamOscFilterType1:
        ShowBalance(filterBalanceTexts[n], x);
        break;
      case kParamOscFilterType1Left:
        Mark(oscFilterMenus[2 * n]);
        break;
      case kParamOscFilterType1Right:
        Mark(oscFilterMenus[2 * n + 1]);
        break;
      case kParamOsc1LfoLinkAll:
      case kParamOsc1LfoTempoSync:
        UpdateLfoRateControls();
        break;
      default:
        break;
    }
  } else if ((index >= kParamEnvAttack && index <= kParamEnvDuration) || index == kParamEnvAmount) {
    UpdateEnvelopeDisplay(0);
  } else if ((index >= kParamFilterAttack && index <= kParamFilterDuration) ||
             index == kParamFilterEnvAmount) {
    UpdateEnvelopeDisplay(1);
  } else if (index == kParamEnvVelocity || index == kParamFilterEnvVelocity) {
    const bool volume = index == kParamEnvVelocity;
    igraphics::ITextControl* control = (volume ? volumeEnvelopeTexts : filterEnvelopeTexts)[3];
    if (control != nullptr) {
      TextBuffer text;
      std::snprintf(text, sizeof text, "%3.3f",
                    volume ? sources.liveParameters.EnvVelocity : sources.liveParameters.FilterEnvVelocity);
      control->SetText(text);
    }
  } else if (index == kParamAdsrShape) {
    volumeEnvelopeDisplay.FillDisplay(volumeEnvelopePoints.data(), sources.liveParameters.EnvAmount);
    filterEnvelopeDisplay.FillDisplay(filterEnvelopePoints.data(), sources.liveParameters.FilterEnvAmount);
    Mark(volumeEnvelopeCurve);
    Mark(filterEnvelopeCurve);
  } else if (index == kParamPitchBendRange) {
    if (pitchBendRangeText != nullptr) {
      TextBuffer text;
      std::snprintf(text, sizeof text, "+/- %1.0f", sources.notePool.pitchBendRange);
      pitchBendRangeText->SetText(text);
    }
  } else if (index >= kParamPitchOnOff && index <= kParamPitchDown) {
    sources.notePool.pitchEnvelope.FillDisplay(pitchEnvelopePoints.data());
    Mark(pitchEnvelopeCurve);
  } else if (index == kParamUnisonVoices) {
    if (unisonVoicesText != nullptr) {
      TextBuffer text;
      std::snprintf(text, sizeof text, "%d", static_cast<int>(sources.notePool.UnisonCount()));
      unisonVoicesText->SetText(text);
    }
  }
  graphics->PushParameterToControls(index, ParameterValue(index), false);
}

void SynthEditor::UpdateWaveformPreview(int oscillator) {
  const size_t n = static_cast<size_t>(oscillator - 1);
  const int first = (oscillator - 1) * kOscillatorStride;
  sources.waveformProvider.Preview(
      *Quillfen::KeyFieldOf(sources.liveParameters, first + kParamOscWaveform1),
      *Quillfen::KeyFieldOf(sources.liveParameters, first + kParamOscPhase1) - 0.5,
      oscWaveformPoints[n].data());
  Mark(oscWaveformCurves[n]);
}

void SynthEditor::UpdateEnvelopeDisplay(int envelope) {
  const bool volume = envelope == 0;
  const Quillfen::AdsrEnvelope& display = volume ? volumeEnvelopeDisplay : filterEnvelopeDisplay;
  const std::array<igraphics::ITextControl*, 5>& texts = volume ? volumeEnvelopeTexts : filterEnvelopeTexts;
  const double amount = volume ? sources.liveParameters.EnvAmount : sources.liveParameters.FilterEnvAmount;
  const double lengths[3] = {display.AttackRate(), display.DecayRate(), display.ReleaseRate()};
  for (size_t i = 0; i < 3; ++i) {
    if (texts[i] == nullptr) continue;
    TextBuffer text;
    std::snprintf(text, sizeof text, "%3.3f s", lengths[i] / display.SampleRate());
    texts[i]->SetText(text);
  }
  ShowDecibels(texts[4], amount, "-oo dB");
  display.FillDisplay((volume ? volumeEnvelopePoints : filterEnvelopePoints).data(), amount);
  Mark(volume ? volumeEnvelopeCurve : filterEnvelopeCurve);
}

void SynthEditor::UpdateLfoRateControls() {
  const auto above = [this](int index) { return *Quillfen::KeyFieldOf(sources.liveParameters, index) > 0.0; };
  bool linkedSync = false;
  for (int m = 0; m < 3; ++m) {
    const int first = m * kOscillatorStride;
    linkedSync = linkedSync || (above(first + kParamOsc1LfoLinkAll) && above(first + kParamOsc1LfoTempoSync));
  }
  for (int n = 0; n < 3; ++n) {
    igraphics::IControl* knob = lfoRateKnobs[static_cast<size_t>(n)];
    if (knob != nullptr) knob->GrayOut(above(n * kOscillatorStride + kParamOsc1LfoTempoSync) || linkedSync);
  }
}

void SynthEditor::UpdateEffectDisplays(int index) {
  if (graphics == nullptr) return;
  const double x = ParameterValue(index);
  Quillfen::DistortionSection& section = sources.distortionDisplay;
  switch (index) {
    case kParamBassAmount:
    case kParamMidAmount:
    case kParamHighAmount: {
      const size_t band = static_cast<size_t>(index - kParamBassAmount);
      if (eqBandTexts[band] == nullptr) break;
      const Dsp::Filter& filter = sources.equalizer.BandFilter(static_cast<int32_t>(band));
      const int gain = filter.FindParameterIndex(Dsp::idGain);
      const double dB = gain >= 0 ? filter.ParameterInfoAt(gain).ControlToNative(
                                        sources.equalizer.GetGain(static_cast<int32_t>(band)))
                                  : 0.0;
      TextBuffer text;
      std::snprintf(text, sizeof text, "%3.1fdB", dB);
      eqBandTexts[band]->SetText(text);
      break;
    }
    case kParamDumpExpand:
      if (dumpExpandText != nullptr) {
        TextBuffer text;
        if (sources.dumpExpand.GetSweep() >= 0.5) {
          std::snprintf(text, sizeof text, "%1.1f%% HP", (x - 0.5) * 200.0);
        } else {
          std::snprintf(text, sizeof text, "%1.1f%% LP", (1.0 - 2.0 * x) * 100.0);
        }
        dumpExpandText->SetText(text);
      }
      break;
    case kParamDistortion:
      RenderDistortionPreview();
      break;
    case kParamDistortionType:
      if (curveInterpolationText != nullptr && curveEditor != nullptr && signalPreview != nullptr) {
        RefreshCurveEditor();
        Mark(curveEditor);
        Mark(signalPreview);
      }
      break;
    case kParamDistortionLoudness:
    case kParamDistortionInterpMode:
      if (curveInterpolationText != nullptr && curveEditor != nullptr && signalPreview != nullptr) {
        const Quillfen::TransferCurve* curve = section.distortion.CurrentCurve();
        const int32_t k = curve != nullptr ? curve->interpolation : -1;
        curveInterpolationText->SetText(NameOf(kInterpolationNames, k, 4));
        RenderDistortionPreview();
      }
      break;
    case kParamDynShaperType:
      Show(shaperWaveformText, NameOf(kShaperWaveformNames, section.shaper.Waveform(), 0));
      [[fallthrough]];
    case kParamDynShaperMode:
      Show(shaperModeText, NameOf(kShaperModeNames, section.shaper.Mode(), 0));
      [[fallthrough]];
    case kParamDynShaper:
    case kParamDynShaperInvert:
    case kParamDynShaperPosNegBoth:
      RenderShaperPreview();
      break;
    case kParamQuantization:
      if (bitCrashText != nullptr) {
        TextBuffer text;
        std::snprintf(text, sizeof text, "%2.1fbit", section.CrushBits());
        bitCrashText->SetText(text);
      }
      break;
    case kParamSampleRate:
      ShowSampleRateText();
      break;
    case kParamGate:
      ShowDecibels(gateText, sources.liveParameters.Gate > 0.0 ? section.GateThreshold() : 0.0, "-oodB");
      break;
    case kParamFilterType:
      ShowBalance(filterBalanceText, x);
      break;
    case kParamFilterCutoff:
      if (filterCutoffText != nullptr) {
        const Dsp::Filter* filter = sources.filterUnit.Filter1();
        const int frequency = filter != nullptr ? filter->FindParameterIndex(Dsp::idFrequency) : -1;
        const double hz = frequency >= 0 ? filter->GetParams()[frequency] : 0.0;
        TextBuffer text;
        std::snprintf(text, sizeof text, "%.1lfHz", hz);
        filterCutoffText->SetText(text);
      }
      break;
    case kParamFilterMode1:
      Mark(filterTypeMenus[0]);
      break;
    case kParamFilterMode2:
      Mark(filterTypeMenus[1]);
      break;
    case kParamFilterTransition:
      Show(filterTransitionText, NameOf(kTransitionNames, sources.filterUnit.GetTransitionSpeed(), 2));
      break;
    case kParamRingModulationWaveForm:
      Show(ringWaveformText, NameOf(kRingWaveformNames, sources.ringModulator.waveform, 0));
      break;
    case kParamLimiterMode:
      if (limiterLevelKnob != nullptr) limiterLevelKnob->GrayOut(sources.outputLimiter.mode == 0);
      [[fallthrough]];
    case kParamVolume:
      // The maximum-level reading starts again.
      operations.ResetPeaks();
      break;
    case kParamPhaserTempoSync:
      if (phaserRateKnob != nullptr) phaserRateKnob->GrayOut(sources.liveParameters.PhaserTempoSync > 0.0);
      break;
    default:
      break;
  }
  graphics->PushParameterToControls(index, ParameterValue(index), false);
}

void SynthEditor::RenderDistortionPreview() {
  sources.distortionDisplay.distortion.RenderPreview(distortionCurvePreview.data(),
                                                     distortionSignalPreview.data());
  for (IQfCurve2* drawing : {curveEditor, signalPreview}) {
    if (drawing != nullptr) drawing->displayMode = 0;
  }
  Mark(curveEditor);
  Mark(signalPreview);
}

void SynthEditor::RenderShaperPreview() {
  sources.distortionDisplay.shaper.RenderPreview(shaperCurvePreview.data(), shaperSignalPreview.data());
  for (IQfCurve2* drawing : {curveEditor, signalPreview}) {
    if (drawing != nullptr) drawing->displayMode = 1;
  }
  Mark(curveEditor);
  Mark(signalPreview);
}

void SynthEditor::ShowSampleRateText() {
  if (sampleRateText == nullptr) return;
  const Quillfen::SmpRateConverter& converter = sources.distortionDisplay.converter;
  // Before the first stream the hold buffer may be empty: the assumed block size stands in.
  const int32_t length = converter.HoldLength() > 0 ? converter.HoldLength() : kAssumedBlockSize;
  const double held = std::max(2.0, std::floor(length * converter.Factor()));
  TextBuffer text;
  std::snprintf(text, sizeof text, "%dHz",
                static_cast<int>(std::clamp(held / length * converter.GetSampleRate(), -2.0e9, 2.0e9)));
  sampleRateText->SetText(text);
}

double SynthEditor::ParameterValue(int index) const { return plug.GetParam(index)->Value(); }

void SynthEditor::ApplyDisplayEnvelopes(int index, double x) {
  const bool volume = index >= kParamEnvAttack && index <= kParamEnvDuration;
  const bool filter = index >= kParamFilterAttack && index <= kParamFilterDuration;
  if (index == kParamAdsrShape) {
    volumeEnvelopeDisplay.SetShape(x);
    filterEnvelopeDisplay.SetShape(x);
  }
  if (!volume && !filter) return;
  Quillfen::AdsrEnvelope& display = volume ? volumeEnvelopeDisplay : filterEnvelopeDisplay;
  // Attack, decay, sustain, release and duration, in parameter order, as the voices' envelopes. A switch
  // rather than a table of member pointers: g++'s bounds sanitizer misreads indices into such tables.
  switch (index - (volume ? kParamEnvAttack : kParamFilterAttack)) {
    case 0:
      display.SetAttack(x);
      break;
    case 1:
      display.SetDecay(x);
      break;
    case 2:
      display.SetSustain(x);
      break;
    case 3:
      display.SetRelease(x);
      break;
    default:
      display.SetTimeScale(x);
      break;
  }
}

void SynthEditor::ApplyCurveEdit(Quillfen::Distortion& audio) {
  if (curveEditor == nullptr || curveEditor->points.empty()) return;
  const std::vector<double>& points = curveEditor->points;
  const int count = static_cast<int>(points.size());
  const double width = 1.0 / count;
  const auto point = [&points, count](int j) {
    return points[static_cast<size_t>(std::clamp(j, 0, count - 1))];
  };
  Quillfen::Distortion& display = sources.distortionDisplay.distortion;
  Quillfen::TransferCurve* targets[2] = {display.CurrentCurve(), audio.CurrentCurve()};
  for (int i = 0; i < Quillfen::Distortion::kPointCount; ++i) {
    const double x = static_cast<double>(i) / Quillfen::Distortion::kPointCount;
    const int j = std::min(static_cast<int>(std::floor(x * count)), count - 1);
    const double f = std::fmod(x, width) / width;
    const double v = Quillfen::CubicInterpolate(point(j - 1), point(j), point(j + 1), point(j + 2), f);
    // The drawing shows the curve upside down.
    const double value = -std::clamp(v, -1.0, 1.0);
    for (Quillfen::TransferCurve* curve : targets) {
      if (curve != nullptr && i < curve->count) curve->points.data[i] = value;
    }
  }
  display.RenderPreview(distortionCurvePreview.data(), distortionSignalPreview.data());
}

void SynthEditor::RefreshCurveEditor() {
  Quillfen::Distortion& display = sources.distortionDisplay.distortion;
  const Quillfen::TransferCurve* curve = display.CurrentCurve();
  if (curveEditor != nullptr && !curveEditor->points.empty()) {
    std::vector<double>& points = curveEditor->points;
    const double count = static_cast<double>(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const int index = static_cast<int>(std::clamp(static_cast<double>(i) / count, 0.0, 1.0) *
                                         Quillfen::Distortion::kPointCount);
      const bool inside = curve != nullptr && index < curve->count;
      points[i] = inside ? -curve->points.data[index] : 0.0;
    }
  }
  display.RenderPreview(distortionCurvePreview.data(), distortionSignalPreview.data());
  for (IQfCurve2* drawing : {curveEditor, signalPreview}) {
    if (drawing == nullptr) continue;
    drawing->displayMode.store(0, std::memory_order_relaxed);
    drawing->MarkChanged();
  }
}

// The editor's value texts, previews and greying, kept in step with the parameters. These steps
// run under the plug-in mutex, on the audio thread too during automation: they format into stack
// buffers and write only into controls' fixed text buffers, point arrays and atomic flags.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "engine/core/ChoiceRounding.h"
#include "engine/core/DspHelpers.h"
#include "engine/record/ProgramKeys.h"
#include "engine/waveforms/WaveformProvider.h"
#include "plugin/ParameterTable.h"
#include "plugin/editor/SynthEditor.h"

namespace {

// Controls a section did not build stay null in the editor's fields, and every redraw marks
// through here so those are skipped.
void Mark(igraphics::IControl* control) {
  if (control != nullptr) control->MarkChanged(false);
}

// gain is a linear ratio shown as 20·log10, so 0.5 reads -6.0dB and 1.0 reads 0.0dB. At zero or
// below, where the logarithm is not finite, the caller's silence text is printed instead.
void FormatDecibels(char* out, size_t size, double gain, const char* silence) {
  if (gain > 0.0) {
    std::snprintf(out, size, "%3.1fdB", 20.0 * std::log10(gain));
  } else {
    std::snprintf(out, size, "%s", silence);
  }
}

// Entry k of a parameter's choice names, or the name standing for an entry outside the list.
const char* ChoiceName(int index, int32_t k, bool lastForOthers) {
  const std::span<const char* const> names = kParameterTable[static_cast<size_t>(index)].choiceNames;
  // index must be a row of kParameterTable. With three names, k = 5 gives the third name when
  // lastForOthers is set and the first otherwise, and k = -1 from ChoiceShown is handled the same
  // way.
  if (names.empty()) return "";
  if (k >= 0 && static_cast<size_t>(k) < names.size()) return names[static_cast<size_t>(k)];
  return lastForOthers ? names.back() : names.front();
}

// The envelope (0 volume, 1 filter) whose times and amount a change of parameter index redraws, or -1.
int EnvelopeShownBy(int index) {
  // Each envelope's attack-to-duration parameters must form one contiguous index range; the amount
  // lies outside that range and is matched on its own.
  if ((index >= kParamEnvAttack && index <= kParamEnvDuration) || index == kParamEnvAmount) return 0;
  if ((index >= kParamFilterAttack && index <= kParamFilterDuration) || index == kParamFilterEnvAmount)
    return 1;
  return -1;
}

// Whether the text of parameter shown follows a change of parameter index: its own, the other
// segments of its envelope (the duration scales every time), and the settings its unit rereads
// with it.
bool FollowsChangeOf(int shown, int index) {
  if (shown == index) return true;
  switch (kParameterTable[static_cast<size_t>(shown)].text) {
    case ValueText::kEnvelopeTime:
    case ValueText::kEnvelopeAmount:
      // Checking that index belongs to an envelope keeps a -1 on both sides from counting as a
      // match.
      return EnvelopeShownBy(index) >= 0 && EnvelopeShownBy(index) == EnvelopeShownBy(shown);
    case ValueText::kCurveInterpolation:
      return index == kParamDistortionLoudness;
    default:
      // Any other text follows only its own parameter, except the dynamic shaper's mode text,
      // which also follows the shaper type.
      return shown == kParamDynShaperMode && index == kParamDynShaperType;
  }
}

}  // namespace

void SynthEditor::UpdateSynthDisplays(int index) {
  // Nothing happens without graphics. Otherwise texts are refreshed first, then the drawing chosen
  // by the parameter's range, and last the parameter's own controls.
  if (graphics == nullptr) return;
  // The value texts of both display steps, once.
  PullValueTexts(index);
  if (index >= kParamOsc1OnOff && index <= kParamOscLfoPanAmount3) {
    // Oscillator keys repeat every kOscillatorKeyStride indices, so the quotient picks the
    // oscillator and the remainder the first oscillator's matching key. With stride S, index S +
    // kParamOscPhase1 is oscillator 2, n = 1, and takes the kParamOscPhase1 case.
    const int oscillator = index / kOscillatorKeyStride + 1;
    const size_t n = static_cast<size_t>(oscillator - 1);
    switch (index % kOscillatorKeyStride) {
      case kParamOscWaveform1:
      case kParamOscPhase1:
        if (oscWaveformCurves[n] != nullptr) UpdateWaveformPreview(oscillator);
        break;
      case kParamOscFilterType1Left:
        // Each oscillator has two filter menus, the left one at 2n and the right one at 2n + 1.
        Mark(oscFilterMenus[2 * n]);
        break;
      case kParamOscFilterType1Right:
        Mark(oscFilterMenus[2 * n + 1]);
        break;
      case kParamOsc1LfoLinkAll:
      case kParamOsc1LfoTempoSync:
        // One oscillator's link or sync setting can grey all three rate knobs, so all of them are
        // rechecked.
        UpdateLfoRateControls();
        break;
      default:
        break;
    }
  } else if (EnvelopeShownBy(index) >= 0) {
    UpdateEnvelopeDisplay(EnvelopeShownBy(index));
  } else if (index == kParamAdsrShape) {
    // The shape is shared by both envelopes, so both are redrawn, each scaled by its own live
    // amount.
    volumeEnvelopeDisplay.FillDisplay(volumeEnvelopePoints.data(), sources.liveParameters.EnvAmount);
    filterEnvelopeDisplay.FillDisplay(filterEnvelopePoints.data(), sources.liveParameters.FilterEnvAmount);
    Mark(volumeEnvelopeCurve);
    Mark(filterEnvelopeCurve);
  } else if (index >= kParamPitchOnOff && index <= kParamPitchDown) {
    sources.notePool.pitchEnvelope.FillDisplay(pitchEnvelopePoints.data());
    Mark(pitchEnvelopeCurve);
  }
  graphics->PushParameterToControls(index, ParameterValue(index), false);
}

void SynthEditor::UpdateWaveformPreview(int oscillator) {
  const size_t n = static_cast<size_t>(oscillator - 1);
  const int first = (oscillator - 1) * kOscillatorKeyStride;
  // Reads the live keys. The phase is shifted down by 0.5, so a phase of 0.75 is previewed as
  // 0.25.
  sources.waveformProvider.Preview(
      *Quillfen::KeyFieldOf(sources.liveParameters, first + kParamOscWaveform1),
      *Quillfen::KeyFieldOf(sources.liveParameters, first + kParamOscPhase1) - 0.5,
      oscWaveformPoints[n].data());
  Mark(oscWaveformCurves[n]);
}

void SynthEditor::UpdateEnvelopeDisplay(int envelope) {
  // Envelope 0 is the volume envelope and any other number the filter envelope; each is drawn at
  // its own live amount.
  const bool volume = envelope == 0;
  const Quillfen::AdsrEnvelope& display = volume ? volumeEnvelopeDisplay : filterEnvelopeDisplay;
  const double amount = volume ? sources.liveParameters.EnvAmount : sources.liveParameters.FilterEnvAmount;
  display.FillDisplay((volume ? volumeEnvelopePoints : filterEnvelopePoints).data(), amount);
  Mark(volume ? volumeEnvelopeCurve : filterEnvelopeCurve);
}

void SynthEditor::UpdateLfoRateControls() {
  const auto above = [this](int index) { return *Quillfen::KeyFieldOf(sources.liveParameters, index) > 0.0; };
  // A knob is greyed when its own oscillator syncs to tempo, or when any oscillator has both
  // link-all and sync above 0. So oscillator 2 linked and synced greys all three knobs, while
  // oscillator 1 synced alone greys only the first.
  bool linkedSync = false;
  for (int m = 0; m < 3; ++m) {
    const int first = m * kOscillatorKeyStride;
    linkedSync = linkedSync || (above(first + kParamOsc1LfoLinkAll) && above(first + kParamOsc1LfoTempoSync));
  }
  for (int n = 0; n < 3; ++n) {
    igraphics::IControl* knob = lfoRateKnobs[static_cast<size_t>(n)];
    if (knob != nullptr)
      knob->GrayOut(above(n * kOscillatorKeyStride + kParamOsc1LfoTempoSync) || linkedSync);
  }
}

void SynthEditor::UpdateEffectDisplays(int index) {
  if (graphics == nullptr) return;
  switch (index) {
    case kParamDistortion:
      RenderDistortionPreview();
      break;
    case kParamDistortionType:
      // Runs only when the whole distortion area exists: the editor's points are reloaded from the
      // newly current curve, and then both drawings are marked.
      if (curveInterpolationText != nullptr && curveEditor != nullptr && signalPreview != nullptr) {
        RefreshCurveEditor();
        Mark(curveEditor);
        Mark(signalPreview);
      }
      break;
    case kParamDistortionLoudness:
    case kParamDistortionInterpMode:
      if (curveInterpolationText != nullptr && curveEditor != nullptr && signalPreview != nullptr)
        RenderDistortionPreview();
      break;
    case kParamDynShaperType:
    case kParamDynShaperMode:
    case kParamDynShaper:
    case kParamDynShaperInvert:
    case kParamDynShaperPosNegBoth:
      RenderShaperPreview();
      break;
    case kParamFilterMode1:
      Mark(filterTypeMenus[0]);
      break;
    case kParamFilterMode2:
      Mark(filterTypeMenus[1]);
      break;
    case kParamLimiterMode:
      // Mode 0 greys the level knob. The mode change then also restarts the peak reading, as a
      // volume change does.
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

void SynthEditor::PullValueTexts(int index) {
  // Each text that follows index is formatted into a kValueTextSize stack buffer, where snprintf
  // cuts longer texts short, and is then copied into its control.
  for (const ValueTextControl& shown : valueTexts) {
    if (!FollowsChangeOf(shown.param, index)) continue;
    char text[kValueTextSize];
    FormatValueText(shown.param, text, sizeof text);
    shown.control->SetText(text);
  }
}

int32_t SynthEditor::ChoiceShown(int index) const {
  // Reads the choice the running units hold, not the parameter value. It returns -1 when there is
  // no current curve and for any other parameter; ChoiceName then falls back to the first or last
  // name, and the interpolation text reads unknown.
  const Quillfen::DistortionSection& section = sources.distortionDisplay;
  switch (index) {
    case kParamDistortionInterpMode: {
      const Quillfen::TransferCurve* curve = section.distortion.CurrentCurve();
      return curve != nullptr ? curve->interpolation : -1;
    }
    case kParamDynShaperType:
      return section.shaper.Waveform();
    case kParamDynShaperMode:
      return section.shaper.Mode();
    case kParamFilterTransition:
      return sources.filterUnit.GetTransitionSpeed();
    case kParamRingModulationWaveForm:
      return sources.ringModulator.waveform;
    default:
      return -1;
  }
}

void SynthEditor::FormatValueText(int index, char* out, size_t size) const {
  const Quillfen::DistortionSection& section = sources.distortionDisplay;
  const Quillfen::SynthParameters& live = sources.liveParameters;
  const double x = ParameterValue(index);
  // kNone and any unlisted kind leave this empty string; size must be at least 1.
  out[0] = 0;
  switch (kParameterTable[static_cast<size_t>(index)].text) {
    case ValueText::kNone:
      break;
    case ValueText::kWaveformNumber: {
      // x becomes a zero-based waveform choice through the clamped rounding, then is shown
      // one-based with at least two digits, so choice 4 reads 05.
      const int32_t number =
          Quillfen::RoundChoice(x, {Quillfen::kWaveformCount - 1, Quillfen::ChoiceRounding::kClamped}) + 1;
      std::snprintf(out, size, "%2.2d", static_cast<int>(number));
      break;
    }
    case ValueText::kBalance:
      // x is the right-hand share, so 0.25 reads 75.0% / 25.0%.
      std::snprintf(out, size, "%3.1f%% / %3.1f%%", (1.0 - x) * 100.0, x * 100.0);
      break;
    case ValueText::kEnvelopeTime: {
      const bool volume = EnvelopeShownBy(index) == 0;
      const Quillfen::AdsrEnvelope& display = volume ? volumeEnvelopeDisplay : filterEnvelopeDisplay;
      // Offset 0 shows attack, 1 shows decay and any other offset shows release. Dividing by the
      // display envelope's sample rate gives seconds, so 22050 at 44100 reads 0.500 s.
      const int segment = index - (volume ? kParamEnvAttack : kParamFilterAttack);
      const double length = segment == 0   ? display.AttackRate()
                            : segment == 1 ? display.DecayRate()
                                           : display.ReleaseRate();
      std::snprintf(out, size, "%3.3f s", length / display.SampleRate());
      break;
    }
    case ValueText::kEnvelopeVelocity:
      std::snprintf(out, size, "%3.3f", *Quillfen::KeyFieldOf(live, index));
      break;
    case ValueText::kEnvelopeAmount:
      FormatDecibels(out, size, *Quillfen::KeyFieldOf(live, index), "-oo dB");
      break;
    case ValueText::kPitchBendRange:
      std::snprintf(out, size, "+/- %1.0f", sources.notePool.pitchBendRange);
      break;
    case ValueText::kUnisonVoices:
      std::snprintf(out, size, "%d", static_cast<int>(sources.notePool.UnisonCount()));
      break;
    case ValueText::kEqBand: {
      // Bands follow kParamBassAmount in parameter order. The stored gain is converted to decibels
      // by the band filter's gain parameter description; a filter without one reads 0.0dB.
      const int32_t band = index - kParamBassAmount;
      const Dsp::Filter& filter = sources.equalizer.BandFilter(band);
      const int gain = filter.FindParameterIndex(Dsp::idGain);
      const double dB =
          gain >= 0 ? filter.ParameterInfoAt(gain).ControlToNative(sources.equalizer.GetGain(band)) : 0.0;
      std::snprintf(out, size, "%3.1fdB", dB);
      break;
    }
    case ValueText::kDumpExpand:
      // The side comes from the unit's sweep and the figure from x, so 0.75 reads 50.0% HP and
      // 0.25 reads 50.0% LP.
      if (sources.dumpExpand.GetSweep() >= 0.5) {
        std::snprintf(out, size, "%1.1f%% HP", (x - 0.5) * 200.0);
      } else {
        std::snprintf(out, size, "%1.1f%% LP", (1.0 - 2.0 * x) * 100.0);
      }
      break;
    case ValueText::kCurveInterpolation: {
      const int32_t k = ChoiceShown(index);
      const size_t count = kParameterTable[static_cast<size_t>(index)].choiceNames.size();
      // A choice outside the name list reads [unknown interpolation] instead of falling back to a
      // name.
      const bool known = k >= 0 && static_cast<size_t>(k) < count;
      std::snprintf(out, size, "[%s interpolation]", known ? ChoiceName(index, k, false) : "unknown");
      break;
    }
    case ValueText::kChoiceName:
    case ValueText::kChoiceNameOrLast:
      // For a choice outside the list, the OrLast kind falls back to the last name and the plain
      // kind to the first.
      std::snprintf(
          out, size, "%s",
          ChoiceName(index, ChoiceShown(index),
                     kParameterTable[static_cast<size_t>(index)].text == ValueText::kChoiceNameOrLast));
      break;
    case ValueText::kBitCrash:
      std::snprintf(out, size, "%2.1fbit", section.CrushBits());
      break;
    case ValueText::kReducedRate: {
      const Quillfen::SmpRateConverter& converter = section.converter;
      // The kept fraction times the rate, so 0.25 of 48000 reads 12000Hz. Clamping to ±2e9 keeps
      // the conversion to int in range.
      std::snprintf(
          out, size, "%dHz",
          static_cast<int>(std::clamp(converter.KeptFraction() * converter.GetSampleRate(), -2.0e9, 2.0e9)));
      break;
    }
    case ValueText::kGate:
      // While the Gate parameter is at 0 or below, this reads -oodB whatever the threshold.
      FormatDecibels(out, size, live.Gate > 0.0 ? section.GateThreshold() : 0.0, "-oodB");
      break;
    case ValueText::kFilterCutoff: {
      // When there is no first filter, or it has no frequency parameter, this reads 0.0Hz.
      const Dsp::Filter* filter = sources.filterUnit.Filter1();
      const int frequency = filter != nullptr ? filter->FindParameterIndex(Dsp::idFrequency) : -1;
      const double hz = frequency >= 0 ? filter->GetParams()[frequency] : 0.0;
      std::snprintf(out, size, "%.1lfHz", hz);
      break;
    }
  }
}

void SynthEditor::RenderDistortionPreview() {
  // Renders from the display copy of the distortion. Mode 0 makes both drawings show the
  // distortion arrays, just as RenderShaperPreview's mode 1 shows the shaper's.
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

// Refreshes only the texts that follow kParamSampleRate.
void SynthEditor::ShowSampleRateText() { PullValueTexts(kParamSampleRate); }

double SynthEditor::ParameterValue(int index) const { return plug.GetParam(index)->Value(); }

void SynthEditor::ApplyDisplayEnvelopes(int index, double x) {
  // Keeps the editor's own envelope copies, which the curves and time texts read, in step with the
  // parameters; UpdateSynthDisplays draws whatever was last set here.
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
    // Offset 4 and beyond set the time scale.
    default:
      display.SetTimeScale(x);
      break;
  }
}

void SynthEditor::ApplyCurveEdit(Quillfen::Distortion& audio) {
  // With no points there is nothing to resample, and width would divide by zero.
  if (curveEditor == nullptr || curveEditor->points.empty()) return;
  const std::vector<double>& points = curveEditor->points;
  const int count = static_cast<int>(points.size());
  const double width = 1.0 / count;
  const auto point = [&points, count](int j) {
    return points[static_cast<size_t>(std::clamp(j, 0, count - 1))];
  };
  Quillfen::Distortion& display = sources.distortionDisplay.distortion;
  Quillfen::TransferCurve* targets[2] = {display.CurrentCurve(), audio.CurrentCurve()};
  // Resamples count editor points onto kPointCount curve points by cubic interpolation over four
  // neighbours, repeating the end points by clamping. With 4 editor points and 8 curve points, i =
  // 3 gives x = 0.375, j = 1 and f = 0.5. Each value goes into both the display and the audio
  // copy, but only below each curve's count.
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
  // Works the other way from ApplyCurveEdit: editor point i takes curve point floor(i / size ×
  // kPointCount) with its sign flipped, so with 4 points, point 2 reads curve point kPointCount /
  // 2. Points past the curve's count, or all points when there is no current curve, become 0.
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

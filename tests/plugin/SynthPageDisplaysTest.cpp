/*
 * Tests the synth page's displays. A parameter change made through the editor writes texts,
 * redraws previews, greys knobs and restarts the maximum level. Each test changes parameters with
 * SetParameterFromEditor and reads the matching control or field of the instance's SynthEditor.
 * Some texts depend on more than one parameter, so a change to one rewrites texts that belong to
 * others. Without an IGraphics attached, a change writes no text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/record/ProgramKeys.h"
#include "plugin/ThwonkVorrim.h"
#include "tests/support/PluginRig.h"

namespace {

bool AnyNonZero(const double* values, size_t n) {
  // Tells a drawn preview from one that is still all zeros.
  return std::any_of(values, values + n, [](double v) { return v != 0.0; });
}

TEST(SynthPageDisplays, ConstructionLeavesFirstTextsRealPreviewsAndNoControlOnTheEnvelopeRoutes) {
  ThwonkVorrim plug;
  // These are the texts the constructor writes before any note, tempo or format change reaches the
  // instance.
  EXPECT_EQ(plug.Editor().noteFrequencyText->GetText(), "0.0 Hz (-)");
  EXPECT_EQ(plug.Editor().pitchBendRangeText->GetText(), "+/-2");
  EXPECT_EQ(plug.Editor().maxLevelText->GetText(), "MAXIMUM AUDIO LEVEL: -oo dB");
  EXPECT_EQ(plug.Editor().hostInfoText->GetText(),
            "HOST SAMPLE RATE: 44100.00 Hz    TEMPO: 120.000 BPM    BLOCKSIZE: 1024 samples");
  // The distortion curve and its signal preview show real curves on their first paint.
  EXPECT_TRUE(
      AnyNonZero(plug.Editor().distortionCurvePreview.data(), plug.Editor().distortionCurvePreview.size()));
  EXPECT_TRUE(
      AnyNonZero(plug.Editor().distortionSignalPreview.data(), plug.Editor().distortionSignalPreview.size()));
  EXPECT_TRUE(AnyNonZero(plug.Editor().shaperCurvePreview.data(), plug.Editor().shaperCurvePreview.size()));
  // "Filter Envelope To Distortion" and "... To Dyn. Shaper" change only through the host.
  for (int i = 0; i < plug.Editor().graphics->NControls(); ++i) {
    const int param = plug.Editor().graphics->GetControl(i)->ParamIdx();
    EXPECT_TRUE(param != kParamFilterEnvToDistortion && param != kParamFilterEnvToDynShaper) << i;
  }
}

// One parameter change and the text it leaves in a display.
struct TextCase {
  int index;
  double value;
  // The control is looked up on the instance each time, after the case's change has been made.
  std::function<igraphics::ITextControl*(const ThwonkVorrim&)> control;
  const char* text;
};

TEST(SynthPageDisplays, EachChangeWritesItsText) {
  using P = const ThwonkVorrim&;
  // A normalized value picks the text. For example, waveform 0.0, 0.5 and 1.0 read 01, 21 and 41,
  // and dump/expand 0.25, 0.5 and 1.0 read 50% LP, 0% HP and 100% HP.
  const std::vector<TextCase> cases = {
      {kParamOscWaveform1, 0.0, [](P p) { return p.Editor().waveformNumberTexts[0]; }, "01"},
      {kParamOscWaveform1, 1.0, [](P p) { return p.Editor().waveformNumberTexts[0]; }, "41"},
      {kParamOscWaveform3, 0.5, [](P p) { return p.Editor().waveformNumberTexts[2]; }, "21"},
      {kParamDistortionInterpMode, 0.0, [](P p) { return p.Editor().curveInterpolationText; },
       "[no interpolation]"},
      {kParamDistortionInterpMode, 1.0, [](P p) { return p.Editor().curveInterpolationText; },
       "[cubic interpolation]"},
      {kParamEnvAmount, 0.0, [](P p) { return p.Editor().volumeEnvelopeTexts[4]; }, "-oo dB"},
      {kParamEnvAmount, 1.0, [](P p) { return p.Editor().volumeEnvelopeTexts[4]; }, "0.0dB"},
      {kParamEnvAmount, 0.5, [](P p) { return p.Editor().volumeEnvelopeTexts[4]; }, "-6.0dB"},
      {kParamFilterEnvAmount, 0.5, [](P p) { return p.Editor().filterEnvelopeTexts[4]; }, "-6.0dB"},
      {kParamEnvVelocity, 0.25, [](P p) { return p.Editor().volumeEnvelopeTexts[3]; }, "0.250"},
      {kParamFilterEnvVelocity, 1.0, [](P p) { return p.Editor().filterEnvelopeTexts[3]; }, "1.000"},
      {kParamGate, 0.0, [](P p) { return p.Editor().gateText; }, "-oodB"},
      {kParamGate, 1.0, [](P p) { return p.Editor().gateText; }, "0.0dB"},
      {kParamDumpExpand, 0.5, [](P p) { return p.Editor().dumpExpandText; }, "0.0% HP"},
      {kParamDumpExpand, 0.25, [](P p) { return p.Editor().dumpExpandText; }, "50.0% LP"},
      {kParamDumpExpand, 1.0, [](P p) { return p.Editor().dumpExpandText; }, "100.0% HP"},
      {kParamPitchBendRange, 1.0, [](P p) { return p.Editor().pitchBendRangeText; }, "+/- 12"},
      {kParamQuantization, 1.0, [](P p) { return p.Editor().bitCrashText; }, "64.0bit"},
      {kParamQuantization, 0.0, [](P p) { return p.Editor().bitCrashText; }, "1.0bit"},
      {kParamSampleRate, 1.0, [](P p) { return p.Editor().sampleRateText; }, "44100Hz"},
      {kParamSampleRate, 0.5, [](P p) { return p.Editor().sampleRateText; }, "5512Hz"},
      {kParamSampleRate, 0.0, [](P p) { return p.Editor().sampleRateText; }, "172Hz"},
      {kParamBassAmount, 1.0, [](P p) { return p.Editor().eqBandTexts[0]; }, "24.0dB"},
      {kParamMidAmount, 0.5, [](P p) { return p.Editor().eqBandTexts[1]; }, "0.0dB"},
      {kParamHighAmount, 0.0, [](P p) { return p.Editor().eqBandTexts[2]; }, "-24.0dB"},
      {kParamUnisonVoices, 0.0, [](P p) { return p.Editor().unisonVoicesText; }, "1"},
      {kParamFilterType, 0.25, [](P p) { return p.Editor().filterBalanceText; }, "75.0% / 25.0%"},
      {kParamOscFilterType2, 1.0, [](P p) { return p.Editor().filterBalanceTexts[1]; }, "0.0% / 100.0%"},
      {kParamFilterTransition, 0.0, [](P p) { return p.Editor().filterTransitionText; }, "Slow"},
      {kParamFilterTransition, 0.5, [](P p) { return p.Editor().filterTransitionText; }, "Medium"},
      {kParamFilterTransition, 1.0, [](P p) { return p.Editor().filterTransitionText; }, "Fast"},
      {kParamRingModulationWaveForm, 0.25, [](P p) { return p.Editor().ringWaveformText; }, "Pulse"},
      {kParamRingModulationWaveForm, 1.0, [](P p) { return p.Editor().ringWaveformText; }, "Sine3"},
      {kParamRingModulationWaveForm, 0.0, [](P p) { return p.Editor().ringWaveformText; }, "Sine"},
      {kParamDynShaperType, 0.5, [](P p) { return p.Editor().shaperWaveformText; }, "Triangle"},
      {kParamDynShaperType, 1.0, [](P p) { return p.Editor().shaperWaveformText; }, "Pulse"},
      {kParamDynShaperMode, 1.0, [](P p) { return p.Editor().shaperModeText; }, "Boost+Sat.Shaper"},
      {kParamDynShaperMode, 1.0 / 3.0, [](P p) { return p.Editor().shaperModeText; }, "Sat.Shaper"},
  };
  ThwonkVorrim plug;
  for (const TextCase& c : cases) {
    // All cases run in order on one instance, and each case is read right after its own change.
    plug.SetParameterFromEditor(c.index, c.value);
    igraphics::ITextControl* control = c.control(plug);
    ASSERT_NE(control, nullptr) << c.index;
    // Texts are compared exactly, spacing included: "-oo dB" for the envelope, "-oodB" for the
    // gate.
    EXPECT_EQ(control->GetText(), c.text) << "parameter " << c.index << " at " << c.value;
  }
}

TEST(SynthPageDisplays, TextsFollowTheSettingsTheirValuesDependOn) {
  ThwonkVorrim plug;
  SynthEditor& editor = plug.Editor();
  plug.SetParameterFromEditor(kParamEnvAttack, 0.5);
  plug.SetParameterFromEditor(kParamEnvDuration, 0.0);
  // The attack text at the shortest duration, kept for comparison after the duration changes.
  const std::string shortAttack = editor.volumeEnvelopeTexts[0]->GetText();
  // The duration scales every segment: the attack's text follows it, the filter envelope's does not.
  const std::string filterAttack = editor.filterEnvelopeTexts[0]->GetText();
  plug.SetParameterFromEditor(kParamEnvDuration, 1.0);
  EXPECT_NE(editor.volumeEnvelopeTexts[0]->GetText(), shortAttack);
  EXPECT_EQ(editor.filterEnvelopeTexts[0]->GetText(), filterAttack);
  // A waveform change rewrites the shaper's mode text as well; the curve's loudness its interpolation.
  editor.shaperModeText->SetText("stale");
  editor.curveInterpolationText->SetText("stale");
  plug.SetParameterFromEditor(kParamDynShaperType, 0.5);
  // The expected mode text comes from the editor's own formatter, so the check does not depend on
  // the mode's current value.
  char text[SynthEditor::kValueTextSize];
  editor.FormatValueText(kParamDynShaperMode, text, sizeof text);
  EXPECT_EQ(editor.shaperModeText->GetText(), text);
  EXPECT_NE(editor.shaperModeText->GetText(), "stale");
  // The waveform change left the interpolation text alone. The loudness change below rewrites it,
  // as the leading bracket shows.
  EXPECT_EQ(editor.curveInterpolationText->GetText(), "stale");
  plug.SetParameterFromEditor(kParamDistortionLoudness, 1.0);
  EXPECT_EQ(editor.curveInterpolationText->GetText().front(), '[');
  // A parameter without a text of its own formats to nothing.
  editor.FormatValueText(kParamEnvDuration, text, sizeof text);
  EXPECT_STREQ(text, "");
}

TEST(SynthPageDisplays, EnvelopeTimesAndTheFilterCutoffShowTheirUnits) {
  ThwonkVorrim plug;
  plug.SetParameterFromEditor(kParamEnvDuration, 1.0);
  plug.SetParameterFromEditor(kParamEnvAttack, 1.0);
  const std::string attack = plug.Editor().volumeEnvelopeTexts[0]->GetText();
  // At the longest duration and attack, the attack reads as a positive number of seconds.
  EXPECT_EQ(attack.substr(attack.size() - 2), " s");
  EXPECT_GT(std::stod(attack), 0.0);
  plug.SetParameterFromEditor(kParamFilterCutoff, 0.5);
  const std::string cutoff = plug.Editor().filterCutoffText->GetText();
  EXPECT_EQ(cutoff.substr(cutoff.size() - 2), "Hz");
  // The cutoff ends in Hz with two decimals, so the point sits 4 characters from the end, as in
  // "1234.56Hz".
  EXPECT_EQ(cutoff[cutoff.size() - 4], '.');
}

TEST(SynthPageDisplays, ChangesRedrawTheirPreviews) {
  ThwonkVorrim plug;
  // A copy of the drawn points, compared as a whole after the change.
  const auto before = plug.Editor().volumeEnvelopePoints;
  plug.SetParameterFromEditor(kParamEnvAttack, 0.9);
  EXPECT_NE(plug.Editor().volumeEnvelopePoints, before);
  const auto pitch = plug.Editor().pitchEnvelopePoints;
  // The new value is taken away from the current one, so it is a real change whatever the program
  // set.
  plug.SetParameterFromEditor(kParamPitchAmount, plug.GetParam(kParamPitchAmount)->Value() > 0.5 ? 0.1 : 0.9);
  EXPECT_NE(plug.Editor().pitchEnvelopePoints, pitch);
  const auto curve = plug.Editor().distortionSignalPreview;
  plug.SetParameterFromEditor(kParamDistortion, plug.GetParam(kParamDistortion)->Value() > 0.5 ? 0.1 : 0.9);
  EXPECT_NE(plug.Editor().distortionSignalPreview, curve);
  // A shaper waveform change rewrites the mode text too, even when the mode stays.
  plug.Editor().shaperModeText->SetText("stale");
  plug.SetParameterFromEditor(kParamDynShaperType, 0.0);
  EXPECT_EQ(plug.Editor().shaperModeText->GetText(), "Shaper");
}

TEST(SynthPageDisplays, TempoSyncGreysTheRateKnobs) {
  ThwonkVorrim plug;
  const int sync[3] = {kParamOsc1LfoTempoSync, kParamOsc2LfoTempoSync, kParamOsc3LfoTempoSync};
  // Sync and link start off on all three oscillators, so each greying below comes only from the
  // change just before it.
  for (int index : sync) plug.SetParameterFromEditor(index, 0.0);
  for (int index : {kParamOsc1LfoLinkAll, kParamOsc2LfoLinkAll, kParamOsc3LfoLinkAll})
    plug.SetParameterFromEditor(index, 0.0);
  const auto greyed = [&plug] {
    return std::vector<bool>{plug.Editor().lfoRateKnobs[0]->IsGrayed(),
                             plug.Editor().lfoRateKnobs[1]->IsGrayed(),
                             plug.Editor().lfoRateKnobs[2]->IsGrayed()};
  };
  EXPECT_EQ(greyed(), (std::vector<bool>{false, false, false}));
  // Syncing oscillator 3 alone greys only its own rate knob.
  plug.SetParameterFromEditor(kParamOsc3LfoTempoSync, 0.5);
  EXPECT_EQ(greyed(), (std::vector<bool>{false, false, true}));
  // A linked oscillator whose LFO is synced sets every rate.
  plug.SetParameterFromEditor(kParamOsc3LfoTempoSync, 0.0);
  plug.SetParameterFromEditor(kParamOsc2LfoLinkAll, 1.0);
  EXPECT_EQ(greyed(), (std::vector<bool>{false, false, false}));
  plug.SetParameterFromEditor(kParamOsc2LfoTempoSync, 0.5);
  EXPECT_EQ(greyed(), (std::vector<bool>{true, true, true}));

  // Limiter mode 0.0 greys the level knob and 1.0 frees it. The phaser's rate knob is greyed while
  // its tempo sync is on.
  plug.SetParameterFromEditor(kParamLimiterMode, 0.0);
  EXPECT_TRUE(plug.Editor().limiterLevelKnob->IsGrayed());
  plug.SetParameterFromEditor(kParamLimiterMode, 1.0);
  EXPECT_FALSE(plug.Editor().limiterLevelKnob->IsGrayed());
  plug.SetParameterFromEditor(kParamPhaserTempoSync, 0.5);
  EXPECT_TRUE(plug.Editor().phaserRateKnob->IsGrayed());
  plug.SetParameterFromEditor(kParamPhaserTempoSync, 0.0);
  EXPECT_FALSE(plug.Editor().phaserRateKnob->IsGrayed());
}

TEST(SynthPageDisplays, VolumeAndLimiterModeRestartTheMaximumLevel) {
  // Inactive: at once.
  ThwonkVorrim plug;
  plug.peakLeft = 0.5;
  // A limiter level change keeps the peak, while a volume change clears it.
  plug.SetParameterFromEditor(kParamLimiterLevel, 0.3);
  EXPECT_EQ(plug.peakLeft, 0.5);
  plug.SetParameterFromEditor(kParamVolume, 0.3);
  EXPECT_EQ(plug.peakLeft, 0.0);
  // Active: posted to the next block.
  PluginRig<> rig;
  // The flag is cleared first so that a request seen afterwards can only come from the mode
  // change.
  rig.plug->peakResetRequest = false;
  rig.plug->SetParameterFromEditor(kParamLimiterMode, 0.0);
  EXPECT_TRUE(rig.plug->peakResetRequest);
}

TEST(SynthPageDisplays, TheReducedRateFollowsTheStreamRateNotItsBlockSize) {
  ThwonkVorrim plug;
  plug.SetParameterFromEditor(kParamSampleRate, 0.0);
  // At 44100 Hz the reduced rate reads 172 Hz. Doubling the stream rate to 88200 doubles it to
  // 344, while a block size of 4096 leaves it as it is.
  EXPECT_EQ(plug.Editor().sampleRateText->GetText(), "172Hz");
  // The dirty flag is taken first so that the check below shows the format change marking the host
  // info text again.
  plug.Editor().hostInfoText->TakeDirty();
  ASSERT_TRUE(plug.SetStreamFormat(44100.0, 4096));
  EXPECT_EQ(plug.Editor().sampleRateText->GetText(), "172Hz");
  ASSERT_TRUE(plug.SetStreamFormat(88200.0, 4096));
  EXPECT_EQ(plug.Editor().sampleRateText->GetText(), "344Hz");
  EXPECT_TRUE(plug.Editor().hostInfoText->IsDirty());
}

TEST(SynthPageDisplays, ANewNoteReachesTheNoteText) {
  PluginRig<> rig;
  rig.Midi(0, 0x90, 60, 100);
  rig.Block(512);
  // The text is read after IdleTick, which brings the note played in the block into it: note 60
  // shows as C5.
  rig.plug->Editor().noteFrequencyText->IdleTick();
  const std::string text = rig.plug->Editor().noteFrequencyText->GetText();
  EXPECT_EQ(text.substr(text.size() - 4), "[C5]") << text;
}

TEST(SynthPageDisplays, NothingHappensWithoutAnEditor) {
  ThwonkVorrim plug;
  igraphics::IGraphics* editor = plug.Editor().graphics;
  // With no graphics, the gate change must leave the text as it is. The pointer is put back at the
  // end.
  plug.Editor().graphics = nullptr;
  plug.Editor().gateText->SetText("kept");
  plug.SetParameterFromEditor(kParamGate, 0.0);
  EXPECT_EQ(plug.Editor().gateText->GetText(), "kept");
  plug.Editor().graphics = editor;
}

}  // namespace

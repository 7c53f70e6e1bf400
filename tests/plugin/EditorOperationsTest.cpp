/*
 * Tests the editor's operations by calling them directly on a ThwonkVorrim and checking the state
 * they leave behind. Unfreezing the scope writes gap marks into its ring, and zoom steps move a
 * time scale and a percentage, each with its own limits. Tempo sync retunes the ring modulator or
 * an LFO. The curve editor round-trips between the display and audio distortion units, and the
 * meters decay only on the about page. Curve commands run at once while inactive but are only
 * posted for the next block while active. Curve controls are stack objects handed to the editor by
 * pointer, so they must outlive every call that reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/effects/DistortionType.h"
#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"

// Freezing writes nothing, so the head stays at 0; unfreezing writes 20 gap entries, so the head
// is 20 and of the first 1000 entries only indices 0 to 19 are flagged.
TEST(EditorOperations, UnfreezingMarksTwentyGapsAndFreezingNone) {
  ThwonkVorrim plug;
  plug.SetScopeFrozen(true);
  EXPECT_TRUE(plug.scopeFrozen);
  EXPECT_EQ(plug.scopeRing.Head(), 0);
  plug.SetScopeFrozen(false);
  EXPECT_EQ(plug.scopeRing.Head(), 20);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(plug.scopeRing.At(i).gap, i < 20) << i;
}

// Each zoom-in step with factor 1 takes 0.1 off the scale and adds 10 percent: 1.0 becomes 0.9 and
// 110. Nine more steps reach the 0.1 floor at 200 percent.
TEST(EditorOperations, ZoomStepsAndLimits) {
  ThwonkVorrim plug;
  plug.ZoomScope(true, 1.0);
  EXPECT_EQ(plug.scopeTimeScale, 0.9);
  EXPECT_EQ(plug.scopeZoomPercent, 110);
  for (int i = 0; i < 9; ++i) plug.ZoomScope(true, 1.0);
  EXPECT_EQ(plug.scopeTimeScale, 0.1);  // limited
  EXPECT_EQ(plug.scopeZoomPercent, 200);

  // Factor 4 moves four steps at once: 1.0 + 4 × 0.1 = 1.4 and 100 − 4 × 10 = 60 percent. The next
  // step would reach 20, and a further one is held at the 10 percent floor.
  ThwonkVorrim out;
  out.ZoomScope(false, 4.0);
  EXPECT_DOUBLE_EQ(out.scopeTimeScale, 1.4);
  EXPECT_EQ(out.scopeZoomPercent, 60);
  for (int i = 0; i < 3; ++i) out.ZoomScope(false, 4.0);
  EXPECT_EQ(out.scopeZoomPercent, 10);
  // A NaN factor must leave the percentage unchanged and the scale finite. A huge factor clamps to
  // the 0.1 scale and to a 400 percent ceiling.
  out.ZoomScope(true, std::nan(""));
  EXPECT_EQ(out.scopeZoomPercent, 10);
  EXPECT_TRUE(std::isfinite(out.scopeTimeScale.load()));
  out.ZoomScope(true, 1e300);
  EXPECT_EQ(out.scopeTimeScale, 0.1);
  EXPECT_EQ(out.scopeZoomPercent, 400);
}

// Index 0 targets the ring modulator: the normalised value is note × factor / 4000. So 55 × 2
// gives 110 / 4000, 3000 × 2 = 6000 is clamped to 1.0, and a negative factor gives 0. The value
// must agree in the live parameters, the parameter object and the unit itself.
TEST(EditorOperations, SyncTunesTheRingModulatorToTheLastNote) {
  struct Case {
    double note, factor, value;
  };
  for (const Case c : {Case{55.0, 2.0, 110.0 / 4000.0}, Case{3000.0, 2.0, 1.0}, Case{55.0, -1.0, 0.0}}) {
    ThwonkVorrim plug;
    plug.lastNoteFrequency = c.note;
    plug.SyncToTempo(0, c.factor);
    EXPECT_EQ(plug.liveParameters.RingModulationFrequency, c.value) << c.note;
    EXPECT_EQ(plug.GetParam(kParamRingModulationFrequency)->Value(), c.value) << c.note;
    EXPECT_EQ(plug.effectChain.ringModulator.frequency, c.value) << c.note;
    int changed = -1;
    EXPECT_FALSE(plug.PopParameterChange(&changed));  // the host is not told
  }
}

// While the LFO's sync parameter is 0, SyncToTempo leaves its rate alone. With factor 1/2 at 120
// bpm, the rate is 120 × 0.5 / 60 = 1 Hz, stored as 1 / 20 = 0.05.
TEST(EditorOperations, SyncOfAnUnsyncedLfoChangesNothing) {
  ThwonkVorrim plug;
  plug.SetHostTempo(120.0);
  plug.SetParameterFromHost(kParamOsc1LfoTempoSync, 0.0);
  plug.SetParameterFromHost(kParamOscModFrequency1, 0.3);
  plug.SyncToTempo(1, 4.0);
  EXPECT_EQ(plug.liveParameters.OscModFrequency1, 0.3);
  plug.SetParameterFromHost(kParamOsc1LfoTempoSync, 4.0 / 9.0);  // factor 1/2
  plug.SetParameterFromHost(kParamOscModFrequency1, 0.3);
  plug.SyncToTempo(1, 4.0);
  EXPECT_DOUBLE_EQ(plug.liveParameters.OscModFrequency1, 120.0 * 0.5 / 60.0 / 20.0);
}

// The display unit's 512 points are set to a straight line from −1 to 1. The 128-wide editor and
// the preview start in display mode 1, so the switch to mode 0 shows that the refresh took place.
TEST(EditorOperations, CurveEditorRoundTripKeepsALinearCurve) {
  ThwonkVorrim plug;
  IQfCurve2 editor(nullptr, nullptr, igraphics::PixelRect(0, 0, 128, 128), nullptr, nullptr, 0);
  IQfCurve2 preview(nullptr, nullptr, igraphics::PixelRect(0, 0, 120, 120), nullptr, nullptr, 0);
  editor.displayMode = 1;
  preview.displayMode = 1;
  plug.Editor().curveEditor = &editor;
  plug.Editor().signalPreview = &preview;
  Quillfen::TransferCurve* curve = plug.effectChain.distortion.display.distortion.CurrentCurve();
  ASSERT_NE(curve, nullptr);
  for (int i = 0; i < 512; ++i) curve->points.data[i] = -1.0 + 2.0 * i / 511.0;

  plug.RefreshCurveEditor();
  EXPECT_EQ(editor.displayMode, 0);
  EXPECT_EQ(preview.displayMode, 0);
  EXPECT_EQ(editor.points[0], 1.0);  // shown upside down
  // The editor holds every fourth curve point, so editor point 64 shows curve point 256.
  EXPECT_EQ(editor.points[64], -curve->points.data[256]);

  // The edit is written into the display unit, interpolated back to 512 points, and then copied to
  // the audio unit.
  plug.ApplyCurveEdit();
  const Quillfen::TransferCurve* audio = plug.effectChain.distortion.audio.distortion.CurrentCurve();
  for (int i = 0; i < 512; ++i) {
    // The editor holds every fourth point; the interpolation between them stays within one
    // editor step of the line.
    EXPECT_NEAR(curve->points.data[i], -1.0 + 2.0 * i / 511.0, 4 * 2.0 / 511.0) << i;
    EXPECT_EQ(audio->points.data[i], curve->points.data[i]) << i;
  }
}

// The next ProcessBlock picks up a changed editor and clears its flag. Because the editor is
// sign-flipped, 3.0 becomes −3.0 and is limited to −1.0 in both units.
TEST(EditorOperations, DrawingReachesBothUnitsThroughTheNextBlock) {
  ThwonkVorrim plug;
  ASSERT_TRUE(plug.SetStreamFormat(44100.0, 64));
  IQfCurve2 editor(nullptr, nullptr, igraphics::PixelRect(0, 0, 128, 128), nullptr, nullptr, 0);
  plug.Editor().curveEditor = &editor;
  for (double& p : editor.points) p = 3.0;  // beyond the drawing area: limited to the curve's range
  editor.changed = true;
  double left[64], right[64];
  double* outputs[2] = {left, right};
  plug.ProcessBlock(outputs, 2, 64);
  EXPECT_FALSE(editor.changed);
  EXPECT_EQ(plug.effectChain.distortion.display.distortion.CurrentCurve()->points.data[100], -1.0);
  EXPECT_EQ(plug.effectChain.distortion.audio.distortion.CurrentCurve()->points.data[100], -1.0);
}

TEST(EditorOperations, MetersDecayOnTheAboutPageOnly) {
  ThwonkVorrim plug;
  plug.meterFollower.levelLeft = 0.8;
  plug.meterFollower.levelRight = 0.4;
  // Pages 0 and 1 leave both levels untouched.
  for (int page : {0, 1}) {
    plug.Editor().currentPage = page;
    plug.DecayMeters();
    EXPECT_EQ(plug.meterFollower.levelLeft, 0.8);
  }
  plug.Editor().currentPage = 2;
  plug.DecayMeters();
  // 22050 release steps / 20 = 1102 steps of exp(-1 / 22050).
  EXPECT_NEAR(plug.meterFollower.levelLeft, 0.8 * std::exp(-1102.0 / 22050.0), 1e-12);
  EXPECT_NEAR(plug.meterFollower.levelRight, 0.4 * std::exp(-1102.0 / 22050.0), 1e-12);
}

// While inactive, a command is applied to the display unit at once and the result is copied to the
// audio unit. While active, it is only stored in pendingCurveCommand; the next ProcessBlock runs
// it on both units and resets it to kCurveCommandNone.
TEST(EditorOperations, CurveCommandsRunAtOnceWhileInactiveAndArePostedWhileActive) {
  const auto points = [](const Quillfen::Distortion& unit) {
    const Quillfen::TransferCurve* curve = unit.CurrentCurve();
    return std::vector<double>(curve->points.data, curve->points.data + curve->count);
  };
  ThwonkVorrim plug;
  ASSERT_TRUE(plug.SetStreamFormat(44100.0, 64));
  const std::vector<double> original = points(plug.effectChain.distortion.display.distortion);

  plug.RunCurveCommand(Quillfen::kCurveCommandAddNoise);
  EXPECT_EQ(plug.pendingCurveCommand, Quillfen::kCurveCommandNone);
  const std::vector<double> noisy = points(plug.effectChain.distortion.display.distortion);
  EXPECT_NE(noisy, original);
  EXPECT_EQ(points(plug.effectChain.distortion.audio.distortion), noisy);  // made once, copied

  plug.ActivationChanged(true);
  plug.RunCurveCommand(Quillfen::kCurveCommandRestore);
  EXPECT_EQ(plug.pendingCurveCommand, Quillfen::kCurveCommandRestore);
  EXPECT_EQ(points(plug.effectChain.distortion.display.distortion), noisy);
  double left[64], right[64];
  double* outputs[2] = {left, right};
  plug.ProcessBlock(outputs, 2, 64);
  EXPECT_EQ(plug.pendingCurveCommand, Quillfen::kCurveCommandNone);
  EXPECT_EQ(points(plug.effectChain.distortion.display.distortion), original);
  EXPECT_EQ(points(plug.effectChain.distortion.audio.distortion), original);

  // No command outside the list is posted or run.
  for (int32_t command : {-1, 8, 9}) {
    plug.RunCurveCommand(command);
    EXPECT_EQ(plug.pendingCurveCommand, Quillfen::kCurveCommandNone);
  }
}

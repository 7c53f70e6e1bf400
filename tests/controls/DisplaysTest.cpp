#include <gtest/gtest.h>

#include <string>

#include "controls/IQfCaptionControl.h"
#include "controls/IQfHostInfoText.h"
#include "controls/IQfMaxLevelText.h"
#include "controls/IQfVuEyeDrawer.h"
#include "controls/IQfWaveDrawer.h"
#include "platform/lice/Draw.h"
#include "tests/controls/ControlsRig.h"

namespace {

using igraphics::PixelRect;

constexpr uint32_t kBlack = 0xFF000000u;
// The centre line: white at alpha 127 with line alpha 0.5 over black.
const uint32_t kCentreLine = lice::BlendPixel(kBlack, 0xFFFFFFFFu, lice::BlendWeight(127, 0.5));
// The gap colour at alpha 127 over a centre line.
const uint32_t kGapOnCentre = lice::BlendPixel(kCentreLine, 0xFF3F3F3Fu, lice::BlendWeight(127, 1.0));
constexpr uint32_t kOutput = 0xFFFFFAFAu;
constexpr uint32_t kLfo1 = 0xFF0064FFu;
constexpr uint32_t kOutputFill = 0xFF7F7F7Fu;

// A 1000 x 320 scope at (10, 20), as on the scope page: lanes centred at rows 100 and 260,
// 80 pixels per unit.
struct ScopeRig : ControlsRig {
  ScopeRing ring;
  IQfWaveDrawer* drawer;

  ScopeRig() {
    ring.Reset();
    drawer = Add(new IQfWaveDrawer(&plug, &plug, PixelRect(10, 20, 1010, 340), &ring));
  }
  void Only(int trace) {
    for (int t = 1; t <= 6; ++t) drawer->SetTraceShown(t, t == trace);
  }
  void Paint() { graphics->PaintAll(); }
};

TEST(WaveDrawer, FreshRingDrawsEveryTraceOnBothCentreLines) {
  ScopeRig rig;
  EXPECT_EQ(rig.drawer->Amplitude(), 80.0);
  EXPECT_EQ(rig.drawer->UpperCentre(), 80.0);
  EXPECT_EQ(rig.drawer->LowerCentre(), 240.0);
  for (int mode : {0, 1, 2}) {
    rig.drawer->SetDrawMode(mode);
    rig.Paint();
    // The output trace is drawn last, on both centre lines; point 0 sets only the start.
    for (int row : {100, 260}) {
      EXPECT_EQ(rig.Pixel(10, row), kCentreLine) << mode;
      EXPECT_EQ(rig.Pixel(11, row), kOutput) << mode;
      EXPECT_EQ(rig.Pixel(1009, row), kOutput) << mode;
      EXPECT_EQ(rig.Pixel(500, row - 1), kBlack) << mode;
    }
  }
  // All traces off: the centre lines only.
  for (int t = 1; t <= 6; ++t) rig.drawer->SetTraceShown(t, false);
  rig.Paint();
  for (int x : {10, 500, 1009}) {
    EXPECT_EQ(rig.Pixel(x, 100), kCentreLine);
    EXPECT_EQ(rig.Pixel(x, 260), kCentreLine);
  }
}

TEST(WaveDrawer, ValuesAreLimitedToTheLanesAndOutputIsLeftAboveRightBelow) {
  ScopeRig rig;
  rig.Only(IQfWaveDrawer::kOutput);
  rig.drawer->SetDrawMode(IQfWaveDrawer::kLines);
  ScopePoint point;
  point.outLeft = 1.7;    // drawn at +1
  point.outRight = -3.0;  // drawn at -1
  for (int i = 0; i < 1000; ++i) rig.ring.Write(point);
  rig.Paint();
  EXPECT_EQ(rig.Pixel(500, 20), kOutput);  // upper lane top: 100 - 80
  EXPECT_EQ(rig.Pixel(500, 21), kBlack);
  EXPECT_EQ(rig.Pixel(500, 340 - 0), 0xFF000000u);
  EXPECT_EQ(rig.Pixel(500, 339), kBlack);  // 260 + 80 = 340 lies below the scope
  EXPECT_EQ(rig.Pixel(500, 100), kCentreLine);

  // Mode 1: a fill from the centre line, then the trace.
  rig.drawer->SetDrawMode(IQfWaveDrawer::kFilled);
  point.outLeft = 0.5;
  point.outRight = 0.5;
  for (int i = 0; i < 1000; ++i) rig.ring.Write(point);
  rig.Paint();
  EXPECT_EQ(rig.Pixel(500, 60), kOutput);  // 100 - 40
  EXPECT_EQ(rig.Pixel(500, 61), kOutputFill);
  EXPECT_EQ(rig.Pixel(500, 100), kOutputFill);
  EXPECT_EQ(rig.Pixel(500, 59), kBlack);
  EXPECT_EQ(rig.Pixel(500, 220), kOutput);  // 260 - 40
  EXPECT_EQ(rig.Pixel(500, 101), kBlack);
  // Mode 2: bars mirrored about the centre.
  rig.drawer->SetDrawMode(IQfWaveDrawer::kBars);
  rig.Paint();
  EXPECT_EQ(rig.Pixel(500, 60), kOutput);
  EXPECT_EQ(rig.Pixel(500, 140), kOutput);
  EXPECT_EQ(rig.Pixel(500, 141), kBlack);
  EXPECT_EQ(rig.Pixel(500, 59), kBlack);
}

TEST(WaveDrawer, GapsTakeTheGapColourInLinesAndBarsButNotFilled) {
  ScopeRig rig;
  rig.Only(IQfWaveDrawer::kLfo1);
  rig.ring.MakeAllGaps();
  for (int mode : {0, 2, 1}) {
    rig.drawer->SetDrawMode(mode);
    rig.Paint();
    EXPECT_EQ(rig.Pixel(500, 100), mode == 1 ? kLfo1 : kGapOnCentre) << mode;
    EXPECT_EQ(rig.Pixel(500, 260), mode == 1 ? kLfo1 : kGapOnCentre) << mode;
  }
}

TEST(WaveDrawer, ReadsOldestFirstAcrossTheHeadsWrap) {
  ScopeRig rig;
  rig.Only(IQfWaveDrawer::kLfo1);
  rig.drawer->SetDrawMode(IQfWaveDrawer::kLines);
  ScopePoint point;
  // 64999 points, then the newest at +1: head wraps to 0 and the newest sits at index 999.
  for (int i = 0; i < 64999; ++i) rig.ring.Write(point);
  point.lfo1 = 1.0;
  rig.ring.Write(point);
  ASSERT_EQ(rig.ring.Head(), 0);
  rig.Paint();
  EXPECT_EQ(rig.Pixel(1009, 20), kLfo1);  // the newest at the right edge
  EXPECT_EQ(rig.Pixel(1008, 20), kBlack);
  EXPECT_EQ(rig.Pixel(1008, 100), kLfo1);
}

TEST(WaveDrawer, WheelZoomsTheScope) {
  ScopeRig rig;
  for (double delta : {1.0, -2.0, 0.0}) rig.drawer->MouseWheel(0, 0, nullptr, delta);
  EXPECT_EQ(rig.plug.calls,
            (std::vector<std::string>{"zoom in 1.000000", "zoom out 2.000000", "zoom out 0.000000"}));
}

TEST(VuEye, RedFollowsTheLevelInItsTriangleHalfAndDecaysWhileIdle) {
  ControlsRig rig;
  Quillfen::EnvFollower meter;
  auto* left = rig.Add(new IQfVuEyeDrawer(&rig.plug, &rig.plug, PixelRect(0, 0, 88, 44), &meter, true));
  auto* right = rig.Add(new IQfVuEyeDrawer(&rig.plug, &rig.plug, PixelRect(100, 0, 188, 44), &meter, false));
  meter.levelLeft = 0.5;
  meter.levelRight = 0.0;
  rig.graphics->PaintAll();
  EXPECT_EQ(rig.Pixel(10, 40), 0xFF7F0000u);  // lower-left half, red 127
  EXPECT_EQ(rig.Pixel(80, 4), kBlack);        // upper-right half untouched
  EXPECT_EQ(rig.Pixel(178, 40), kBlack);      // level 0: black
  meter.levelRight = 1.0;
  rig.graphics->PaintAll();
  EXPECT_EQ(rig.Pixel(178, 40), 0xFFFF0000u);  // lower-right half
  EXPECT_EQ(rig.Pixel(104, 4), kBlack);

  // Both eyes let the levels fall on every idle tick while no block runs.
  left->IdleTick();
  right->IdleTick();
  rig.plug.processing = true;
  left->IdleTick();
  EXPECT_EQ(rig.plug.calls, (std::vector<std::string>{"decay", "decay"}));
}

TEST(Captions, EachModeFormatsTheValue) {
  struct Case {
    int mode;
    double scale;
    const char* unit;
    double v;
    const char* text;
  };
  const Case cases[] = {
      {0, 1, "", 1.0, "0.0dB"},         {0, 1, "", 0.5, "-6.0dB"}, {0, 1, "", 0.0, "-oodB"},
      {1, 1, "", 0.25, "25.0%"},        {2, 1, "", 0.5, "0.000"},  {2, 1, "", 0.0, "-12.000"},
      {3, 1, "", 0.25, "-0.500"},       {4, 1, "", 0.75, "0.250"}, {5, 20, "Hz", 0.25, "5.000Hz"},
      {6, 4000, "Hz", 0.5, "2000.0Hz"}, {7, 1, "", 0.0, "off"},    {7, 1, "", 0.5, "1.0x"},
      {7, 1, "", 1.0, "16.0x"},
  };
  for (const Case& c : cases) {
    // The tempo factors are the names of a tempo sync parameter's choices.
    const IQfCaptionControl caption(nullptr, PixelRect(), 0, {}, c.mode, c.scale, 0.0, c.unit,
                                    kParameterTable[kParamPhaserTempoSync].choiceNames);
    EXPECT_EQ(caption.Format(c.v), c.text) << c.mode << " " << c.v;
  }
  ControlsRig rig;
  auto* caption = rig.Add(new IQfCaptionControl(&rig.plug, PixelRect(0, 0, 100, 16), 0, {}, 1));
  rig.graphics->PaintAll();
  EXPECT_EQ(caption->GetText(), "50.0%");  // parameter 0 at 0.5
  EXPECT_FALSE(caption->TakesMouse());
}

TEST(LevelTexts, MaximumLevelTextAndColourAndTheHostLine) {
  EXPECT_EQ(IQfMaxLevelText::Format(0.0), "MAXIMUM AUDIO LEVEL: -oo dB");
  EXPECT_EQ(IQfMaxLevelText::Format(1.0), "MAXIMUM AUDIO LEVEL:   0.000 dB");
  EXPECT_EQ(IQfMaxLevelText::Format(2.0), "MAXIMUM AUDIO LEVEL:   6.021 dB");
  ControlsRig rig;
  auto* level = rig.Add(
      new IQfMaxLevelText(&rig.plug, &rig.plug, PixelRect(0, 0, 220, 16), {}, "MAXIMUM AUDIO LEVEL: -oo dB"));
  for (double peak : {1.0, 2.0}) {
    rig.plug.peak = peak;
    rig.graphics->PaintAll();
    EXPECT_EQ(level->GetText(), IQfMaxLevelText::Format(peak));
    EXPECT_EQ(level->Style().colour,
              peak > 1.0 ? igraphics::ArgbColor(255, 255, 0, 0) : igraphics::ArgbColor(255, 128, 255, 0));
    EXPECT_TRUE(level->IsDirty());  // repainted at the next tick
  }

  auto* host = rig.Add(new IQfHostInfoText(&rig.plug, PixelRect(0, 20, 480, 36), {}));
  host->UpdateText(44100.0, 120.0, 1024);
  EXPECT_EQ(host->GetText(),
            "HOST SAMPLE RATE: 44100.00 Hz    TEMPO: 120.000 BPM    BLOCKSIZE: 1024 samples");
}

}  // namespace

/*
 * Tests the curve controls: the geometry and shade helpers, a preview IQfCurve and an editor
 * IQfCurve2 painted on a ControlsRig, mouse drawing into the editor's columns, applying a drawing
 * at paint time, and the context menu with its curve commands and CSV files. The second group uses
 * CurveRig around ThwonkVorrim itself. It checks that the display and audio distortion units end
 * up with the same curve, and that the editor reloads from the curve that sounds. Drawing marks
 * the editor `changed`. A paint then calls ApplyCurveDrawing, but only while no audio block is
 * running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "controls/CurvePolyline.h"
#include "controls/IQfCurve.h"
#include "controls/IQfCurve2.h"
#include "plugin/ThwonkVorrim.h"
#include "tests/controls/ControlsRig.h"

namespace {

using igraphics::MouseModifiers;
using igraphics::PixelRect;
using Calls = std::vector<std::string>;

// No button held; gestures made with it must draw nothing.
const MouseModifiers kNone(false, false);

// Multiplying by 0x010101 copies g into each of the three colour bytes, so 92 gives 0xFF5C5C5C; g
// must be 0..255.
uint32_t Grey(int g) { return 0xFF000000u | (static_cast<uint32_t>(g) * 0x010101u); }

TEST(Curves, ConstructorsSetTheScaleAndTheStartingLine) {
  const IQfCurve curve(nullptr, PixelRect(10, 20, 110, 70), nullptr, 0);
  EXPECT_EQ(curve.width, 100.0);
  EXPECT_EQ(curve.amplitude, 24.5);
  EXPECT_EQ(curve.centre, 24.5);
  EXPECT_TRUE(curve.clamp);
  const IQfCurve odd(nullptr, PixelRect(0, 0, 10, 51), nullptr, 0);
  EXPECT_EQ(odd.amplitude, 24.5);  // half the height in whole pixels

  const IQfCurve2 editor(nullptr, nullptr, PixelRect(5, 5, 133, 133), nullptr, nullptr, 0);
  EXPECT_EQ(editor.width, 128.0);
  EXPECT_EQ(editor.amplitude, 64.0);
  EXPECT_EQ(editor.centre, 64.0);
  EXPECT_EQ(editor.displayMode, 0);
  EXPECT_FALSE(editor.changed);
  EXPECT_EQ(editor.companion, nullptr);
  EXPECT_EQ(editor.csvFolder, "");
  ASSERT_EQ(editor.points.size(), 128u);
  // The starting line falls by 2/128 per point: point 0 is 1.0, point 64 is 0.0 and point 127 is
  // -0.984375.
  for (int i = 0; i < 128; ++i) EXPECT_EQ(editor.points[i], 1.0 - 2.0 * i / 128.0) << i;
  const IQfCurve2 preview(nullptr, nullptr, PixelRect(0, 0, 120, 36), nullptr, nullptr, 0);
  // A preview holds one point per pixel column, here 120, rather than the editor's 128.
  EXPECT_EQ(preview.points.size(), 120u);
  EXPECT_EQ(preview.amplitude, 18.0);
}

TEST(Curves, PolylineCoordinates) {
  // The same scale as the 100 x 50 IQfCurve above: width 100, amplitude and centre 24.5.
  const CurveGeometry g{PixelRect(10, 20, 110, 70), 100.0, 24.5, 24.5};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    int y;
  };
  // Values limited to -1..1, float64 to float32 to whole pixels; no number lies on the centre line.
  const Case cases[] = {{0.0, 44}, {1.0, 20}, {1.7, 20}, {-1.0, 69}, {-5.0, 69}, {0.5, 32}, {nan, 44}};
  // Example: 0.5 gives 20 + 24.5 - 0.5 x 24.5 = 32.25, which becomes 32; NaN lands where 0 does.
  for (const Case& c : cases) EXPECT_EQ(g.Y(c.value), c.y) << c.value;
  EXPECT_EQ(g.X(0, 3), 10);
  // 10 + 100 / 3 = 43.33, so the second of three points falls on column 43.
  EXPECT_EQ(g.X(1, 3), 43);  // 33.33 truncated
  EXPECT_EQ(g.X(2, 3), 76);
  // 0.1 x 3 x 10 is 2.9999999999999996 in float64 but 3 in float32.
  const CurveGeometry tenth{PixelRect(0, 0, 10, 10), 3.0, 1.0, 1.0};
  EXPECT_EQ(tenth.X(1, 10) - tenth.X(0, 10), 0);
  EXPECT_EQ(CurveGeometry({PixelRect(0, 0, 10, 10), 30.0 * 0.1, 1.0, 1.0}).X(10, 10), 3);
}

TEST(Curves, ShadesAreDarkAtTheEndsAndBrightInTheMiddle) {
  // White ignores the line index and always gives opaque white.
  EXPECT_EQ(CurveLineColour(CurveShade::kWhite, 7, 128), 0xFFFFFFFFu);
  struct Case {
    int line;
    int bright;
    int dim;
  };
  // t = (line - 1) / 128, line 0 like line 1; grey 92 + trunc(163 sin(3.14159 t)) and trunc(78 sin).
  const Case cases[] = {{0, 92, 0}, {1, 92, 0}, {33, 207, 55}, {65, 254, 77}, {128, 96, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CurveLineColour(CurveShade::kBright, c.line, 128), Grey(c.bright)) << c.line;
    EXPECT_EQ(CurveLineColour(CurveShade::kDim, c.line, 128), Grey(c.dim)) << c.line;
  }
}

TEST(Curves, WhitePreviewDrawnAtTheEdgeForValuesBeyondOne) {
  ControlsRig rig;
  // The control reads through this buffer's pointer on each paint, so later changes to `values`
  // show up without rebuilding the control.
  std::vector<double> values(100, 1.7);
  rig.Add(new IQfCurve(&rig.plug, PixelRect(10, 20, 110, 70), values.data(), 100));
  rig.graphics->PaintAll();
  // 1.7 is held to +1, so the whole line lies on the top row, 20, and the row beneath it stays
  // black.
  for (int x = 10; x < 109; ++x) {
    EXPECT_EQ(rig.Pixel(x, 20), 0xFFFFFFFFu) << x;
    EXPECT_EQ(rig.Pixel(x, 21), 0xFF000000u) << x;
  }
  // assign keeps the same count, so the buffer is not reallocated and the control's pointer stays
  // valid.
  values.assign(100, -1.0);
  values[0] = 1.7;  // the first line joins the first point to itself, the second drops to the bottom
  rig.graphics->PaintAll();
  EXPECT_EQ(rig.Pixel(10, 20), 0xFFFFFFFFu);
  EXPECT_EQ(rig.Pixel(11, 69), 0xFFFFFFFFu);
  EXPECT_EQ(rig.Pixel(50, 69), 0xFFFFFFFFu);
  // Only the first point is high, so the middle of the top row stays black.
  EXPECT_EQ(rig.Pixel(50, 20), 0xFF000000u);
}

TEST(Curves, FrontCurveBrightBehindCurveDimAndSwappedInShaperMode) {
  ControlsRig rig;
  std::vector<double> a(128, 0.5);
  std::vector<double> b(128, -0.5);
  auto* editor =
      rig.Add(new IQfCurve2(&rig.plug, &rig.plug, PixelRect(0, 0, 128, 128), a.data(), b.data(), 128));
  rig.graphics->PaintAll();
  // Row 32 holds a, row 96 b; column 64 draws line 64 (t = 63 / 128).
  const uint32_t bright = CurveLineColour(CurveShade::kBright, 64, 128);
  const uint32_t dim = CurveLineColour(CurveShade::kDim, 64, 128);
  EXPECT_EQ(rig.Pixel(64, 32), bright);
  EXPECT_EQ(rig.Pixel(64, 96), dim);
  // Compares the blue byte: column 64 is brighter than column 2, near the edge.
  EXPECT_GT(rig.Pixel(64, 32) & 0xFF, rig.Pixel(2, 32) & 0xFF);  // darker towards the ends
  editor->displayMode = 1;
  // Marking the editor changed and ticking repaints it in the shaper mode, which swaps the two
  // shades.
  editor->MarkChanged();
  rig.graphics->Tick();
  EXPECT_EQ(rig.Pixel(64, 32), dim);
  EXPECT_EQ(rig.Pixel(64, 96), bright);
}

TEST(Curves, DrawingWritesColumnsAndMarksTheCompanion) {
  ControlsRig rig;
  const PixelRect rect(100, 50, 228, 178);
  auto* editor = rig.Add(new IQfCurve2(&rig.plug, &rig.plug, rect, nullptr, nullptr, 0));
  auto* companion =
      rig.Add(new IQfCurve2(&rig.plug, &rig.plug, PixelRect(0, 0, 120, 36), nullptr, nullptr, 0));
  editor->companion = companion;
  const std::vector<double> line = editor->points;

  // The top row writes -1, the last row inside just under +1.
  editor->displayMode = 1;
  // The press also returns the display mode to 0, as the next check shows.
  editor->MouseDown(100, 50, &kLeft);
  EXPECT_EQ(editor->points[0], -1.0);
  EXPECT_EQ(editor->displayMode, 0);
  editor->MouseDown(227, 177, &kLeft);
  // Row 177 is 127 pixels down, so the value is (127/128 - 0.5) x 2 = 0.984375.
  EXPECT_EQ(editor->points[127], (127.0 / 128.0 - 0.5) * 2.0);
  EXPECT_TRUE(editor->changed);

  // A fast stroke to the right: column 20 and the five ahead take the value, 19 is blended.
  editor->points = line;
  // Row 120 is 70 pixels down: (70/128 - 0.5) x 2 = 0.09375.
  const double v = (70.0 / 128.0 - 0.5) * 2.0;
  // Column 20 with dx 5: columns 20 to 25 get v, the column behind gets 70% v and 30% old, and 26
  // is left alone.
  editor->MouseDrag(120, 120, 5, 0, &kLeft);
  for (int j = 20; j <= 25; ++j) EXPECT_EQ(editor->points[j], v) << j;
  EXPECT_EQ(editor->points[19], 0.7 * v + 0.3 * line[19]);
  EXPECT_EQ(editor->points[26], line[26]);
  // To the left into column 2: 1 and 0 are filled, 3 blended.
  editor->points = line;
  // Column 2 moving left by 4: the fill stops at column 0, and column 3 behind the stroke is
  // blended.
  editor->MouseDrag(102, 120, -4, 0, &kLeft);
  for (int j = 0; j <= 2; ++j) EXPECT_EQ(editor->points[j], v) << j;
  EXPECT_EQ(editor->points[3], 0.3 * line[3] + 0.7 * v);
  EXPECT_EQ(editor->points[4], line[4]);
  // A slow drag at the last column blends only the one before.
  editor->points = line;
  // At the last column nothing lies ahead, so only 127 is set and 126 is blended.
  editor->MouseDrag(227, 120, 1, 0, &kLeft);
  EXPECT_EQ(editor->points[127], v);
  EXPECT_EQ(editor->points[126], 0.7 * v + 0.3 * line[126]);

  // Outside the columns, or without the left button, nothing is written and nothing counts as drawn.
  struct Gesture {
    bool drag;
    int x;
    const MouseModifiers* mod;
  };
  // Columns 99 and 228 lie just outside 100..227; the last two gestures hold no left button.
  const Gesture outside[] = {{false, 99, &kLeft}, {false, 228, &kLeft}, {true, 99, &kLeft},
                             {true, 228, &kLeft}, {true, 150, &kNone},  {false, 150, &kNone}};
  for (const Gesture& g : outside) {
    editor->points = line;
    editor->changed = false;
    rig.graphics->PaintAll();
    if (g.drag)
      editor->MouseDrag(g.x, 100, 3, 0, g.mod);
    else
      editor->MouseDown(g.x, 100, g.mod);
    EXPECT_EQ(editor->points, line) << g.x;
    EXPECT_FALSE(editor->changed) << g.x;
    // Even an ignored gesture leaves both the editor and its companion dirty.
    EXPECT_TRUE(editor->IsDirty()) << g.x;
    EXPECT_TRUE(companion->IsDirty()) << g.x;
  }
  // Drawing alone calls nothing on the plug-in; the drawing is applied at paint time.
  EXPECT_TRUE(rig.plug.calls.empty());
}

TEST(Curves, PaintAppliesTheDrawingOnlyWhileNoBlocksRun) {
  ControlsRig rig;
  auto* editor = rig.Add(new IQfCurve2(&rig.plug, &rig.plug, PixelRect(0, 0, 128, 128), nullptr, nullptr, 0));
  editor->MouseDown(10, 10, &kLeft);
  // While a block is running, the paint leaves `changed` set and calls nothing.
  rig.plug.processing = true;
  rig.graphics->PaintAll();
  EXPECT_TRUE(rig.plug.calls.empty());  // the audio block applies it
  EXPECT_TRUE(editor->changed);
  rig.plug.processing = false;
  rig.graphics->PaintAll();
  // Once no block runs, the paint applies the drawing once and clears `changed`; the next paint
  // does not repeat it.
  EXPECT_EQ(rig.plug.calls, Calls{"apply drawing"});
  EXPECT_FALSE(editor->changed);
  rig.graphics->PaintAll();
  EXPECT_EQ(rig.plug.calls.size(), 1u);
}

TEST(Curves, MenuEntriesRunTheirCommandsAndFiles) {
  ControlsRig rig;
  EditorAnswers answers;
  answers.Install(rig.graphics);
  auto* editor = rig.Add(new IQfCurve2(&rig.plug, &rig.plug, PixelRect(0, 0, 128, 128), nullptr, nullptr, 0));
  const std::vector<std::string> texts = {"Restore Curve",         "Smooth Curve",           "Add Noise",
                                          "Smooth Zero-Crossing",  "Reset (Restore Linear)", "",
                                          "Import Curve from CSV", "Export Curve to CSV"};
  const igraphics::PopupMenuModel& menu = editor->Menu();
  // Eight entries, with the separator at index 5.
  ASSERT_EQ(menu.NItems(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(menu.ShownText(i), texts[static_cast<size_t>(i)]) << i;  // no numbers
    EXPECT_EQ(menu.IsSeparator(i), i == 5) << i;
  }

  struct Case {
    int entry;
    bool fileAnswered;
    std::string file;
    Calls calls;
    int fileAction;
  };
  // Each entry logs its own curve command number. An entry of -1 means nothing was chosen. Import
  // asks with action 0 and export with action 1; a refused or cancelled file calls nothing.
  const Case cases[] = {
      {0, false, "", {"curve 0"}, -1},
      {1, false, "", {"curve 2"}, -1},
      {2, false, "", {"curve 4"}, -1},
      {3, false, "", {"curve 3"}, -1},
      {4, false, "", {"curve 7"}, -1},
      {5, false, "", {}, -1},  // the separator chooses nothing
      {-1, false, "", {}, -1},
      {6, true, "/tmp/a.csv", {"import /tmp/a.csv"}, 0},
      {6, true, "/tmp/A.CSV", {"import /tmp/A.CSV"}, 0},
      {6, true, "/tmp/a.txt", {}, 0},  // no ".csv" in the name: refused
      {6, false, "", {}, 0},           // cancelled
      {7, true, "/tmp/b.csv", {"export /tmp/b.csv"}, 1},
      {7, false, "", {}, 1},
  };
  for (const Case& c : cases) {
    rig.plug.calls.clear();
    answers.fileAction = -1;
    answers.popupChoice = c.entry;
    answers.fileAnswered = c.fileAnswered;
    answers.file = c.file;
    // The right button opens the menu, and the popup hook answers with `popupChoice`.
    editor->MouseDown(20, 20, &kRight);
    EXPECT_EQ(rig.plug.calls, c.calls) << c.entry << " " << c.file;
    EXPECT_EQ(answers.fileAction, c.fileAction) << c.entry;
    if (c.fileAction >= 0) {
      EXPECT_EQ(answers.fileExtensions, "csv");
    }
  }
  // The folder of the chosen files is remembered for the next dialog.
  EXPECT_EQ(editor->csvFolder, "/tmp");
  EXPECT_FALSE(editor->changed);
  // Refusals and failures are logged.
  rig.plug.fileResult = ProgramFileResult::kFailed;
  answers.popupChoice = 6;
  answers.fileAnswered = true;
  answers.file = "/tmp/short.csv";
  editor->MouseDown(20, 20, &kRight);
  const std::vector<std::string> log = rig.graphics->LogLines();
  EXPECT_NE(log.back().find("/tmp/short.csv"), std::string::npos);
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line == "the curve file's name must contain .csv or .CSV: '/tmp/a.txt'";
  }));
  // Straight to the action with an entry outside the menu.
  rig.plug.calls.clear();
  // Entries outside 0..7 run nothing.
  for (int entry : {-3, 8, 100}) editor->RunMenuEntry(entry);
  EXPECT_TRUE(rig.plug.calls.empty());
}

}  // namespace

namespace {

// Copies `count` points of the unit's current curve.
std::vector<double> PointsOf(const Quillfen::Distortion& unit) {
  const Quillfen::TransferCurve* curve = unit.CurrentCurve();
  return std::vector<double>(curve->points.data, curve->points.data + curve->count);
}

// The plug-in with a curve editor and its preview placed, as the distortion section places them.
struct CurveRig {
  ThwonkVorrim plug;
  EditorAnswers answers;
  IQfCurve2* editor;
  IQfCurve2* preview;

  // Each control is given the same buffer twice; the editor is 128 columns wide and the preview
  // 120.
  CurveRig() {
    editor = new IQfCurve2(&plug, &plug, PixelRect(840, 400, 968, 528),
                           plug.Editor().distortionCurvePreview.data(),
                           plug.Editor().distortionCurvePreview.data(), 128);
    preview = new IQfCurve2(&plug, &plug, PixelRect(840, 540, 960, 576),
                            plug.Editor().distortionSignalPreview.data(),
                            plug.Editor().distortionSignalPreview.data(), 120);
    plug.Editor().graphics->AddControl(editor);
    plug.Editor().graphics->AddControl(preview);
    editor->companion = preview;
    plug.Editor().curveEditor = editor;
    plug.Editor().signalPreview = preview;
    // The controls are registered before the refresh, which fills the editor from the current
    // curve; answers are installed last.
    plug.RefreshCurveEditor();
    answers.Install(plug.Editor().graphics);
  }
  void Menu(int entry) {
    answers.popupChoice = entry;
    editor->MouseDown(850, 410, &kRight);
  }
  void Block() {
    double left[64], right[64];
    double* outputs[2] = {left, right};
    // One block of 64 frames on two channels.
    plug.ProcessBlock(outputs, 2, 64);
  }
};

TEST(CurveEditor, AddNoiseLeavesBothUnitsAlikeInactiveAndActive) {
  for (bool active : {false, true}) {
    CurveRig rig;
    ASSERT_TRUE(rig.plug.SetStreamFormat(44100.0, 64));
    rig.plug.ActivationChanged(active);
    const std::vector<double> original = PointsOf(rig.plug.effectChain.distortion.display.distortion);
    rig.Menu(IQfCurve2::kAddNoise);
    // Inactive, the noise changes the curve at once; active, the curve stays as it was until a
    // block runs.
    EXPECT_EQ(PointsOf(rig.plug.effectChain.distortion.display.distortion) == original, active) << active;
    if (active) rig.Block();
    const std::vector<double> noisy = PointsOf(rig.plug.effectChain.distortion.display.distortion);
    EXPECT_NE(noisy, original);
    EXPECT_EQ(PointsOf(rig.plug.effectChain.distortion.audio.distortion), noisy);
    // Editor point 64 is the negated curve point 256.
    EXPECT_EQ(rig.editor->points[64], -noisy[256]);  // the editor starts again from what sounds
  }
}

TEST(CurveEditor, ADrawingReachesBothUnitsAtThePaintWhileInactive) {
  CurveRig rig;
  const std::vector<double> original = PointsOf(rig.plug.effectChain.distortion.display.distortion);
  // Drawn on the preview only: nothing reads its points, so the curve keeps every detail.
  rig.preview->MouseDown(850, 545, &kLeft);
  rig.plug.Editor().graphics->PaintAll();
  EXPECT_EQ(PointsOf(rig.plug.effectChain.distortion.display.distortion), original);
  rig.plug.Editor().graphics->PaintAll();
  // A press outside the columns on the editor (it reaches the control when captured) draws nothing.
  rig.editor->MouseDrag(839, 450, 0, 3, &kLeft);
  rig.plug.Editor().graphics->PaintAll();
  EXPECT_EQ(PointsOf(rig.plug.effectChain.distortion.display.distortion), original);
  // The top-left corner: -1 drawn, +1 in the curve.
  rig.editor->MouseDown(840, 400, &kLeft);
  EXPECT_TRUE(rig.editor->IsDirty());
  EXPECT_TRUE(rig.preview->IsDirty());
  // With no block running, the tick's paint applies the drawing to both units and clears
  // `changed`.
  rig.plug.Editor().graphics->Tick();
  EXPECT_FALSE(rig.editor->changed);
  const std::vector<double> drawn = PointsOf(rig.plug.effectChain.distortion.display.distortion);
  EXPECT_EQ(drawn[0], 1.0);
  EXPECT_EQ(PointsOf(rig.plug.effectChain.distortion.audio.distortion), drawn);
}

TEST(CurveEditor, ImportReplacesBothCurvesOrNothing) {
  const std::string dir = THWONK_TEST_DATA_DIR "/distortion/";
  struct Case {
    std::string file;
    bool accepted;
  };
  const Case cases[] = {
      {dir + "curve_600_values.csv", true},
      {dir + "curve_511_values.csv", false},
      {dir + "curve_nan.csv", false},
      {dir + "curve_empty.csv", false},
      {dir, false},
      {dir + "no_such_file.csv", false},
      {dir + "curve_600_values", false},  // the name holds no ".csv"
      {std::string(THWONK_TEST_DATA_DIR "/programs/") + "does-not-exist.CSV", false},
  };
  for (const Case& c : cases) {
    CurveRig rig;
    // The noise makes `before` differ from anything an accepted import could load.
    rig.plug.RunCurveCommand(Quillfen::kCurveCommandAddNoise);
    const std::vector<double> before = PointsOf(rig.plug.effectChain.distortion.display.distortion);
    rig.answers.fileAnswered = true;
    rig.answers.file = c.file;
    rig.Menu(IQfCurve2::kImportCsv);
    const std::vector<double> after = PointsOf(rig.plug.effectChain.distortion.display.distortion);
    // A refused file leaves both units unchanged; an accepted one changes them.
    EXPECT_EQ(after != before, c.accepted) << c.file;
    EXPECT_EQ(PointsOf(rig.plug.effectChain.distortion.audio.distortion), after) << c.file;
    // After either outcome the editor reloads: point 0 is the negated curve point 0.
    EXPECT_EQ(rig.editor->points[0], -after[0]) << c.file;
    if (!c.accepted) {
      // The refusal names the file.
      EXPECT_NE(rig.plug.Editor().graphics->LogLines().back().find("'" + c.file + "'"), std::string::npos)
          << c.file;
    }
  }
}

TEST(CurveEditor, ExportWritesTheCurveThatSounds) {
  CurveRig rig;
  rig.plug.RunCurveCommand(Quillfen::kCurveCommandAddNoise);
  const std::string path = ::testing::TempDir() + "curve-editor-export.csv";
  rig.answers.fileAnswered = true;
  rig.answers.file = path;
  rig.Menu(IQfCurve2::kExportCsv);
  ThwonkVorrim other;
  // A second plug-in reads the exported file back, so the comparison covers both writing and
  // parsing.
  ASSERT_TRUE(other.ImportCurveCsv(path));
  const std::vector<double> written = PointsOf(other.effectChain.distortion.display.distortion);
  const std::vector<double> sounding = PointsOf(rig.plug.effectChain.distortion.display.distortion);
  ASSERT_EQ(written.size(), sounding.size());
  for (size_t i = 0; i < written.size(); ++i) EXPECT_NEAR(written[i], sounding[i], 1e-10) << i;  // ten places
  // Deletes the temporary file so later runs start without it.
  std::remove(path.c_str());
}

}  // namespace

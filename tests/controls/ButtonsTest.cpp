/*
 * Drives the editor's buttons through a ControlsRig whose plug records operations, and checks what
 * each press leaves behind: the value a switch computes, the calls it makes, preset steps and host
 * notices, scope trace and draw-mode state, link fallbacks and file dialog results with their log
 * lines. Mouse events go straight to the controls, and every test that installs hooks on the rig's
 * graphics removes them before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/IQfFileSelector.h"
#include "controls/IQfFreezeButton.h"
#include "controls/IQfGlobalTransposeKnob.h"
#include "controls/IQfModeSwitch.h"
#include "controls/IQfPlayButton.h"
#include "controls/IQfPresetSwitch.h"
#include "controls/IQfResetButton.h"
#include "controls/IQfRestoreCurveButton.h"
#include "controls/IQfRestorePresetButton.h"
#include "controls/IQfScopeHollowFilledSelectionButton.h"
#include "controls/IQfScopeWaveSelectionButton.h"
#include "controls/IQfSyncButton.h"
#include "controls/IQfTabButton.h"
#include "controls/IQfUrlButton.h"
#include "controls/IQfZoomSwitch.h"
#include "controls/IZoomTextControl.h"
#include "tests/controls/ControlsRig.h"

namespace {

using igraphics::BitmapHandle;
using igraphics::MouseModifiers;
using Calls = std::vector<std::string>;

TEST(ModeSwitch, StepsWrapsStopsAndTakesTenOnTheRightButton) {
  struct Case {
    int states;
    bool wraps;
    int direction;
    double v;
    bool right;
    double expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Worked numbers: with 5 states the step is 0.25, so 0.3 counts as state 1 and kNext gives state
  // 2, 0.5. A right press moves ten states without wrapping: 0 + 10 is held at state 4, 1.0, and 2
  // - 10 at state 0. A NaN starts from state 0, giving 0.25.
  const Case cases[] = {
      {5, true, IQfModeSwitch::kNext, 1.0, false, 0.0},         // wraps to the first
      {41, false, IQfModeSwitch::kPrevious, 0.0, false, 0.0},   // stays, set again
      {41, false, IQfModeSwitch::kNext, 35.0 / 40, true, 1.0},  // 45 limited to the last
      {5, true, IQfModeSwitch::kNext, 0.0, true, 1.0},          // right click: no wrap
      {5, true, IQfModeSwitch::kPrevious, 0.5, true, 0.0},
      {5, false, IQfModeSwitch::kNext, 0.3, false, 0.5},  // 0.3 counts as state 1
      {5, true, IQfModeSwitch::kPrevious, 0.0, false, 1.0},
      {5, false, IQfModeSwitch::kNext, 1.7, false, 1.0},  // from the nearest valid state
      {5, false, IQfModeSwitch::kNext, nan, false, 0.25},
  };
  for (const Case& c : cases) {
    // These switches have no plug and no linked value; only NextValue is called on them.
    const IQfModeSwitch button(nullptr, 0, 0, BitmapHandle(), 1, c.states, nullptr, c.wraps, c.direction);
    EXPECT_DOUBLE_EQ(button.NextValue(c.v, c.right), c.expected)
        << c.states << " states, v " << c.v << (c.right ? " right" : "");
  }

  ControlsRig rig;
  double live = 1.0;
  // live starts at 1.0, the last of 5 states; the switch does not wrap, so a left press keeps 1.0.
  auto* button =
      rig.Add(new IQfModeSwitch(&rig.plug, 0, 0, BitmapHandle(), 1, 5, &live, false, IQfModeSwitch::kNext));
  rig.plug.changed.clear();
  button->MouseDown(0, 0, &kLeft);
  EXPECT_EQ(button->GetValue(), 1.0);
  EXPECT_EQ(rig.plug.changed, std::vector<int>({1, 3}));  // set although unchanged (and its link)
  EXPECT_EQ(rig.plug.GetParam(1)->Value(), 1.0);
  button->MouseUp(0, 0, &kLeft);
  // On release the control's own value falls back to 0.0.
  EXPECT_EQ(button->GetValue(), 0.0);
}

TEST(Buttons, EachPressCallsItsOperation) {
  ControlsRig rig;
  FakeOperations& ops = rig.plug;
  auto* freeze = rig.Add(new IQfFreezeButton(&ops, &ops, 0, 0, BitmapHandle()));
  freeze->MouseDown(0, 0, &kLeft);
  EXPECT_EQ(freeze->GetValue(), 1.0);
  freeze->MouseDoubleClick(0, 0, &kLeft);  // one more press
  EXPECT_EQ(freeze->GetValue(), 0.0);
  auto* minus = rig.Add(new IQfZoomSwitch(&ops, &ops, 0, 0, BitmapHandle(), true));
  auto* plus = rig.Add(new IQfZoomSwitch(&ops, &ops, 0, 0, BitmapHandle(), false));
  minus->MouseDown(0, 0, &kLeft);
  // A left press steps the zoom by 1 and a right press by 4, as the recorded calls show.
  plus->MouseDown(0, 0, &kRight);
  auto* text = rig.Add(new IZoomTextControl(&ops, &ops, igraphics::PixelRect(0, 0, 9, 9), {}, "100 %"));
  // A positive wheel delta zooms in by its size; any other delta, zero included, zooms out by its
  // size.
  for (double delta : {1.0, -2.0, 0.0}) text->MouseWheel(0, 0, &kLeft, delta);
  rig.Add(new IQfResetButton(&ops, &ops, 0, 0, BitmapHandle()))->MouseDown(0, 0, &kLeft);
  rig.Add(new IQfRestoreCurveButton(&ops, &ops, 0, 0, BitmapHandle()))->MouseDown(0, 0, &kLeft);
  for (int page : {2, 1, 0, 0}) {
    // A tab keeps its pressed frame; the page switch clears the others.
    auto* tab = rig.Add(new IQfTabButton(&ops, &ops, 0, 0, BitmapHandle(), page));
    tab->MouseDown(0, 0, &kLeft);
    EXPECT_EQ(tab->GetValue(), 1.0);
  }
  // The fourth tab press on page 0 is recorded although that page was just selected.
  EXPECT_EQ(ops.calls, (Calls{"freeze", "unfreeze", "zoom out 1.000000", "zoom in 4.000000",
                              "zoom in 1.000000", "zoom out 2.000000", "zoom out 0.000000", "reset peaks",
                              "curve 0", "page 2", "page 1", "page 0", "page 0"}));

  ops.calls.clear();
  auto* sync = rig.Add(new IQfSyncButton(&ops, &ops, 0, 0, BitmapHandle(), IQfSyncButton::kRingModulator));
  // Seven press-release pairs step the ring modulator's sync through 1, 2, 4, 8, 16, 32 and back
  // to 1, and after the last release the control shows 0.0.
  for (int i = 0; i < 7; ++i) {
    sync->MouseDown(0, 0, &kLeft);
    sync->MouseUp(0, 0, &kLeft);
  }
  EXPECT_EQ(ops.calls, (Calls{"sync 0 1.000000", "sync 0 2.000000", "sync 0 4.000000", "sync 0 8.000000",
                              "sync 0 16.000000", "sync 0 32.000000", "sync 0 1.000000"}));
  EXPECT_EQ(sync->GetValue(), 0.0);
}

TEST(Buttons, PlayWritesTheModeBeforeTheNote) {
  ControlsRig rig;
  auto* play = rig.Add(new IQfPlayButton(&rig.plug, 0, 0, BitmapHandle()));
  EXPECT_EQ(play->previewNote, 0);
  // previewNote is set back to 0 before the right press, so the 48 seen after it was written
  // again, this time with kNoteOffOnly.
  play->MouseDown(0, 0, &kLeft);
  EXPECT_EQ(play->previewMode, IQfPlayButton::kNoteOffThenOn);
  EXPECT_EQ(play->previewNote, 48);
  play->previewNote = 0;
  play->MouseDown(0, 0, &kRight);
  EXPECT_EQ(play->previewMode, IQfPlayButton::kNoteOffOnly);
  EXPECT_EQ(play->previewNote, 48);
}

TEST(Buttons, PresetStepsAndRestoreTellTheHostAlsoBeyondTheList) {
  ControlsRig rig;
  FakeOperations& plug = rig.plug;
  auto* next = rig.Add(new IQfPresetSwitch(&plug, 0, 0, BitmapHandle(), IQfPresetSwitch::kNext));
  auto* previous = rig.Add(new IQfPresetSwitch(&plug, 0, 0, BitmapHandle(), IQfPresetSwitch::kPrevious));
  next->MouseDown(0, 0, &kLeft);
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 1);
  EXPECT_EQ(plug.GetParam(0)->Value(), 1.0);  // "Loud"
  EXPECT_TRUE(plug.TakeProgramChange());
  // A right press moves ten places, from 1 to 11, past the end of the list.
  next->MouseDown(0, 0, &kRight);  // 11: nothing loaded, the host told all the same
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 1);
  EXPECT_TRUE(plug.TakeProgramChange());
  plug.SetParameterFromEditor(0, 0.25);
  rig.Add(new IQfRestorePresetButton(&plug, 0, 0, BitmapHandle()))->MouseDown(0, 0, &kLeft);
  EXPECT_EQ(plug.GetParam(0)->Value(), 1.0);  // the edit is dropped
  EXPECT_TRUE(plug.TakeProgramChange());
  // Two presses from 1 reach -1; the index stops at 0 and the host is still told.
  previous->MouseDown(0, 0, &kLeft);
  previous->MouseDown(0, 0, &kLeft);  // -1
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
  EXPECT_TRUE(plug.TakeProgramChange());
}

TEST(Buttons, ScopeButtonsSwitchTracesAndCycleDrawModes) {
  ControlsRig rig;
  auto* drawer =
      rig.Add(new IQfWaveDrawer(&rig.plug, &rig.plug, igraphics::PixelRect(0, 0, 100, 40), nullptr));
  std::vector<IQfScopeWaveSelectionButton*> traces;
  for (int trace = 1; trace <= 6; ++trace)
    traces.push_back(
        rig.Add(new IQfScopeWaveSelectionButton(&rig.plug, drawer, 0, 0, BitmapHandle(), trace)));
  // Traces 1 to 3 and 6 start shown, traces 4 and 5 hidden.
  for (int t = 0; t < 6; ++t)
    EXPECT_EQ(traces[static_cast<size_t>(t)]->GetValue(), t < 3 || t == 5 ? 1.0 : 0.0);
  // Pressing trace 4 shows the volume envelope and pressing trace 6 hides the output, so each
  // button toggles its own trace.
  traces[3]->MouseDown(0, 0, &kLeft);
  traces[5]->MouseDown(0, 0, &kLeft);
  EXPECT_TRUE(drawer->TraceShown(IQfWaveDrawer::kVolumeEnvelope));
  EXPECT_FALSE(drawer->TraceShown(IQfWaveDrawer::kOutput));
  EXPECT_EQ(traces[3]->GetValue(), 1.0);

  auto* mode = rig.Add(new IQfScopeHollowFilledSelectionButton(&rig.plug, drawer, 0, 0, BitmapHandle()));
  // The button's value is the drawer's mode times 0.5; from mode 1 each press advances it,
  // wrapping from 2 to 0.
  EXPECT_EQ(mode->GetValue(), 0.5);
  std::vector<int> modes;
  for (int i = 0; i < 4; ++i) {
    mode->MouseDown(0, 0, &kLeft);
    modes.push_back(drawer->GetDrawMode());
    EXPECT_EQ(mode->GetValue(), drawer->GetDrawMode() * 0.5);
  }
  EXPECT_EQ(modes, (std::vector<int>{2, 0, 1, 2}));
}

TEST(Buttons, LinkOpensTheAddressThenTheFallbackOnce) {
  ControlsRig rig;
  struct Seen {
    std::vector<std::string> opened;
    bool answer = false;
  } seen;
  iplug::EditorHooks hooks;
  hooks.context = &seen;
  // The hook records every address it is asked to open and answers with seen.answer, which decides
  // whether the second address is tried.
  hooks.web = [](void* c, const char* address) {
    auto* s = static_cast<Seen*>(c);
    s->opened.push_back(address);
    return s->answer;
  };
  rig.graphics->SetHooks(&hooks);
  auto* link =
      rig.Add(new IQfUrlButton(&rig.plug, 0, 0, BitmapHandle(), "https://a.example", "https://b.example"));
  // A failed first open tries the second address once; after a successful one nothing more is
  // opened.
  link->MouseDown(0, 0, &kLeft);
  EXPECT_EQ(seen.opened, (std::vector<std::string>{"https://a.example", "https://b.example"}));
  seen.opened.clear();
  seen.answer = true;
  link->MouseDown(0, 0, &kLeft);
  EXPECT_EQ(seen.opened, (std::vector<std::string>{"https://a.example"}));
  seen.opened.clear();
  link->SetAddresses("", "");  // empty addresses are never opened
  link->MouseDown(0, 0, &kLeft);
  EXPECT_TRUE(seen.opened.empty());
  // The hooks point at seen, a local, so they are removed before it goes out of scope.
  rig.graphics->SetHooks(nullptr);
}

TEST(Buttons, FileButtonsCancelSaveLoadAndLogRefusals) {
  ControlsRig rig;
  struct Seen {
    std::string answer;
  } seen;
  iplug::EditorHooks hooks;
  hooks.context = &seen;
  // The hook copies seen.answer into the caller's buffer and reports a choice only when the answer
  // is non-empty, so an empty answer acts as a cancelled dialog.
  hooks.file = [](void* c, int32_t, const char*, const char*, char* out, int32_t size) {
    auto* s = static_cast<Seen*>(c);
    std::snprintf(out, static_cast<size_t>(size), "%s", s->answer.c_str());
    return !s->answer.empty();
  };
  rig.graphics->SetHooks(&hooks);
  auto* save =
      rig.Add(new IQfFileSelector(&rig.plug, &rig.plug, igraphics::PixelRect(0, 0, 9, 9), BitmapHandle(), 1));
  auto* load =
      rig.Add(new IQfFileSelector(&rig.plug, &rig.plug, igraphics::PixelRect(0, 0, 9, 9), BitmapHandle(), 0));
  EXPECT_EQ(save->GetExtensions(), "qf bgp");
  save->MouseDown(0, 0, &kLeft);  // cancelled
  EXPECT_TRUE(rig.plug.calls.empty());
  seen.answer = "/tmp/kick.qf";
  save->MouseDown(0, 0, &kLeft);
  load->MouseDown(0, 0, &kLeft);
  EXPECT_EQ(rig.plug.calls, (Calls{"save /tmp/kick.qf", "load /tmp/kick.qf"}));
  const size_t logged = rig.graphics->LogLines().size();
  // fileResult makes the plug's next save or load report that result; the selector then writes a
  // log line naming the path.
  rig.plug.fileResult = ProgramFileResult::kFxpRefused;
  seen.answer = "/tmp/kick.FXP";
  save->MouseDown(0, 0, &kLeft);
  rig.plug.fileResult = ProgramFileResult::kFailed;
  load->MouseDown(0, 0, &kLeft);
  const std::vector<std::string> log = rig.graphics->LogLines();
  // The log may already hold earlier lines, so the two messages are searched for rather than read
  // at fixed positions.
  ASSERT_GE(log.size(), logged + 2);
  bool refused = false, failed = false;
  for (const std::string& line : log) {
    refused |=
        line == "'/tmp/kick.FXP' names an FXP file: the plug-in reads and writes program text files only";
    failed |= line == "cannot read program file '/tmp/kick.FXP'";
  }
  EXPECT_TRUE(refused);
  EXPECT_TRUE(failed);
  rig.graphics->SetHooks(nullptr);
}

TEST(TransposeKnob, DoubleClickStepsToTheNextStepAbove) {
  // Steps are quarters: a value on a step moves to the next one, a value between steps moves up to
  // the step above it, and 1.0 wraps to 0.0.
  const std::pair<double, double> cases[] = {{0.0, 0.25}, {0.1, 0.25}, {0.25, 0.5}, {0.6, 0.75},
                                             {0.75, 1.0}, {0.99, 1.0}, {1.0, 0.0}};
  for (const auto& [v, expected] : cases) EXPECT_EQ(IQfGlobalTransposeKnob::NextStep(v), expected) << v;
  ControlsRig rig;
  auto* knob = rig.Add(new IQfGlobalTransposeKnob(&rig.plug, 0, 0, 0, BitmapHandle()));
  knob->SetValue(0.6);
  // From 0.6 a double click reaches 0.75, and the new value appears on parameter 0 of the plug.
  knob->MouseDoubleClick(0, 0, &kLeft);
  EXPECT_EQ(rig.plug.GetParam(0)->Value(), 0.75);  // through the framework
}

}  // namespace

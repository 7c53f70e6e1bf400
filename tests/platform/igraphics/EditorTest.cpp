/*
 * Drives an IGraphics editor attached to FakePlugin through painting, mouse handling, value
 * pushes, host hooks and ticks. Rig builds the plug-in, a 64 × 48 editor and an opaque backdrop as
 * control 0, so controls added later get indices from 1. ThreeFrames and Backdrop encode PNG
 * images in memory and register them as resources. Each test adds controls, acts through the
 * editor's entry points, and reads back control values, the plug-in's parameters and change
 * records, or pixels of the drawn surface.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IFaderControl.h"
#include "platform/igraphics/IFileSelectorControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/igraphics/ITextControl.h"
#include "platform/lice/Draw.h"
#include "tests/platform/fake/FakePlugin.h"
#include "tests/platform/igraphics/PngFixtures.h"

namespace {

using igraphics::BitmapHandle;
using igraphics::IGraphics;
using igraphics::MouseModifiers;
using igraphics::PixelRect;

const MouseModifiers kLeft(true, false);

// A control that keeps the answers to the popups it asked for (-1 for none).
struct MenuCaller : igraphics::IControl {
  explicit MenuCaller(iplug::IPlugBase* plug, const PixelRect& rect = PixelRect()) : IControl(plug, rect) {}
  // Receives the end of a popup shown for this control; the hook tests read answers to see whether
  // an answer arrived before ShowPopupMenu returned.
  void PopupMenuClosed(igraphics::PopupMenuModel* menu) override {
    answers.push_back(menu != nullptr ? menu->GetChosenItemIdx() : -1);
  }
  std::vector<int> answers;
};

// A 4 x 12 image of three 4 x 4 frames: red, green, blue, each with alpha 0x80 in its top-left pixel.
BitmapHandle ThreeFrames() {
  // Encoded once into a static buffer, so the pointer passed to RegisterImageResource stays valid
  // for the whole run. Registration and loading repeat on each call under the same id and path.
  static const std::vector<unsigned char> png = [] {
    std::vector<uint32_t> pixels;
    for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
      for (int i = 0; i < 16; ++i) pixels.push_back(i == 0 ? (colour & 0x00FFFFFFu) | 0x80000000u : colour);
    }
    return pngfixtures::Rgba(4, 12, pixels);
  }();
  igraphics::RegisterImageResource(7001, "test/three.png", 3, png.data(), png.size());
  return igraphics::LoadImageResource(7001, "test/three.png", 3);
}

// Fills the whole 64 × 48 editor with opaque 0xFF204060, so any pixel no control covers reads back
// as that colour.
BitmapHandle Backdrop() {
  static const std::vector<unsigned char> png =
      pngfixtures::Rgba(64, 48, std::vector<uint32_t>(64 * 48, 0xFF204060u));
  igraphics::RegisterImageResource(7002, "test/backdrop.png", 1, png.data(), png.size());
  return igraphics::LoadImageResource(7002, "test/backdrop.png", 1);
}

struct Rig {
  // Declared before graphics so the plug-in already exists when the editor member's initializer
  // takes its address.
  FakePlugin plug;
  IGraphics* graphics = new IGraphics(&plug, 64, 48, 25);

  Rig() {
    graphics->AddControl(new igraphics::IBitmapControl(&plug, 0, 0, -1, Backdrop(),
                                                       {igraphics::DrawBlend::kBlendOpaque, 1.0f}));
    plug.AttachEditor(graphics);
  }
  uint32_t Pixel(int x, int y) const { return graphics->GetDrawBitmap()->Pixel(x, y); }
};

TEST(EditorPaint, BitmapFramesOpaqueAndBlendedAndAGreyedQuarter) {
  Rig rig;
  const BitmapHandle frames = ThreeFrames();
  auto* opaque =
      new igraphics::IBitmapControl(&rig.plug, 2, 2, -1, frames, {igraphics::DrawBlend::kBlendOpaque, 1.0f});
  auto* blended = new igraphics::IBitmapControl(&rig.plug, 10, 2, -1, frames);
  auto* greyed = new igraphics::IBitmapControl(&rig.plug, 20, 2, -1, frames);
  for (auto* c : {opaque, blended, greyed}) rig.graphics->AddControl(c);
  // With three frames, value 0 picks frame 0 (red), 0.5 the middle, green frame and 1.0 the blue
  // one. Pixel (10, 2) is the green frame's top-left pixel, whose alpha is 0x80.
  blended->SetValue(0.5);
  greyed->SetValue(1.0);
  greyed->GrayOut(true);
  rig.graphics->PaintAll();
  EXPECT_EQ(rig.Pixel(2, 2), 0xFFFF0000u);  // the opaque copy ignores alpha
  EXPECT_EQ(rig.Pixel(3, 3), 0xFFFF0000u);
  EXPECT_EQ(rig.Pixel(10, 2), lice::BlendPixel(0xFF204060u, 0xFF00FF00u, 0x80));  // frame 2 by its alpha
  EXPECT_EQ(rig.Pixel(11, 3), 0xFF00FF00u);
  EXPECT_EQ(rig.Pixel(21, 3), lice::BlendPixel(0xFF204060u, 0xFF0000FFu, 64));  // greyed: a quarter
  EXPECT_EQ(rig.Pixel(40, 40), 0xFF204060u);
}

TEST(EditorMouse, TopmostControlTakesThePressAndKeepsTheDrag) {
  Rig rig;
  auto* knob = new igraphics::IKnobMultiControl(&rig.plug, 0, 0, 0, ThreeFrames());
  auto* hidden = new igraphics::ISwitchControl(&rig.plug, 0, 0, 1, ThreeFrames());
  auto* text = new igraphics::ITextControl(&rig.plug, PixelRect(0, 0, 4, 4), {}, "over");
  rig.graphics->AddControl(knob);
  const int hiddenIndex = rig.graphics->AddControl(hidden);
  rig.graphics->AddControl(text);
  hidden->SetHidden(true);
  // The text lies on top but takes no mouse; the hidden switch neither.
  EXPECT_EQ(rig.graphics->ControlAt(1, 1), 1);
  hidden->SetHidden(false);
  EXPECT_EQ(rig.graphics->ControlAt(1, 1), hiddenIndex);
  hidden->GrayOut(true);
  // A greyed switch is passed over even though it is visible, and the knob underneath is found
  // again.
  EXPECT_EQ(rig.graphics->ControlAt(1, 1), 1);
  EXPECT_EQ(rig.graphics->ControlAt(30, 30), -1);  // the plain backdrop takes none

  knob->SetValueFromPlug(0.5);
  rig.graphics->OnMouseDown(1, 1, kLeft);
  rig.graphics->OnMouseDrag(40, 33, kLeft);  // far outside the knob, still its drag: dy = 32
  // 0.5 − 32/(32·4) = 0.25: the drag lowers the knob by a quarter, and parameter 0 follows.
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.5 - 32.0 / (32.0 * 4.0));
  EXPECT_DOUBLE_EQ(rig.plug.GetParam(0)->GetNormalized(), knob->GetValue());
  rig.graphics->OnMouseUp(40, 33, kLeft);
  // Release ends the capture, so the next drag, with no press, must leave 0.25 untouched.
  EXPECT_EQ(rig.graphics->CapturedControl(), -1);
  rig.graphics->OnMouseDrag(1, 40, kLeft);  // no press: nothing moves
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.25);
  rig.graphics->OnMouseDown(-1, 5, kLeft);  // outside the editor: ignored
  // A NaN wheel step must be ignored as well.
  rig.graphics->OnMouseWheel(1, 1, kLeft, std::nan(""));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.25);
}

TEST(EditorMouse, KnobSwitchAndFaderMappings) {
  Rig rig;
  auto* knob = new igraphics::IKnobMultiControl(&rig.plug, 0, 0, 0, ThreeFrames());
  auto* switcher = new igraphics::ISwitchControl(&rig.plug, 10, 0, 1, ThreeFrames());
  const BitmapHandle handle = ThreeFrames();  // 4 pixels wide
  auto* fader = new igraphics::IFaderControl(&rig.plug, 20, 20, 24, 2, handle);
  for (igraphics::IControl* c :
       {static_cast<igraphics::IControl*>(knob), static_cast<igraphics::IControl*>(switcher),
        static_cast<igraphics::IControl*>(fader)})
    rig.graphics->AddControl(c);

  knob->SetValueFromPlug(0.0);
  rig.graphics->OnMouseWheel(1, 1, kLeft, 1.0);  // three frames: a unit is 1/2
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.5);
  rig.graphics->OnMouseDblClick(1, 1, kLeft);  // the default, 0.5 of 0..1
  EXPECT_DOUBLE_EQ(knob->GetValue(), rig.plug.GetParam(0)->GetDefaultNormalized());

  // A press adds 1/2 and wraps after 1; a double click is one more press.
  std::vector<double> values;
  switcher->SetValueFromPlug(0.0);
  for (int i = 0; i < 3; ++i) {
    rig.graphics->OnMouseDown(11, 1, kLeft);
    rig.graphics->OnMouseUp(11, 1, kLeft);
    values.push_back(switcher->GetValue());
  }
  rig.graphics->OnMouseDblClick(11, 1, kLeft);
  values.push_back(switcher->GetValue());
  EXPECT_EQ(values, (std::vector<double>{0.5, 1.0, 0.0, 0.5}));
  // The plug-in's parameter 1 ends at the switch's last value.
  EXPECT_DOUBLE_EQ(rig.plug.GetParam(1)->GetNormalized(), 0.5);

  // The handle's travel is 24 - 4 = 20 pixels: a press at x centres it, a drag moves by dx / 20.
  rig.graphics->OnMouseDown(20 + 12, 21, kLeft);
  // A press at x = 32 centres the 4-pixel handle there, so its left edge is 30, which is 10 of the
  // 20 travel pixels, giving 0.5.
  EXPECT_DOUBLE_EQ(fader->GetValue(), 10.0 / 20.0);
  EXPECT_EQ(fader->HandleRect().left, 20 + 10);
  rig.graphics->OnMouseDrag(20 + 16, 21, kLeft);
  // Dragging 4 pixels right adds 4/20, giving 14/20 = 0.7.
  EXPECT_DOUBLE_EQ(fader->GetValue(), 14.0 / 20.0);
  rig.graphics->OnMouseDrag(63, 21, kLeft);
  // A centre at x = 63 would mean 41 pixels of travel, past 20, so the value stops at 1.
  EXPECT_DOUBLE_EQ(fader->GetValue(), 1.0);  // limited
  rig.graphics->OnMouseUp(63, 21, kLeft);
}

TEST(EditorValues, PushedValuesMarkOnlyTheControlsShowingThatParameter) {
  Rig rig;
  auto* shown = new igraphics::ITextControl(&rig.plug, PixelRect(0, 0, 20, 10), {});
  rig.graphics->AddControl(shown);
  shown->ShowParameter(2);  // named after the editor took the control
  // Clears any mark left from adding and naming, so the checks below see only what each push sets.
  shown->TakeDirty();
  rig.graphics->PushParameterToControls(1, 0.5, true);
  EXPECT_FALSE(shown->TakeDirty());
  rig.graphics->PushParameterToControls(2, 0.5, true);
  EXPECT_TRUE(shown->TakeDirty());
  rig.graphics->PushParameterToControls(-1, 0.5, true);  // no parameter: nothing reached
  rig.graphics->PushParameterToControls(1000, 0.5, true);
  EXPECT_FALSE(shown->TakeDirty());
}

TEST(EditorValues, PushedValuesAndMarkChangedReachingThePlugin) {
  Rig rig;
  auto* caption = new igraphics::ICaptionControl(&rig.plug, PixelRect(0, 20, 64, 36), 2, {});
  auto* knob = new igraphics::IKnobMultiControl(&rig.plug, 0, 0, 2, ThreeFrames());
  rig.graphics->AddControl(caption);
  rig.graphics->AddControl(knob);
  // A plain value is normalised by the parameter's range (0..2).
  rig.graphics->PushParameterToControls(2, 2.0, false);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 1.0);
  rig.graphics->PushParameterToControls(2, 0.25, true);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.25);
  EXPECT_TRUE(rig.plug.changed.empty());  // pushing never goes back to the plug-in
  knob->SetValue(1.5);
  knob->MarkChanged(true);
  // MarkChanged leaves the value at 1.0 even though 1.5 was set, and reports parameter 2 to the
  // plug-in once.
  EXPECT_DOUBLE_EQ(knob->GetValue(), 1.0);
  ASSERT_EQ(rig.plug.changed, std::vector<int>{2});
  rig.graphics->PaintAll();
  EXPECT_EQ(caption->GetText(), "2.0");  // the plain value with one decimal
}

TEST(EditorRequests, HooksSeeTheRequestAndAnswersOutOfRangeAreIgnored) {
  Rig rig;
  struct Seen {
    std::vector<std::string> entries;
    std::vector<int> flags;
    PixelRect anchor;
    int answer = 1;
    std::string folder, extensions;
    int action = -1;
  } seen;
  // Each hook receives context, here the Seen record, so captureless lambdas can still store what
  // the editor asked.
  iplug::EditorHooks hooks;
  hooks.context = &seen;
  hooks.popup = [](void* c, const iplug::EditorPopupRequest* r) -> int32_t {
    auto* s = static_cast<Seen*>(c);
    for (int i = 0; i < r->count; ++i) {
      s->entries.push_back(r->entries[i]);
      s->flags.push_back(r->flags[i]);
    }
    s->anchor = PixelRect(r->anchorLeft, r->anchorTop, r->anchorRight, r->anchorBottom);
    return s->answer;
  };
  hooks.text = [](void*, const char*, int32_t, char* out, int32_t size) {
    std::snprintf(out, static_cast<size_t>(size), "%s", "a very long name");
    return true;
  };
  hooks.file = [](void* c, int32_t action, const char* folder, const char* ext, char* out, int32_t size) {
    auto* s = static_cast<Seen*>(c);
    s->action = action;
    s->folder = folder;
    s->extensions = ext;
    std::snprintf(out, static_cast<size_t>(size), "%s", "/tmp/sounds/kick.qf");
    return true;
  };
  hooks.web = [](void*, const char*) { return false; };
  rig.graphics->SetHooks(&hooks);

  igraphics::PopupMenuModel menu(igraphics::PopupMenuModel::kNumbered);
  // Numbered entries get a two-digit prefix that counts the separator too, so Saw is 03. Flags
  // come out as 4 for checked, 8 for the separator and 0 for plain.
  menu.AddItem("Sine", igraphics::PopupMenuModel::kChecked);
  menu.AppendSeparator();
  menu.AddItem("Saw");
  MenuCaller caller(&rig.plug);
  // Answer 2 is Saw's index, with the separator at 1.
  seen.answer = 2;
  rig.graphics->ShowPopupMenu(menu, PixelRect(1, 2, 3, 4), &caller);
  EXPECT_EQ(caller.answers, (std::vector<int>{2}));  // answered before the call returns
  EXPECT_EQ(seen.entries, (std::vector<std::string>{"01: Sine", "", "03: Saw"}));
  EXPECT_EQ(seen.flags, (std::vector<int>{4, 8, 0}));
  EXPECT_EQ(seen.anchor, PixelRect(1, 2, 3, 4));
  for (int answer : {3, -1, 1}) {  // past the end, none, a separator
    seen.answer = answer;
    caller.answers.clear();
    rig.graphics->ShowPopupMenu(menu, PixelRect(), &caller);
    EXPECT_EQ(caller.answers, (std::vector<int>{-1})) << answer;
  }
  // A popup the hook answered leaves none open.
  EXPECT_EQ(rig.graphics->OpenPopupMenu(), nullptr);

  struct Entry : igraphics::IControl {
    using IControl::IControl;
    void TextEntered(const char* text) override { entered = text; }
    std::string entered;
  } entry(&rig.plug, PixelRect(0, 0, 10, 10));
  // The text hook ignores the old text and returns a longer string, which the editor cuts.
  rig.graphics->ShowTextEditor(&entry, {}, PixelRect(0, 0, 10, 10), "old");
  EXPECT_EQ(entry.entered, "a very ");  // cut to the default entry limit of 7 characters
  auto* chooser = new igraphics::IFileSelectorControl(&rig.plug, PixelRect(40, 0, 50, 10), -1, ThreeFrames(),
                                                      1, "/home", "qf bgp");
  rig.graphics->AddControl(chooser);
  // A press on the selector calls the file hook with its action, folder and extension list. The
  // chosen path sets both the last file and the folder, which is the path's directory.
  rig.graphics->OnMouseDown(41, 1, kLeft);
  EXPECT_EQ(seen.action, 1);
  EXPECT_EQ(seen.folder, "/home");
  EXPECT_EQ(seen.extensions, "qf bgp");
  EXPECT_EQ(chooser->GetLastSelectedFile(), "/tmp/sounds/kick.qf");
  EXPECT_EQ(chooser->GetFolder(), "/tmp/sounds");
  EXPECT_FALSE(rig.graphics->OpenWebPage("https://example.invalid/"));

  // Without hooks or a window the web page is declined and logged; a popup the editor draws itself.
  rig.graphics->SetHooks(nullptr);
  EXPECT_FALSE(rig.graphics->OpenWebPage("https://example.invalid/"));
  const std::vector<std::string> log = rig.graphics->LogLines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_NE(log.back().find("declined"), std::string::npos);
  caller.answers.clear();
  rig.graphics->ShowPopupMenu(menu, PixelRect(), &caller);
  // Drawn by the editor itself, the popup stays open and nothing has answered the caller yet.
  EXPECT_NE(rig.graphics->OpenPopupMenu(), nullptr);
  EXPECT_TRUE(caller.answers.empty());
}

TEST(EditorTicks, AfterAnyMarksAndTicksTheSurfaceEqualsAFreshFullPaint) {
  Rig rig;
  std::vector<igraphics::IControl*> controls;
  for (int i = 0; i < 8; ++i) {
    auto* c = new igraphics::IBitmapControl(&rig.plug, (i * 7) % 60, (i * 11) % 40, -1, ThreeFrames());
    controls.push_back(c);
    rig.graphics->AddControl(c);
  }
  auto* text = new igraphics::ITextControl(&rig.plug, PixelRect(4, 20, 60, 30),
                                           igraphics::TextStyle(12, {255, 255, 255, 0}), "one");
  controls.push_back(text);
  rig.graphics->AddControl(text);
  rig.graphics->PaintAll();
  std::mt19937 random(7);
  // Each round makes three random changes to values, visibility, greying or text, then ticks. The
  // incrementally redrawn surface must match a full repaint pixel for pixel, and seed 7 keeps the
  // sequence repeatable.
  for (int round = 0; round < 40; ++round) {
    for (int k = 0; k < 3; ++k) {
      igraphics::IControl* c = controls[random() % controls.size()];
      switch (random() % 4) {
        case 0:
          c->SetValueFromPlug((random() % 3) / 2.0);
          break;
        case 1:
          c->SetHidden(random() % 2 == 0);
          break;
        case 2:
          c->GrayOut(random() % 2 == 0);
          break;
        default:
          text->SetText(random() % 2 ? "two\nlines" : "one");
          break;
      }
    }
    rig.graphics->Tick();
    // Copied before PaintAll so the comparison holds the ticked surface, not the repaint.
    const std::vector<uint32_t> ticked(rig.graphics->GetPixels(), rig.graphics->GetPixels() + 64 * 48);
    IGraphics& g = *rig.graphics;
    g.PaintAll();
    const std::vector<uint32_t> fresh(g.GetPixels(), g.GetPixels() + 64 * 48);
    ASSERT_EQ(ticked, fresh) << "round " << round;
  }
}

TEST(EditorTicks, ClosedToTicksAndEventsNothingReachesTheControls) {
  Rig rig;
  struct Counting : igraphics::IControl {
    using IControl::IControl;
    void IdleTick() override { ++ticks; }
    void MouseDown(int, int, const MouseModifiers*) override { ++presses; }
    int ticks = 0, presses = 0;
  };
  auto* c = new Counting(&rig.plug, PixelRect(0, 0, 10, 10));
  rig.graphics->AddControl(c);
  rig.graphics->Tick();
  rig.graphics->OnMouseDown(1, 1, kLeft);
  rig.plug.CloseEditor();
  rig.graphics->Tick();
  rig.graphics->OnMouseDown(1, 1, kLeft);
  rig.graphics->PushParameterToControls(0, 0.5, true);
  // After CloseEditor, ticks, presses and pushes must reach no control, so each count stays at the
  // 1 from before closing.
  EXPECT_EQ(c->ticks, 1);
  EXPECT_EQ(c->presses, 1);
}

}  // namespace

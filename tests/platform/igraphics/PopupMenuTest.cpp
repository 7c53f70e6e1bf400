/*
 * Drives the editor's popup menu, its passing notice and its text box through the editor's mouse,
 * key and tick calls, the way a window would. A MenuButton opens its menu at its own rect and
 * records each answer, with -1 meaning closed without a choice. A Pad covers the whole editor
 * underneath, to show whether a press leaked through the popup. PopupRig builds the editor with
 * the pad first and the button on top, attaches it and paints once, then offers helpers to open
 * the menu, click, press keys and find an entry's centre.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/NoticeLayer.h"
#include "platform/igraphics/PopupMenuLayer.h"
#include "tests/platform/fake/FakePlugin.h"

namespace {

using igraphics::IGraphics;
using igraphics::KeyEvent;
using igraphics::MouseModifiers;
using igraphics::PixelRect;
using igraphics::PopupMenuLayer;
using igraphics::PopupMenuModel;

const MouseModifiers kPress(true, false);
constexpr uint32_t kBackdrop = 0xFF102030u;

// A menu control as the editor's menus are: a press opens its popup; it keeps every answer.
struct MenuButton : igraphics::IControl {
  MenuButton(iplug::IPlugBase* plug, const PixelRect& rect, int entries, int checked = -1)
      : IControl(plug, rect) {
    for (int i = 0; i < entries; ++i)
      menu.AddItem(("entry " + std::to_string(i)).c_str(), i == checked ? PopupMenuModel::kChecked : 0);
  }
  // Passes its own rect as the anchor, so the popup is placed relative to the button.
  void MouseDown(int, int, const MouseModifiers*) override { GetGUI()->ShowPopupMenu(menu, rect_, this); }
  void PopupMenuClosed(PopupMenuModel* chosen) override {
    // A null model means the menu closed with nothing chosen; it is recorded as -1.
    answers.push_back(chosen != nullptr ? chosen->GetChosenItemIdx() : -1);
  }
  bool Paint(IGraphics* graphics) override {
    return graphics->FillArea(igraphics::ArgbColor(255, 16, 32, 48), rect_);
  }
  PopupMenuModel menu{PopupMenuModel::kNumbered};
  std::vector<int> answers;
};

// A control under the popup that counts the presses it gets.
struct Pad : igraphics::IControl {
  using IControl::IControl;
  void MouseDown(int, int, const MouseModifiers*) override { ++presses; }
  int presses = 0;
};

struct PopupRig {
  FakePlugin plug;
  IGraphics* graphics = new IGraphics(&plug, 600, 400, 25);
  MenuButton* button;
  // Spans the whole 600 x 400 editor, so any press that gets past the popup lands on it.
  Pad* pad = new Pad(&plug, PixelRect(0, 0, 600, 400));

  explicit PopupRig(int entries = 6, int checked = -1, const PixelRect& at = PixelRect(40, 40, 140, 58)) {
    // Added before the button, so the button lies on top of the pad.
    graphics->AddControl(pad);
    button = new MenuButton(&plug, at, entries, checked);
    graphics->AddControl(button);
    plug.AttachEditor(graphics);
    // Paints once up front, so the surface already holds the controls before a test reads any
    // pixels.
    graphics->PaintAll();
  }
  PopupMenuLayer* Popup() const { return graphics->OpenPopupMenu(); }
  // The centre of an entry as it shows.
  void Centre(int entry, int* x, int* y) const {
    const PixelRect r = Popup()->EntryRect(entry);
    *x = (r.left + r.right) / 2;
    *y = (r.top + r.bottom) / 2;
  }
  void Open() {
    // (50, 45) lies inside the default anchor, which runs from (40, 40) to (140, 58).
    graphics->OnMouseDown(50, 45, kPress);
    graphics->OnMouseUp(50, 45, kPress);
  }
  void Click(int x, int y) {
    graphics->OnMouseDown(x, y, kPress);
    graphics->OnMouseUp(x, y, kPress);
  }
  void Key(KeyEvent::Key key) {
    KeyEvent event;
    event.key = key;
    graphics->OnKeyDown(event);
  }
};

TEST(PopupMenu, AClickOpensItAndASecondClickOnAnEntryChooses) {
  PopupRig rig;
  rig.Open();
  ASSERT_NE(rig.Popup(), nullptr) << "the release of the opening click leaves the menu open";
  EXPECT_TRUE(rig.button->answers.empty());
  // Below the anchor, never over the pointer that opened it.
  EXPECT_EQ(rig.Popup()->Area().top, 58);
  EXPECT_FALSE(rig.Popup()->Area().Contains(50, 45));
  int x = 0, y = 0;
  rig.Centre(3, &x, &y);
  rig.graphics->OnMouseOver(x, y);
  EXPECT_EQ(rig.Popup()->Lit(), 3);
  rig.Click(x, y);
  EXPECT_EQ(rig.Popup(), nullptr);
  EXPECT_EQ(rig.button->answers, (std::vector<int>{3}));
  // The click that chose the entry must not reach the pad under the menu.
  EXPECT_EQ(rig.pad->presses, 0);
}

TEST(PopupMenu, PressDragReleaseChoosesOnlyAfterThePointerMovedOntoAnEntry) {
  const struct {
    const char* name;
    int dx, dy;  // the release relative to the press, or to entry 2's centre when onEntry
    bool onEntry;
    // -2 marks a case where the menu must still be open after the release.
    int answer;  // -2: still open
  } cases[] = {
      {"released where pressed", 0, 0, false, -2},
      {"moved a little, released on the anchor", 3, 4, false, -2},
      {"dragged onto entry 2", 0, 0, true, 2},
      {"dragged onto entry 2 and off the menu", 400, 0, true, -2},
  };
  for (const auto& c : cases) {
    PopupRig rig;
    rig.graphics->OnMouseDown(50, 45, kPress);
    ASSERT_NE(rig.Popup(), nullptr) << c.name;
    int x = 50 + c.dx, y = 45 + c.dy;
    // First drags onto entry 2's centre. The dx, dy offset is then applied from there, so 400 to
    // the right leaves the menu.
    if (c.onEntry) {
      rig.Centre(2, &x, &y);
      rig.graphics->OnMouseDrag(x, y, kPress);
      x += c.dx;
      y += c.dy;
    }
    rig.graphics->OnMouseDrag(x, y, kPress);
    rig.graphics->OnMouseUp(x, y, kPress);
    if (c.answer == -2) {
      EXPECT_NE(rig.Popup(), nullptr) << c.name;
      EXPECT_TRUE(rig.button->answers.empty()) << c.name;
    } else {
      EXPECT_EQ(rig.Popup(), nullptr) << c.name;
      EXPECT_EQ(rig.button->answers, (std::vector<int>{c.answer})) << c.name;
    }
  }
}

TEST(PopupMenu, OutsideClickAndEscapeChooseNothingAndKeysChoose) {
  {
    PopupRig rig;
    rig.Open();
    // (500, 300) is on the pad, well away from the menu.
    rig.Click(500, 300);  // on the pad: closes the menu, and the pad gets nothing
    EXPECT_EQ(rig.Popup(), nullptr);
    EXPECT_EQ(rig.button->answers, (std::vector<int>{-1}));
    EXPECT_EQ(rig.pad->presses, 0);
    rig.Click(500, 300);  // closed: the pad takes clicks again
    EXPECT_EQ(rig.pad->presses, 1);
  }
  {
    PopupRig rig;
    rig.Open();
    rig.Key(KeyEvent::kKeyEscape);
    EXPECT_EQ(rig.Popup(), nullptr);
    EXPECT_EQ(rig.button->answers, (std::vector<int>{-1}));
  }
  {
    // Down starts at the checked entry; Enter chooses what is lit; without a menu no key is used.
    PopupRig rig(6, 2);
    rig.Open();
    rig.Key(KeyEvent::kKeyDown);
    // The checked entry is 2, so the first Down lights entry 2 rather than moving past it. Down,
    // Down, Up then ends on 3.
    EXPECT_EQ(rig.Popup()->Lit(), 2);
    rig.Key(KeyEvent::kKeyDown);
    rig.Key(KeyEvent::kKeyDown);
    rig.Key(KeyEvent::kKeyUp);
    rig.Key(KeyEvent::kKeyEnter);
    EXPECT_EQ(rig.button->answers, (std::vector<int>{3}));
    KeyEvent escape;
    escape.key = KeyEvent::kKeyEscape;
    // With the menu closed, the editor does not use the key and reports it unused.
    EXPECT_FALSE(rig.graphics->OnKeyDown(escape));
  }
}

// The entries are 0 "one", 1 a separator, 2 "off" (disabled) and 3 "four".
TEST(PopupMenu, SeparatorsAndDisabledEntriesAreSkipped) {
  PopupRig rig(0);
  rig.button->menu.AddItem("one");
  rig.button->menu.AppendSeparator();
  rig.button->menu.AddItem("off", PopupMenuModel::kDisabled);
  rig.button->menu.AddItem("four");
  rig.Open();
  int x = 0, y = 0;
  rig.Centre(1, &x, &y);
  rig.Click(x, y);
  rig.Centre(2, &x, &y);
  rig.Click(x, y);
  // Clicks on the separator and on the disabled entry choose nothing and leave the menu open.
  EXPECT_NE(rig.Popup(), nullptr);
  rig.Key(KeyEvent::kKeyHome);
  rig.Key(KeyEvent::kKeyDown);
  // Down from Home steps over the separator and the disabled entry, landing on entry 3.
  EXPECT_EQ(rig.Popup()->Lit(), 3);
  rig.Key(KeyEvent::kKeyEnter);
  EXPECT_EQ(rig.button->answers, (std::vector<int>{3}));
}

TEST(PopupMenu, OpensBesideItsAnchorWithinTheEditorAndScrollsWhenTooTall) {
  const struct {
    const char* name;
    PixelRect anchor;
    int entries;
    int checked;
    bool scrolls;
  } cases[] = {
      {"fits below", PixelRect(40, 40, 140, 58), 6, -1, false},
      {"fits above only", PixelRect(40, 330, 140, 348), 12, 5, false},
      {"at the right edge", PixelRect(560, 40, 600, 58), 6, -1, false},
      {"taller than the editor, checked far down", PixelRect(40, 200, 140, 218), 128, 100, true},
      {"taller than the editor, anchor at the bottom", PixelRect(40, 380, 140, 398), 128, 5, true},
      {"no room above or below", PixelRect(40, 20, 140, 390), 30, 29, true},
  };
  for (const auto& c : cases) {
    PopupRig rig(c.entries, c.checked, c.anchor);
    rig.graphics->OnMouseDown(c.anchor.left + 5, c.anchor.top + 5, kPress);
    PopupMenuLayer* popup = rig.Popup();
    ASSERT_NE(popup, nullptr) << c.name;
    const PixelRect area = popup->Area();
    // The area must not change when clipped to the editor, which means it lies wholly inside it.
    EXPECT_EQ(area.Intersect(PixelRect(0, 0, 600, 400)), area) << c.name << ": inside the editor";
    // For "no room above or below", the anchor spans y 20 to 390 and x 40 to 140. A menu inside
    // the editor that avoids it must therefore sit to its left or right.
    EXPECT_FALSE(area.Intersects(c.anchor)) << c.name << ": never over its anchor";
    EXPECT_EQ(popup->Scrolls(), c.scrolls) << c.name;
    if (c.checked >= 0) {
      EXPECT_FALSE(popup->EntryRect(c.checked).Empty()) << c.name << ": the checked entry shows";
    }
    if (!c.scrolls) continue;
    // The wheel and the keys reach every entry.
    const int first = popup->FirstShown();
    // Scrolls up when the list starts below the top and down otherwise, so either way it moves by
    // exactly kWheelRows.
    rig.graphics->OnMouseWheel(area.left + 5, area.top + 30, kPress, first > 0 ? 1.0 : -1.0);
    EXPECT_EQ(popup->FirstShown(),
              first > 0 ? first - PopupMenuLayer::kWheelRows : first + PopupMenuLayer::kWheelRows)
        << c.name;
    rig.Key(KeyEvent::kKeyEnd);
    EXPECT_FALSE(popup->EntryRect(c.entries - 1).Empty()) << c.name;
    rig.Key(KeyEvent::kKeyHome);
    EXPECT_FALSE(popup->EntryRect(0).Empty()) << c.name;
    rig.Key(KeyEvent::kKeyEnter);
    // Home lit entry 0, so Enter chooses it even after scrolling.
    EXPECT_EQ(rig.button->answers, (std::vector<int>{0})) << c.name;
  }
}

TEST(PopupMenu, IsDrawnOverTheControlsWhileTheyKeepTicking) {
  PopupRig rig;
  // Reads what lies at a point inside where the menu will open, before it opens.
  const uint32_t underneath = rig.graphics->GetDrawBitmap()->Pixel(60, 80);
  rig.Open();
  rig.graphics->Tick();
  const PixelRect area = rig.Popup()->Area();
  const lice::Surface& surface = *rig.graphics->GetDrawBitmap();
  EXPECT_NE(surface.Pixel(area.left + 2, area.top + 2), underneath);
  // The menu's corner pixel is its frame colour.
  EXPECT_EQ(surface.Pixel(area.left, area.top), 0xFF707070u);  // the frame
  // The menu stays open across ticks, and a control outside it still repaints.
  rig.pad->SetHidden(true);
  rig.graphics->Tick();
  EXPECT_NE(rig.Popup(), nullptr);
  // The hidden pad's area repaints to opaque black while the menu stays open.
  EXPECT_EQ(surface.Pixel(590, 390), 0xFF000000u);
  rig.Key(KeyEvent::kKeyEscape);
  rig.graphics->Tick();
  // After Escape and a tick, the menu's area shows what lies beneath it again.
  EXPECT_EQ(surface.Pixel(area.left + 2, area.top + 2), 0xFF000000u);  // what lies below again
}

TEST(EditorNotice, AWebPageThatDoesNotOpenIsToldUntilAFallbackOpensOrTimePasses) {
  PopupRig rig;
  // Static, so the captureless hook lambda can read it and each step can change what the hook
  // answers.
  static bool opens = false;
  iplug::EditorHooks hooks;
  hooks.web = [](void*, const char*) { return opens; };
  rig.graphics->SetHooks(&hooks);
  EXPECT_FALSE(rig.graphics->OpenWebPage("https://first.invalid/"));
  // A failed open shows the notice followed by the address that did not open.
  EXPECT_EQ(rig.graphics->NoticeText(), std::string(IGraphics::kWebPageNotice) + "https://first.invalid/");
  opens = true;
  EXPECT_TRUE(rig.graphics->OpenWebPage("https://fallback.invalid/"));
  // An address that opens clears the notice at once.
  EXPECT_EQ(rig.graphics->NoticeText(), "");
  opens = false;
  rig.graphics->OpenWebPage("https://first.invalid/");
  // It takes no clicks, and goes after its time.
  rig.Click(300, 390);
  // The notice lets the click through to the pad.
  EXPECT_EQ(rig.pad->presses, 1);
  for (int i = 0; i < igraphics::NoticeLayer::kTicksShown; ++i) rig.graphics->Tick();
  EXPECT_EQ(rig.graphics->NoticeText(), "");
}

}  // namespace

namespace {

// A control that opens the editor's text box and keeps what was entered.
struct NameBox : igraphics::IControl {
  // Limits the text to 8 characters, so "Kick" leaves room for only 4 more.
  explicit NameBox(iplug::IPlugBase* plug) : IControl(plug, PixelRect(100, 100, 220, 118)) {
    SetTextEntryLength(8);
  }
  void MouseDown(int, int, const MouseModifiers*) override {
    GetGUI()->ShowTextEditor(this, igraphics::TextStyle(), rect_, "Kick");
  }
  void TextEntered(const char* text) override { entered.push_back(text); }
  std::vector<std::string> entered;
};

TEST(EditorTextBox, TypingEditsAtTheCursorEnterAcceptsEscapeAndOutsideCancel) {
  const auto named = [](KeyEvent::Key key) {
    KeyEvent event;
    event.key = key;
    return event;
  };
  const auto typed = [](const char* text) {
    KeyEvent event;
    event.text = text;
    event.character = static_cast<unsigned char>(text[0]);
    return event;
  };
  const struct {
    const char* name;
    std::vector<KeyEvent> keys;
    bool clickOutside;
    std::vector<std::string> entered;
  } cases[] = {
      {"typed at the end", {typed(" "), typed("2"), named(KeyEvent::kKeyEnter)}, false, {"Kick 2"}},
      {"edited inside",
       {named(KeyEvent::kKeyHome), named(KeyEvent::kKeyDelete), typed("N"), named(KeyEvent::kKeyEnd),
        named(KeyEvent::kKeyLeft), named(KeyEvent::kKeyBackspace), named(KeyEvent::kKeyEnter)},
       false,
       {"Nik"}},
      {"no more than the limit",
       {typed("a"), typed("b"), typed("c"), typed("d"), typed("e"), named(KeyEvent::kKeyEnter)},
       false,
       {"Kickabcd"}},
      {"Escape", {typed("x"), named(KeyEvent::kKeyEscape)}, false, {}},
      {"a press outside", {typed("x")}, true, {}},
  };
  for (const auto& c : cases) {
    FakePlugin plug;
    IGraphics* graphics = new IGraphics(&plug, 600, 400, 25);
    auto* box = new NameBox(&plug);
    graphics->AddControl(box);
    plug.AttachEditor(graphics);
    graphics->OnMouseDown(110, 105, kPress);
    graphics->OnMouseUp(110, 105, kPress);
    // The press on the box opens the text box as the editor's only layer.
    ASSERT_EQ(graphics->NLayers(), 1) << c.name;
    // While the box is open, it takes every key.
    for (const KeyEvent& key : c.keys) EXPECT_TRUE(graphics->OnKeyDown(key)) << c.name;
    if (c.clickOutside) graphics->OnMouseDown(500, 300, kPress);
    // Enter, Escape and a press outside all close the box; only Enter records text.
    EXPECT_EQ(graphics->NLayers(), 0) << c.name;
    EXPECT_EQ(box->entered, c.entered) << c.name;
  }
}

}  // namespace

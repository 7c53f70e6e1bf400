/*
 * Drives each choice menu of the plug-in through its editor, with EditorAnswers supplying what a
 * popup or text prompt returns. A menu is added to the plug-in's graphics and the host sets its
 * parameter. A paint fills the menu's text. A click then opens a popup whose answer the rig sets
 * beforehand. The checks read back what the popup was given (entries and flags), the parameter
 * value after the choice, and what the plug-in queued for the host through PopParameterChange and
 * TakeProgramChange. DrainHost runs before each action so those queue checks see only what that
 * action caused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "controls/IQfDistoPresetMenu.h"
#include "controls/IQfFilterUnitMenu.h"
#include "controls/IQfLfoSignalTypePresetMenu.h"
#include "controls/IQfNoteModePresetMenu.h"
#include "controls/IQfPresetMenu.h"
#include "controls/IQfWaveformPresetMenu.h"
#include "engine/effects/DistortionType.h"
#include "engine/record/ProgramKeys.h"
#include "engine/voice/Modulator.h"
#include "engine/voice/Note.h"
#include "engine/waveforms/WaveformProvider.h"
#include "plugin/ThwonkVorrim.h"
#include "plugin/editor/TextStyles.h"
#include "tests/controls/ControlsRig.h"

namespace {

using igraphics::ArgbColor;
using igraphics::MouseModifiers;
using igraphics::PixelRect;
using igraphics::PopupMenuModel;

// Alpha is the first component (an ArgbColor starting with 255 paints 0xFF... below), so this fill
// draws nothing and the menus show only their text.
const ArgbColor kNoFill(0, 0, 0, 0);
// Every menu sits in this 200 by 18 pixel rectangle, and clicks are aimed just inside its top-left
// corner.
const PixelRect kRect(20, 20, 220, 38);

// The plug-in with its editor answering requests as the test says; a menu is added at any place.
struct MenuRig {
  ThwonkVorrim plug;
  EditorAnswers answers;

  // Installed on the editor's graphics so the menus' popup and text requests are answered from the
  // fields of answers.
  MenuRig() { answers.Install(plug.Editor().graphics); }
  template <typename Menu>
  Menu* Add(Menu* menu) {
    // Returns the same pointer so a test can add a menu and keep its own type in one expression.
    plug.Editor().graphics->AddControl(menu);
    return menu;
  }
  // The tests read Text() only after this paint of the menu's own rectangle.
  void Paint(IQfChoiceMenu* menu) { plug.Editor().graphics->PaintRegion(menu->GetRECT()); }
  // Chooses entry (or none for -1) from the popup of a left click.
  void Choose(IQfChoiceMenu* menu, int entry) {
    // The answer has to be in place before the click, because the popup is answered during
    // MouseDown.
    answers.popupChoice = entry;
    // One pixel inside the corner keeps the point within kRect; kLeft is the left-button modifier
    // set from the rig header.
    menu->MouseDown(kRect.left + 1, kRect.top + 1, &kLeft);
  }
  // Forgets what the host was told.
  void DrainHost() {
    // Pops until the queue is empty and then clears a pending program change, so later checks
    // count only what the next action queued.
    int index = 0;
    while (plug.PopParameterChange(&index)) {
    }
    plug.TakeProgramChange();
  }
};

using MenuFactory = std::function<IQfChoiceMenu*(ThwonkVorrim&)>;

// Each case builds one menu class, sets its parameter from the host, checks the painted text, then
// chooses an entry. It then checks the popup list, which entry is marked, the new value and the
// notice to the host.
TEST(Menus, TextEntriesCheckAndActionOfEachClass) {
  struct Case {
    const char* name;
    MenuFactory make;
    int param;  // set first to value, then expected at chosen / (count - 1) after the choice
    double value;
    std::string text;  // painted for value
    int count;
    std::string first;  // the first entry as the popup shows it
    int checked;
    int chosen;
    double chosenValue;
  };
  // Every case uses the shared menu text style; the plug-in argument is not used.
  const auto style = [](ThwonkVorrim&) { return TextStyleOf(StyleRef::kMenu); };
  // The chosen value is chosen / (count - 1): note mode has 10 entries, so entry 1 gives 1/9, and
  // lfo 3 has 5, so entry 4 gives 1.0. The marked entry follows the host value the same way, e.g.
  // filter unit 2 at 0.4 with 6 entries marks 0.4 × 5 = 2.
  const Case cases[] = {
      {"distortion type",
       [&](ThwonkVorrim& p) { return new IQfDistoPresetMenu(&p, &p, kRect, style(p), kNoFill); },
       kParamDistortionType, 0.0, std::string("01: ") + Quillfen::DistortionTypeName(0), 42,
       std::string("01: ") + Quillfen::DistortionTypeName(0), 0, 3, 3.0 / 41},
      {"waveform 2",
       [&](ThwonkVorrim& p) { return new IQfWaveformPresetMenu(&p, &p, 1, kRect, style(p), kNoFill); },
       kParamOscWaveform2, 2.0 / 40, Quillfen::WaveformProvider::WaveformName(2), 41,
       std::string("01: ") + Quillfen::WaveformProvider::WaveformName(0), 2, 40, 1.0},
      {"lfo 3",
       [&](ThwonkVorrim& p) { return new IQfLfoSignalTypePresetMenu(&p, &p, 2, kRect, style(p), kNoFill); },
       kParamOsc3LfoMode, 0.5, Quillfen::LfoShapeName(0.5), 5, "01: Sine", 2, 4, 1.0},
      {"note mode",
       [&](ThwonkVorrim& p) { return new IQfNoteModePresetMenu(&p, &p, kRect, style(p), kNoFill); },
       kParamNoteTransposeMode, 3.0 / 9, Quillfen::NoteModeName(3), 10, "01: " + Quillfen::NoteModeName(0), 3,
       1, 1.0 / 9},
      // 0.6 selects the third type.
      {"oscillator filter",
       [&](ThwonkVorrim& p) { return new IQfFilterUnitMenu(&p, &p, 0, kRect, style(p), kNoFill); },
       kParamOscFilterType1Left, 0.6, "PK BP", 5, "01: Paul Kellett LP", 2, 4, 1.0},
      {"oscillator 3 right filter",
       [&](ThwonkVorrim& p) { return new IQfFilterUnitMenu(&p, &p, 5, kRect, style(p), kNoFill); },
       kParamOscFilterType3Right, 0.25, "PK HP", 5, "01: Paul Kellett LP", 1, 3, 0.75},
      {"filter unit 1",
       [&](ThwonkVorrim& p) { return new IQfFilterUnitMenu(&p, &p, 6, kRect, style(p), kNoFill); },
       kParamFilterMode1, 1.0, "RBJ-BS", 4, "01: RBJ LowPass", 3, 1, 1.0 / 3},
      {"filter unit 2",
       [&](ThwonkVorrim& p) { return new IQfFilterUnitMenu(&p, &p, 7, kRect, style(p), kNoFill); },
       kParamFilterMode2, 0.4, "CH-LP12", 6, "01: Chebyshev HighPass 12dB", 2, 5, 1.0},
  };
  // A fresh rig per case keeps parameters and host queues from carrying over between menu classes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig rig;
    IQfChoiceMenu* menu = rig.Add(c.make(rig.plug));
    rig.plug.SetParameterFromHost(c.param, c.value);
    rig.Paint(menu);
    EXPECT_EQ(menu->Text(), c.text);
    // Drained after the host set, so the pop below sees only the change the choice made.
    rig.DrainHost();

    rig.Choose(menu, c.chosen);
    // ASSERT rather than EXPECT, because the loop below indexes popupFlags up to count.
    ASSERT_EQ(static_cast<int>(rig.answers.popupEntries.size()), c.count);
    EXPECT_EQ(rig.answers.popupEntries[0], c.first);
    // Only the entry matching the value set from the host carries flag 4; every other entry
    // carries 0.
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(rig.answers.popupFlags[i], i == c.checked ? 4 : 0) << i;
    EXPECT_EQ(rig.plug.GetParam(c.param)->Value(), c.chosenValue);
    int told = -1;
    // The choice must both change the parameter and tell the host about that same index.
    EXPECT_TRUE(rig.plug.PopParameterChange(&told));
    EXPECT_EQ(told, c.param);
    EXPECT_TRUE(menu->IsDirty());
  }
}

// Choosing entry 5 loads program 5 and reports a program change plus at least one change per
// parameter. Entries and text number programs from one.
TEST(Menus, ProgramMenuLoadsTheChosenProgramAndTellsTheHost) {
  MenuRig rig;
  IQfPresetMenu* menu =
      rig.Add(new IQfPresetMenu(&rig.plug, &rig.plug, kRect, TextStyleOf(StyleRef::kMenu), kNoFill));
  rig.Paint(menu);
  EXPECT_EQ(menu->Text(), std::string("01: ") + rig.plug.GetPresetName(0));
  rig.DrainHost();

  rig.Choose(menu, 5);
  // 128 programs; the numbering widens to three digits for the last ones.
  ASSERT_EQ(rig.answers.popupEntries.size(), 128u);
  EXPECT_EQ(rig.answers.popupEntries[0], std::string("01: ") + rig.plug.GetPresetName(0));
  EXPECT_EQ(rig.answers.popupEntries[127],
            std::string("128: ") + rig.plug.GetPresetName(127));  // widens past 99
  // Program 0 is current at start, so the first entry is the one marked.
  EXPECT_EQ(rig.answers.popupFlags[0], 4);
  EXPECT_EQ(rig.plug.GetCurrentPresetIdx(), 5);
  EXPECT_TRUE(rig.plug.TakeProgramChange());
  int told = 0;
  int count = 0;
  while (rig.plug.PopParameterChange(&told)) ++count;
  // Loading a program reports every parameter at least once, so the count is at least NParams.
  EXPECT_GE(count, rig.plug.NParams());
  rig.Paint(menu);
  // Program index 5 is shown as 06, since numbering starts at one.
  EXPECT_EQ(menu->Text(), std::string("06: ") + rig.plug.GetPresetName(5));
}

// -1 is a dismissed popup, 42 and 500 lie past the 42 entries (0 to 41), and -7 lies below them.
// None may change the value or notify the host, though the menu is still marked dirty. The program
// menu has 128 entries, so 128 is one past its end.
TEST(Menus, DismissedOrImpossibleChoicesChangeNothingButTheMark) {
  for (int answer : {-1, 42, 500, -7}) {
    MenuRig rig;
    auto* menu =
        rig.Add(new IQfDistoPresetMenu(&rig.plug, &rig.plug, kRect, TextStyleOf(StyleRef::kMenu), kNoFill));
    // Painting everything first clears the marks, so IsDirty below reflects only the choice.
    rig.plug.Editor().graphics->PaintAll();
    const double before = rig.plug.GetParam(kParamDistortionType)->Value();
    rig.DrainHost();
    rig.Choose(menu, answer);
    EXPECT_EQ(rig.plug.GetParam(kParamDistortionType)->Value(), before) << answer;
    int told = 0;
    EXPECT_FALSE(rig.plug.PopParameterChange(&told)) << answer;
    EXPECT_TRUE(menu->IsDirty()) << answer;
    // Straight to the action, past the popup.
    menu->Choose(answer);
    EXPECT_EQ(rig.plug.GetParam(kParamDistortionType)->Value(), before) << answer;
  }
  MenuRig rig;
  auto* programs =
      rig.Add(new IQfPresetMenu(&rig.plug, &rig.plug, kRect, TextStyleOf(StyleRef::kMenu), kNoFill));
  programs->Choose(128);
  EXPECT_EQ(rig.plug.GetCurrentPresetIdx(), 0);
  EXPECT_FALSE(rig.plug.TakeProgramChange());
}

// A right click on the program menu prompts with the current name and a limit of 253. The answer
// is cut at the first newline or carriage return and to 253 characters, then becomes the name; an
// empty answer keeps the old name. In every case the current sound is stored into the program and
// a program change is reported.
TEST(Menus, RenameStoresTheSoundAndCutsTheName) {
  struct Case {
    std::string entered;
    std::string name;  // empty: the old name stays
  };
  const Case cases[] = {
      {"Deep Kick", "Deep Kick"},
      {"", ""},
      {"Two\nLines", "Two"},
      {"Carriage\rReturn", "Carriage"},
      {std::string(300, 'x'), std::string(253, 'x')},
  };
  for (const Case& c : cases) {
    MenuRig rig;
    auto* menu =
        rig.Add(new IQfPresetMenu(&rig.plug, &rig.plug, kRect, TextStyleOf(StyleRef::kMenu), kNoFill));
    const std::string old = rig.plug.GetPresetName(0);
    // This value only comes back after switching programs away and back if the rename stored the
    // sound.
    rig.plug.SetParameterFromHost(kParamOscVolume1, 0.123);
    rig.DrainHost();
    // With textAnswered set, the prompt returns text; the last part of the test leaves it unset so
    // the prompt gives no answer.
    rig.answers.textAnswered = true;
    rig.answers.text = c.entered;
    menu->MouseDown(kRect.left, kRect.top, &kRight);
    EXPECT_EQ(rig.answers.textInitial, old);
    EXPECT_EQ(rig.answers.textLimit, 253);
    EXPECT_EQ(rig.plug.GetPresetName(0), c.name.empty() ? old : c.name) << c.entered;
    EXPECT_TRUE(rig.plug.TakeProgramChange());
    // The sound went into the program, whatever the name: it comes back with it.
    rig.plug.SwitchToPreset(1);
    rig.plug.SwitchToPreset(0);
    EXPECT_EQ(rig.plug.GetParam(kParamOscVolume1)->Value(), 0.123) << c.entered;
    rig.Paint(menu);
    // The shown text is the numbered name cut to 32 characters.
    EXPECT_EQ(std::string(menu->Text()), ("01: " + std::string(rig.plug.GetPresetName(0))).substr(0, 32));
  }
  // No answer: nothing renamed or stored.
  MenuRig rig;
  auto* menu = rig.Add(new IQfPresetMenu(&rig.plug, &rig.plug, kRect, TextStyleOf(StyleRef::kMenu), kNoFill));
  const std::string old = rig.plug.GetPresetName(0);
  rig.DrainHost();
  // textAnswered is still false in this fresh rig, so the prompt answers nothing.
  menu->MouseDown(kRect.left, kRect.top, &kRight);
  EXPECT_EQ(rig.plug.GetPresetName(0), old);
  EXPECT_FALSE(rig.plug.TakeProgramChange());
}

// Each parameter menu must be marked only when its own parameter changes from the host, and a
// parameter none of them shows marks none. A preset switch brings new values for all, marking
// every menu, and a rename marks the program menu.
TEST(Menus, AutomationAndPresetSwitchesMarkTheMenusThatShowThem) {
  MenuRig rig;
  igraphics::IGraphics* g = rig.plug.Editor().graphics;
  const igraphics::TextStyle& style = TextStyleOf(StyleRef::kMenu);
  IQfChoiceMenu* menus[] = {
      rig.Add(new IQfPresetMenu(&rig.plug, &rig.plug, kRect, style, kNoFill)),
      rig.Add(new IQfDistoPresetMenu(&rig.plug, &rig.plug, kRect, style, kNoFill)),
      rig.Add(new IQfWaveformPresetMenu(&rig.plug, &rig.plug, 2, kRect, style, kNoFill)),
      rig.Add(new IQfLfoSignalTypePresetMenu(&rig.plug, &rig.plug, 0, kRect, style, kNoFill)),
      rig.Add(new IQfNoteModePresetMenu(&rig.plug, &rig.plug, kRect, style, kNoFill)),
      rig.Add(new IQfFilterUnitMenu(&rig.plug, &rig.plug, 7, kRect, style, kNoFill)),
  };
  // -1 stands for the program menu, which shows no parameter; the loop starts at 1 to skip it.
  const int params[] = {-1,
                        kParamDistortionType,
                        kParamOscWaveform3,
                        kParamOsc1LfoMode,
                        kParamNoteTransposeMode,
                        kParamFilterMode2};
  for (int m = 1; m < 6; ++m) {
    // Painting clears every mark so each round starts clean.
    g->PaintAll();
    rig.plug.SetParameterFromHost(kParamOscVolume2, 0.5);  // shown by none of them
    for (IQfChoiceMenu* menu : menus) EXPECT_FALSE(menu->IsDirty());
    rig.plug.SetParameterFromHost(params[m], 1.0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(menus[k]->IsDirty(), k == m) << m << " " << k;
  }
  g->PaintAll();
  rig.plug.SwitchToPreset(3);
  for (IQfChoiceMenu* menu : menus) EXPECT_TRUE(menu->IsDirty());  // the values of all came with it
  g->PaintAll();
  rig.plug.ModifyCurrentPreset("Renamed");
  EXPECT_TRUE(menus[0]->IsDirty());
}

// Under ControlsRig the filter menu with unit 7 reads plug.filterTypes[1]; type 2 paints CH-LP12,
// the same text the first test gets from value 0.4.
TEST(Menus, FillAndTextPixels) {
  ControlsRig rig;
  rig.plug.filterTypes[1] = 2;
  const igraphics::TextStyle style(13, ArgbColor(255, 255, 255, 255));
  auto* menu = rig.Add(new IQfFilterUnitMenu(&rig.plug, &rig.plug, 7, kRect, style, kNoFill));
  // Counts pixels in kRect that are not opaque black, the colour left beneath a menu with a
  // transparent fill.
  const auto lit = [&] {
    int n = 0;
    for (int y = kRect.top; y < kRect.bottom; ++y) {
      for (int x = kRect.left; x < kRect.right; ++x) n += rig.Pixel(x, y) != 0xFF000000u;
    }
    return n;
  };
  rig.graphics->PaintAll();
  EXPECT_STREQ(menu->Text(), "CH-LP12");
  EXPECT_GT(lit(), 0);
  // A type outside the list paints the fill only, which leaves what lies beneath.
  for (int32_t type : {6, -1, 1000}) {
    rig.plug.filterTypes[1] = type;
    rig.graphics->PaintAll();
    EXPECT_STREQ(menu->Text(), "") << type;
    EXPECT_EQ(lit(), 0) << type;
  }
  // An opaque fill covers the rectangle.
  auto* filled =
      rig.Add(new IQfFilterUnitMenu(&rig.plug, &rig.plug, 7, kRect, style, ArgbColor(255, 0, 0, 255)));
  rig.graphics->PaintAll();
  EXPECT_EQ(rig.Pixel(kRect.left, kRect.top), 0xFF0000FFu);
  EXPECT_EQ(rig.Pixel(kRect.right - 1, kRect.bottom - 1), 0xFF0000FFu);
  // The right and bottom edges are exclusive, so the pixel at right, bottom lies outside the fill.
  EXPECT_EQ(rig.Pixel(kRect.right, kRect.bottom), 0xFF000000u);
  (void)filled;
  // No plug-in: nothing drawn.
  IQfFilterUnitMenu orphan(nullptr, nullptr, 0, kRect, style, kNoFill);
  // Paint reports false when there is no plug-in to read.
  EXPECT_FALSE(orphan.Paint(rig.graphics));
}

// A stored value above 1, below 0 or NaN paints Unknown and marks no popup entry.
TEST(Menus, OscillatorFilterChoicesOutsideTheListReadUnknown) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double field : {2.0, -0.2, nan}) {
    MenuRig rig;
    auto* menu =
        rig.Add(new IQfFilterUnitMenu(&rig.plug, &rig.plug, 3, kRect, TextStyleOf(StyleRef::kMenu), kNoFill));
    // Written straight into the live parameters, past the host path that would keep it in range.
    rig.plug.liveParameters.OscFilterType2Right = field;
    rig.Paint(menu);
    EXPECT_STREQ(menu->Text(), "Unknown") << field;
    rig.Choose(menu, -1);
    for (int flags : rig.answers.popupFlags) EXPECT_EQ(flags, 0) << field;
  }
}

// A 100-character name leaves room for 28 of its characters after the 4 of "01: ", filling 32.
// DescribeText gives the same cut text.
TEST(Menus, TextsAreCutTo32Characters) {
  MenuRig rig;
  auto* menu = rig.Add(new IQfPresetMenu(&rig.plug, &rig.plug, kRect, TextStyleOf(StyleRef::kMenu), kNoFill));
  rig.plug.ModifyCurrentPreset(std::string(100, 'n').c_str());
  rig.Paint(menu);
  EXPECT_EQ(std::string(menu->Text()), "01: " + std::string(28, 'n'));
  EXPECT_EQ(menu->DescribeText(), menu->Text());
}

}  // namespace

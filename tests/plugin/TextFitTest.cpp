// Every text of the editor is drawn inside its rectangle and apart from the other texts of its page:
// labels, value texts, captions and menus, for each factory program, each parameter at both ends
// and the widest readings of the host, the level, the note and the zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/IQfChoiceMenu.h"
#include "engine/record/ProgramKeys.h"
#include "platform/igraphics/Text.h"
#include "plugin/ThwonkVorrim.h"
#include "tests/support/PluginRig.h"

namespace {

// Texts that the layout makes wider than their rectangles at their size. A text control draws such
// a line whole, across the edges of its rectangle, where nothing else is drawn (the check that no
// two texts meet holds for them); a menu keeps its text inside its box, starting at its left edge
// and cut at its right. "filter balance text" is the first text of the oscillators' balance
// readings, replaced as soon as the parameters are applied.
const std::set<std::string> kWiderThanTheirRectangles = {
    "ADSR Copy", "ADSR Shape", "filter balance text", "03: Soft-Knee Compressor", "40: Public Enemy by O:ZEL",
};

// Neighbours that the layout puts closer than their texts' widths allow: the centres of the
// distortion's "BitCrash" and "SmpRate" labels are 44 pixels apart, and their inks (43 and 46
// pixels wide) share one column.
const std::set<std::pair<std::string, std::string>> kMeeting = {{"BitCrash", "SmpRate"}};

struct DrawnText {
  int index = 0;  // of the control in the editor
  bool menu = false;
  std::string text;
  igraphics::PixelRect rect;  // the control's
  igraphics::PixelRect area;  // the rectangle widened by the text's line feeds
  igraphics::PixelRect ink;   // where the text sets pixels
};

std::string Describe(const DrawnText& t) {
  char where[96];
  std::snprintf(where, sizeof where, " (control %d at %d,%d %dx%d, ink %d..%d x %d..%d)", t.index,
                t.rect.left, t.rect.top, t.rect.W(), t.rect.H(), t.ink.left, t.ink.right, t.ink.top,
                t.ink.bottom);
  return "\"" + t.text + "\"" + where;
}

class TextFit : public ::testing::Test {
 protected:
  TextFit() { EXPECT_TRUE(igraphics::TextAvailable()); }

  // The texts of one page as its paint draws them now.
  std::vector<DrawnText> PageTexts(const std::vector<int32_t>& page) {
    igraphics::IGraphics& g = *plug().Editor().graphics;
    std::vector<DrawnText> texts;
    for (int32_t index : page) {
      igraphics::IControl* control = g.GetControl(index);
      DrawnText t;
      t.index = index;
      t.rect = control->GetRECT();
      const igraphics::TextStyle* style = nullptr;
      igraphics::TextStyle shown;
      if (auto* text = dynamic_cast<igraphics::ITextControl*>(control)) {
        text->Paint(&g);  // captions and readings compose their text as they paint
        t.text = text->GetText();
        style = &text->Style();
      } else if (auto* menu = dynamic_cast<IQfChoiceMenu*>(control)) {
        menu->Paint(&g);
        t.text = menu->Text();
        shown = menu->ShownStyle();
        style = &shown;
        t.menu = true;
      } else {
        continue;
      }
      // Where the paint may draw: a text control's area, a menu's box.
      t.area = t.menu ? t.rect : igraphics::TextArea(*style, t.text.c_str(), t.rect);
      t.ink = igraphics::TextInk(*style, t.text.c_str(), t.rect);
      if (!t.ink.Empty()) texts.push_back(t);
    }
    return texts;
  }

  // Each text's ink within its rectangle (lower lines in the room below it) and within what its
  // paint repaints, and one clear pixel at least between the inks of any two texts. A fault is
  // reported once, with the first setting that shows it.
  void Check(const std::vector<int32_t>& page, const std::string& setting) {
    const std::vector<DrawnText> texts = PageTexts(page);
    for (size_t i = 0; i < texts.size(); ++i) {
      const DrawnText& t = texts[i];
      igraphics::PixelRect room = t.rect;
      room.bottom = std::max(room.bottom, t.area.bottom);
      if (t.ink.Intersect(room) != t.ink && kWiderThanTheirRectangles.count(t.text) == 0)
        Report(Describe(t) + " leaves its rectangle", setting);
      // A text control repaints its whole ink; a menu cuts its text at its box, whose left edge
      // keeps the start of the text in view.
      if (t.menu ? t.ink.left < t.rect.left : t.ink.Intersect(t.area) != t.ink)
        Report(Describe(t) + " is cut where it should be seen", setting);
      const igraphics::PixelRect near(t.ink.left - 1, t.ink.top - 1, t.ink.right + 1, t.ink.bottom + 1);
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const DrawnText& u = texts[j];
        // A menu's ink beyond its box is cut by its paint.
        const igraphics::PixelRect other = u.menu ? u.ink.Intersect(u.rect) : u.ink;
        const igraphics::PixelRect mine = t.menu ? near.Intersect(t.rect) : near;
        if (mine.Intersects(other) && kMeeting.count({t.text, u.text}) == 0)
          Report(Describe(t) + " touches " + Describe(u), setting);
      }
    }
  }

  void CheckAllPages(const std::string& setting) {
    Check(plug().Editor().synthPageControls, setting);
    Check(plug().Editor().scopePageControls, setting);
    Check(plug().Editor().aboutPageControls, setting);
  }

  void Report(const std::string& fault, const std::string& setting) {
    if (reported_.insert(fault).second) ADD_FAILURE() << fault << " with " << setting;
  }

  ThwonkVorrim& plug() { return *rig_.plug; }
  PluginRig<> rig_;

 private:
  std::set<std::string> reported_;
};

TEST_F(TextFit, EveryFactoryProgram) {
  for (int program = 0; program < 128; ++program) {
    ASSERT_TRUE(plug().SwitchToPreset(program));
    CheckAllPages("program " + std::to_string(program));
  }
}

TEST_F(TextFit, EveryParameterAtBothEndsAndEveryMenuEntry) {
  // Each parameter at both ends from program 0 and from every parameter at either end, so that the
  // texts that read several parameters (envelope times, the filter cutoff, the reduced rate) meet
  // their neighbours' extremes too.
  const auto setAll = [this](double value) {
    for (int param = 0; param < plug().NParams(); ++param) plug().SetParameterFromEditor(param, value);
  };
  const std::vector<std::pair<std::string, std::function<void()>>> starts = {
      {"program 0", [this] { ASSERT_TRUE(plug().SwitchToPreset(0)); }},
      {"every parameter at 0", [&setAll] { setAll(0.0); }},
      {"every parameter at 1", [&setAll] { setAll(1.0); }},
  };
  for (const auto& [name, start] : starts) {
    start();
    for (int param = 0; param < plug().NParams(); ++param) {
      const double kept = plug().GetParam(param)->GetNormalized();
      for (double end : {0.0, 1.0}) {
        plug().SetParameterFromEditor(param, end);
        Check(plug().Editor().synthPageControls,
              name + ", parameter " + std::to_string(param) + " at " + std::to_string(static_cast<int>(end)));
      }
      plug().SetParameterFromEditor(param, kept);
    }
  }
  // Every entry of every menu (the widest name of a list need not be at either end).
  ASSERT_TRUE(plug().SwitchToPreset(0));
  igraphics::IGraphics& g = *plug().Editor().graphics;
  for (int32_t index : plug().Editor().synthPageControls) {
    auto* menu = dynamic_cast<IQfChoiceMenu*>(g.GetControl(index));
    if (menu == nullptr) continue;
    for (int entry = 0; entry < menu->EntryCount(); ++entry) {
      menu->Choose(entry);
      Check(plug().Editor().synthPageControls, "menu " + std::to_string(index) + " entry " +
                                                   std::to_string(entry) + " " + menu->EntryText(entry));
    }
  }
}

TEST_F(TextFit, TheWidestHostLevelNoteAndZoomReadings) {
  // The host line: the tool's slowest and fastest rates, no tempo and the fastest, the shortest and
  // longest blocks.
  for (double rate : {8000.0, 384000.0}) {
    for (double tempo : {0.0, 999.999}) {
      for (int block : {1, 8192}) {
        ASSERT_TRUE(plug().SetStreamFormat(rate, block));
        plug().SetHostTempo(tempo);
        Check(plug().Editor().synthPageControls, "rate " + std::to_string(rate) + ", tempo " +
                                                     std::to_string(tempo) + ", block " +
                                                     std::to_string(block));
      }
    }
  }
  // The level: the clip level and the quietest normal number.
  for (double peak : {kClip, 2.2250738585072014e-308}) {
    plug().peakLeft = peak;
    Check(plug().Editor().synthPageControls, "peak " + std::to_string(peak));
  }
  // The note: the lowest and highest keys at both ends of the transpose, in both note modes.
  for (double mode : {0.0, 1.0}) {
    for (double transpose : {0.0, 1.0}) {
      for (int key : {0, 127}) {
        plug().SetParameterFromEditor(kParamNoteTransposeMode, mode);
        plug().SetParameterFromEditor(kParamGlobalTranspose, transpose);
        rig_.Midi(0, 0x90, key, 127);
        rig_.Block(64);
        plug().Editor().noteFrequencyText->IdleTick();
        Check(plug().Editor().synthPageControls, "note " + std::to_string(key) + ", mode " +
                                                     std::to_string(mode) + ", transpose " +
                                                     std::to_string(transpose));
      }
    }
  }
  // The zoom at its ends.
  for (bool in : {false, true}) {
    plug().ZoomScope(in, 100.0);
    Check(plug().Editor().scopePageControls, std::string("zoom ") + (in ? "in" : "out"));
  }
}

}  // namespace

/*
 * Checks every control of the synth page against a tab-separated layout table and an artwork
 * table, both read from the test data directory. The test builds the plug-in and walks the page's
 * control indices from position 1 in step with the layout rows. For each control it compares the
 * class, bound parameter, position, size, image and frames, tooltip, the editor member that keeps
 * it, its text and the page it belongs to. The walk must end one short of the list's end, leaving
 * one last control that no layout row describes.
 */
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/igraphics/IFaderControl.h"
#include "platform/igraphics/IFileSelectorControl.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"

namespace {

// One expected control of the synth page.
struct Expected {
  // Fields in the order of the table's ten columns; an unparsable number stays at its default.
  std::string section;
  std::string className;
  int left = 0, top = 0, width = 0, height = 0;
  // -1 is the value for a control bound to no parameter, and it is compared with ParamIdx as it
  // stands.
  int param = -1;
  // 0 means the control shows no image; any other value is an artwork id.
  int image = 0;
  int frames = 0;
  // "-" when no editor member keeps the control, else a member name with an optional "[i]" index.
  std::string kept;
  std::string tooltip;
  std::string text;
};

// Turns only the two-character sequence backslash-n into a line feed and keeps every other
// character, including a lone backslash. For example, the input a\nb gives "a", a line feed and
// "b".
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The bounds check keeps a backslash at the very end as it is, instead of reading past the
    // string.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Reads one Expected per data row of the layout table, skipping blank lines and lines starting
// with '#'. A file that cannot be opened yields no rows, which the test's row count catches.
std::vector<Expected> ReadLayout() {
  std::ifstream in(std::string(THWONK_TEST_DATA_DIR) + "/synth_page_layout.tsv");
  std::vector<Expected> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    // A row whose tab split gives anything other than ten fields is dropped without a report.
    if (f.size() != 10) continue;
    Expected e;
    e.section = f[0];
    e.className = f[1];
    // The position column is "left,top" and the size column is "widthxheight", for example "12,40"
    // and "30x18".
    std::sscanf(f[2].c_str(), "%d,%d", &e.left, &e.top);
    std::sscanf(f[3].c_str(), "%dx%d", &e.width, &e.height);
    e.param = std::atoi(f[4].c_str());
    e.image = std::atoi(f[5].c_str());
    e.frames = std::atoi(f[6].c_str());
    e.kept = f[7];
    // "-" stands for an empty tooltip or text in the table, so that no column is left empty.
    e.tooltip = f[8] == "-" ? "" : f[8];
    e.text = f[9] == "-" ? "" : Unescape(f[9]);
    rows.push_back(e);
  }
  return rows;
}

// Frame size and deliverables of every image of the artwork table, by id.
struct ArtworkRow {
  int width = 0, height = 0, frames = 0;
  std::string deliverables;
};
// Maps artwork ids to their frame size, frame count and first deliverables word, reading
// '|'-separated rows with at least seven fields. A later row with the same id replaces an earlier
// one.
std::map<int, ArtworkRow> ReadArtwork() {
  std::ifstream in(std::string(THWONK_TEST_DATA_DIR) + "/../../tools/artwork/images.table");
  std::map<int, ArtworkRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, '|');) f.push_back(field);
    if (f.size() < 7) continue;
    ArtworkRow row;
    // The leading space in the format lets padded columns such as " 48x48" parse.
    std::sscanf(f[2].c_str(), " %dx%d", &row.width, &row.height);
    row.frames = std::atoi(f[3].c_str());
    std::stringstream d(f[6]);
    // Only the first whitespace-separated word of the seventh column is kept.
    d >> row.deliverables;
    rows[std::atoi(f[0].c_str())] = row;
  }
  return rows;
}

// Gives the dynamic type's name without namespaces. For example, igraphics::IFaderControl gives
// "IFaderControl".
std::string ClassName(const igraphics::IControl& control) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so std::free is the deleter; on failure the pointer
  // is null.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(control).name(), nullptr, nullptr, &status), std::free);
  // When demangling fails, the raw typeid name is used instead.
  std::string text = status == 0 ? name.get() : typeid(control).name();
  const size_t colon = text.rfind("::");
  return colon == std::string::npos ? text : text.substr(colon + 2);
}

// The member that keeps a pointer to the control, by the name the layout gives it.
const void* KeptPointer(const ThwonkVorrim& p, const std::string& kept) {
  // Splits "name[i]" into the member name and index i; a name with no bracket gets index 0. For
  // example, "lfoRateKnobs[2]" gives "lfoRateKnobs" and 2.
  const size_t bracket = kept.find('[');
  const std::string name = kept.substr(0, bracket);
  const size_t i =
      bracket == std::string::npos ? 0 : static_cast<size_t>(std::atoi(kept.c_str() + bracket + 1));
  // Members holding one control pointer each; the cast entries are converted to the IControl base
  // first, so the stored address is the one the test compares with the control.
  const std::map<std::string, const void*> single = {
      {"pitchEnvelopeCurve", p.Editor().pitchEnvelopeCurve},
      {"volumeEnvelopeCurve", p.Editor().volumeEnvelopeCurve},
      {"filterEnvelopeCurve", p.Editor().filterEnvelopeCurve},
      {"unisonVoicesText", p.Editor().unisonVoicesText},
      {"noteFrequencyText", p.Editor().noteFrequencyText},
      {"pitchBendRangeText", p.Editor().pitchBendRangeText},
      {"filterCutoffText", p.Editor().filterCutoffText},
      {"filterTransitionText", p.Editor().filterTransitionText},
      {"filterBalanceText", p.Editor().filterBalanceText},
      {"ringWaveformText", p.Editor().ringWaveformText},
      {"phaserRateKnob", p.Editor().phaserRateKnob},
      {"curveEditor", static_cast<const igraphics::IControl*>(p.Editor().curveEditor)},
      {"signalPreview", static_cast<const igraphics::IControl*>(p.Editor().signalPreview)},
      {"curveInterpolationText", p.Editor().curveInterpolationText},
      {"bitCrashText", p.Editor().bitCrashText},
      {"sampleRateText", p.Editor().sampleRateText},
      {"gateText", p.Editor().gateText},
      {"shaperWaveformText", p.Editor().shaperWaveformText},
      {"shaperModeText", p.Editor().shaperModeText},
      {"dumpExpandText", p.Editor().dumpExpandText},
      {"limiterLevelKnob", p.Editor().limiterLevelKnob},
      {"playButton",
       static_cast<const igraphics::IControl*>(static_cast<const IQfPlayButton*>(p.Editor().playButton))},
      {"hostInfoText", p.Editor().hostInfoText},
      {"maxLevelText", p.Editor().maxLevelText},
  };
  if (const auto found = single.find(name); found != single.end()) return found->second;
  // The array members are indexed with at(), so an index beyond the array throws and fails the
  // test instead of reading out of bounds.
  if (name == "waveformNumberTexts") return p.Editor().waveformNumberTexts.at(i);
  if (name == "oscWaveformCurves") return p.Editor().oscWaveformCurves.at(i);
  if (name == "filterBalanceTexts") return p.Editor().filterBalanceTexts.at(i);
  if (name == "oscFilterMenus") return p.Editor().oscFilterMenus.at(i);
  if (name == "lfoRateKnobs") return p.Editor().lfoRateKnobs.at(i);
  if (name == "volumeEnvelopeTexts") return p.Editor().volumeEnvelopeTexts.at(i);
  if (name == "filterEnvelopeTexts") return p.Editor().filterEnvelopeTexts.at(i);
  if (name == "eqBandTexts") return p.Editor().eqBandTexts.at(i);
  if (name == "filterTypeMenus") return p.Editor().filterTypeMenus.at(i);
  // An unknown member name is a failure of the layout table itself.
  ADD_FAILURE() << "no member " << kept;
  return nullptr;
}

TEST(SynthPageLayout, EveryControlAsTheLayoutGivesIt) {
  const std::vector<Expected> layout = ReadLayout();
  const std::map<int, ArtworkRow> artwork = ReadArtwork();
  // The row count guards against an unopened or truncated layout file as well as missing or extra
  // controls.
  ASSERT_EQ(layout.size(), 425u);
  ThwonkVorrim plug;
  igraphics::IGraphics& g = *plug.Editor().graphics;
  // The controls background first, the title image last.
  size_t next = 1;
  for (const Expected& e : layout) {
    SCOPED_TRACE(e.section + " " + e.className + " at " + std::to_string(e.left) + "," +
                 std::to_string(e.top));
    // Stops the test before indexing past the page's control list when the page has fewer controls
    // than the layout.
    ASSERT_LT(next, plug.Editor().synthPageControls.size());
    const igraphics::IControl* c = g.GetControl(plug.Editor().synthPageControls[next++]);
    ASSERT_NE(c, nullptr);
    const std::string actual = ClassName(*c);
    // The note frequency text is listed as an ITextControl but is built as a NoteFrequencyDisplay,
    // so that one row expects the derived class name.
    EXPECT_EQ(actual, e.className == "ITextControl" && e.kept == "noteFrequencyText" ? "NoteFrequencyDisplay"
                                                                                     : e.className);
    EXPECT_EQ(c->ParamIdx(), e.param);
    EXPECT_EQ(c->GetRECT().left, e.left);
    EXPECT_EQ(c->GetRECT().top, e.top);
    const igraphics::BitmapHandle* image = nullptr;
    // Bitmap and file selector controls show their bitmap, while a fader shows its handle; other
    // classes leave image null.
    if (const auto* bitmap = dynamic_cast<const igraphics::IBitmapControl*>(c)) image = &bitmap->Bitmap();
    if (const auto* fader = dynamic_cast<const igraphics::IFaderControl*>(c)) image = &fader->Handle();
    if (const auto* file = dynamic_cast<const igraphics::IFileSelectorControl*>(c)) image = &file->Bitmap();
    if (e.image != 0) {
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->id, e.image);
      EXPECT_EQ(image->frames, e.frames);
      // An image control's size is one frame of its image, which every deliverable carries; the
      // fader's rectangle is its length by the handle's height.
      const auto art = artwork.find(e.image);
      ASSERT_NE(art, artwork.end());
      // The control's frame count and the artwork table's must agree, and the image must be among
      // the deliverables marked "both".
      EXPECT_EQ(art->second.frames, e.frames);
      EXPECT_EQ(art->second.deliverables, "both");
      if (e.className == "IFaderControl") {
        EXPECT_EQ(c->GetRECT().W(), e.width);
        EXPECT_EQ(art->second.height, e.height);
      } else {
        EXPECT_EQ(art->second.width, e.width);
        EXPECT_EQ(art->second.height, e.height);
      }
    } else {
      // A control without an image has its size given only by its rectangle.
      EXPECT_EQ(c->GetRECT().W(), e.width);
      EXPECT_EQ(c->GetRECT().H(), e.height);
    }
    // A builder's own tooltip, else the bound parameter's name.
    const std::string tooltip = !e.tooltip.empty() ? e.tooltip
                                : e.param >= 0     ? kParameterTable[static_cast<size_t>(e.param)].name
                                                   : "";
    EXPECT_EQ(c->GetTooltip(), tooltip);
    // "-" means no editor member is expected to point at this control.
    if (e.kept != "-") {
      EXPECT_EQ(KeptPointer(plug, e.kept), static_cast<const void*>(c)) << e.kept;
    }
    // The text is compared only for controls that no member keeps, so the row's text column is
    // checked there alone.
    if (!e.text.empty() && e.kept == "-") {
      EXPECT_EQ(dynamic_cast<const igraphics::ITextControl*>(c)->GetText(), e.text);
    }
    // No page but the synth page lists it.
    EXPECT_STREQ(plug.EditorPageOf(plug.Editor().synthPageControls[next - 1]), "synth");
  }
  // After the last layout row exactly one control, the title image, remains in the page list.
  ASSERT_EQ(next + 1, plug.Editor().synthPageControls.size());
}

}  // namespace

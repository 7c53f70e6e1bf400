// The editor model: the window and its frame, the section builders in paint order, and the marks
// that blocks and operations ask for.
#include "plugin/editor/SynthEditor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/record/ProgramKeys.h"
#include "engine/waveforms/UserDataFolder.h"
#include "platform/igraphics/IBitmapControl.h"

namespace {

// The editor's always-visible images: id, file name (the cache key), frames.
struct FrameImage {
  int id;
  const char* fileName;
  int frames;
};
// The full-window image goes in at the front of the control list, so it paints beneath everything
// else.
constexpr FrameImage kBackgroundImage{10010, "resources/img/quillfen/ThwonkVorrim_GUI_background_FREE.png",
                                      1};
constexpr FrameImage kControlsBackgroundImage{10011, "resources/img/quillfen/Controls_Background_FREE.png",
                                              1};
constexpr FrameImage kTitleImage{10001, "resources/img/quillfen/bass_kick_design_tool_FREE.png", 1};
constexpr FrameImage kX64Image{10020, "resources/img/quillfen/x64.png", 1};
constexpr int kControlsBackgroundTop = 18;
constexpr int kTitleLeft = 80;
constexpr int kTitleTop = 627;
constexpr int kX64Left = 70;
constexpr int kX64Top = 792;

// Loads the image under its id, file name and frame count; the file name also serves as the cache
// key.
igraphics::BitmapHandle LoadFrameImage(igraphics::IGraphics* graphics, const FrameImage& image) {
  return graphics->LoadBitmapResource(image.id, image.fileName, image.frames);
}

}  // namespace

std::string IntToString(const double& value) {
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  // Casting a double outside the int32 range, or NaN, to int32_t is undefined. So NaN becomes 0
  // and everything else is clamped first: -1e12 gives "+/-" followed by the int32 minimum, and 2.7
  // truncates to "+/-2".
  const double limited = std::isnan(value) ? 0.0 : std::clamp(value, kLow, kHigh);
  return "+/-" + std::to_string(static_cast<int32_t>(limited));
}

// sources is copied, but its members are references, so the editor reads the plug-in's live
// objects.
SynthEditor::SynthEditor(iplug::IPlugBase& plug, PluginOperations& operations, const EditorSources& sources)
    : plug(plug), operations(operations), sources(sources) {}

// Controls paint in the order they are added. The controls background goes first, then the tabs,
// the sections and strips, and the title last, so the title lies over the sections. The controls
// background is centred: an image 1180 wide would get x = (1220 - 1180) / 2 = 20. The background
// and the VST3 logo go into no page list.
igraphics::IGraphics* SynthEditor::Build(iplug::PluginApi api) {
  graphics = new igraphics::IGraphics(&plug, kWidth, kHeight, kFramesPerSecond);
  const igraphics::DrawBlend opaque(igraphics::DrawBlend::kBlendOpaque, 1.0f);
  const igraphics::DrawBlend alpha(igraphics::DrawBlend::kBlendNone, 1.0f);
  graphics->InsertControlAtFront(
      new igraphics::IBitmapControl(&plug, 0, 0, -1, LoadFrameImage(graphics, kBackgroundImage), opaque));
  const igraphics::BitmapHandle controlsBackground = LoadFrameImage(graphics, kControlsBackgroundImage);
  const igraphics::BitmapHandle title = LoadFrameImage(graphics, kTitleImage);
  synthPageControls.push_back(graphics->AddControl(
      new igraphics::IBitmapControl(&plug, (kWidth - controlsBackground.width) / 2, kControlsBackgroundTop,
                                    -1, controlsBackground, alpha)));
  BuildPageTabs();
  // The section builders read every default from the live record, which holds the first program.
  BuildPitchEnvelopeSection();
  for (int oscillator = 1; oscillator <= 3; ++oscillator) BuildOscillatorSection(oscillator);
  BuildVolumeEnvelopeSection();
  BuildFilterEnvelopeSection();
  BuildUnisonSection();
  BuildFmSection();
  BuildTransposeSection();
  BuildSubOscillatorSection();
  BuildPitchBendSection();
  BuildFilterFxSection();
  BuildModulationFxSection();
  BuildDistortionSection();
  BuildEqualizerSection();
  BuildTempoDelaySection();
  BuildOutputSection();
  BuildProgramStrip();
  BuildInfoStrip();
  synthPageControls.push_back(
      graphics->AddControl(new igraphics::IBitmapControl(&plug, kTitleLeft, kTitleTop, -1, title, alpha)));
  // Only the VST3 build gets this logo, and it is not added to synthPageControls.
  if (api == iplug::PluginApi::kVst3) {
    graphics->AddControl(new igraphics::IBitmapControl(&plug, kX64Left, kX64Top, -1,
                                                       LoadFrameImage(graphics, kX64Image), alpha));
  }
  // The about and scope pages are built after every synth-page control, so their controls come
  // later in the list and paint above it.
  BuildAboutPage(api);
  BuildScopePage();
  return graphics;
}

// The three page lists are searched in turn, synth first, and the first list holding the index
// wins. Controls in no list, such as the tabs and the background, give null.
const char* SynthEditor::PageOf(int controlIndex) const {
  const auto holds = [controlIndex](const std::vector<int32_t>& list) {
    return std::find(list.begin(), list.end(), controlIndex) != list.end();
  };
  if (holds(synthPageControls)) return "synth";
  if (holds(scopePageControls)) return "scope";
  if (holds(aboutPageControls)) return "about";
  return nullptr;
}

void SynthEditor::BuildPitchEnvelopeSection() { AddSectionControls(kPitchEnvelopeLayout); }

// Oscillators are numbered 1 to 3 and each repeats the oscillator table, shifted. For oscillator
// 3, further = 2, so the rows move down 2 * kOscillatorLayoutStep and their parameters shift by 2
// * kOscillatorParamStep. The differences adjust the rows that are not the same across
// oscillators.
void SynthEditor::BuildOscillatorSection(int oscillator) {
  const int further = oscillator - 1;
  SectionPlacement placement;
  placement.dy = further * kOscillatorLayoutStep;
  placement.paramShift = further * kOscillatorParamStep;
  placement.oscillator = oscillator;
  AddSectionControls(kOscillatorLayout, placement, kOscillatorDifferences);
}

void SynthEditor::BuildVolumeEnvelopeSection() { AddSectionControls(kVolumeEnvelopeLayout); }

void SynthEditor::BuildFilterEnvelopeSection() {
  // The volume envelope's table without the copy buttons and the shape column, with its own images.
  std::vector<ControlRow> rows;
  // number counts rows from 1 in the volume envelope's table. It is raised before the skip test,
  // so kFilterEnvelopeOmittedRows names positions in that table, not in rows.
  int number = 0;
  // Each row is taken by value, so replacing its image leaves the shared volume envelope table
  // unchanged.
  for (ControlRow row : kVolumeEnvelopeLayout) {
    ++number;
    if (std::find(kFilterEnvelopeOmittedRows.begin(), kFilterEnvelopeOmittedRows.end(), number) !=
        kFilterEnvelopeOmittedRows.end())
      continue;
    if (row.kind == ControlKind::kImage) row.image = kFilterEnvelopeDisplayImage;
    if (row.kind == ControlKind::kKnob) row.image = kFilterEnvelopeKnobImage;
    rows.push_back(row);
  }
  SectionPlacement placement;
  placement.dx = kFilterEnvelopeShift;
  placement.paramShift = kFilterEnvelopeParamShift;
  placement.envelope = 1;
  AddSectionControls(rows, placement);
}

void SynthEditor::BuildUnisonSection() { AddSectionControls(kUnisonLayout); }

void SynthEditor::BuildFmSection() { AddSectionControls(kFmLayout); }

void SynthEditor::BuildTransposeSection() { AddSectionControls(kTransposeLayout); }

void SynthEditor::BuildSubOscillatorSection() { AddSectionControls(kSubOscillatorLayout); }

void SynthEditor::BuildPitchBendSection() { AddSectionControls(kPitchBendLayout); }

void SynthEditor::BuildFilterFxSection() { AddSectionControls(kFilterFxLayout); }

void SynthEditor::BuildModulationFxSection() { AddSectionControls(kModulationFxLayout); }

void SynthEditor::BuildDistortionSection() { AddSectionControls(kDistortionLayout); }

void SynthEditor::BuildEqualizerSection() { AddSectionControls(kEqualizerLayout); }

void SynthEditor::BuildTempoDelaySection() { AddSectionControls(kTempoDelayLayout); }

void SynthEditor::BuildOutputSection() { AddSectionControls(kOutputLayout); }

void SynthEditor::BuildProgramStrip() { AddSectionControls(kProgramStripLayout); }

void SynthEditor::BuildInfoStrip() { AddSectionControls(kInfoStripLayout); }

// Nothing happens before the scope page has built the zoom text. A zoom of 150 gives "150 %".
void SynthEditor::ShowZoom(int32_t percent) {
  if (zoomText == nullptr) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d %%", static_cast<int>(percent));
  // The text is rewritten and marked only when it differs, so an unchanged zoom does not cause a
  // repaint.
  if (zoomText->GetText() != text) {
    zoomText->MarkChanged();
    zoomText->ReplaceText(text);
  }
}

bool SynthEditor::TakeCurveDrawing() {
  // exchange reads and clears the flag in one step, so a drawing is reported to only one caller.
  // CurveDrawingWaits only loads the flag and leaves it set.
  return curveEditor != nullptr && curveEditor->changed.exchange(false, std::memory_order_acq_rel);
}

bool SynthEditor::CurveDrawingWaits() const {
  return curveEditor != nullptr && curveEditor->changed.load(std::memory_order_acquire);
}

bool SynthEditor::PreviewWaits() const {
  // A non-zero previewNote is a note that the audio block has not yet taken.
  return playButton != nullptr && playButton->previewNote.load(std::memory_order_acquire) != 0;
}

void SynthEditor::MarkCurves() {
  if (curveEditor != nullptr) curveEditor->MarkChanged();
  if (signalPreview != nullptr) signalPreview->MarkChanged();
}

void SynthEditor::PushParameter(int index, double value) {
  if (graphics != nullptr) graphics->PushParameterToControls(index, value, true);
}

Quillfen::NoteFrequencyText* SynthEditor::NoteFrequencyHandOver() {
  // The address of the display's hand-over is returned, and null before the display exists.
  return noteFrequencyText != nullptr ? &noteFrequencyText->HandOver() : nullptr;
}

void SynthEditor::MarkHostInfo() {
  if (hostInfoText != nullptr) hostInfoText->MarkChanged();
}

void SynthEditor::MarkMaxLevel(bool pushed) {
  if (maxLevelText != nullptr) maxLevelText->MarkChanged(pushed);
}

void SynthEditor::MarkScope() {
  if (waveDrawer != nullptr) waveDrawer->MarkChanged(true);
}

void SynthEditor::MarkMeters() {
  // Null eyes are skipped, so marking before the scope page exists does nothing.
  for (IQfVuEyeDrawer* eye : meterEyes) {
    if (eye != nullptr) eye->MarkChanged(true);
  }
}

// Both pages are stored even when their controls do not exist yet. Any link controls already built
// get both addresses, and the product link text shows the fallback address.
void SynthEditor::SetWebPages(const WebPage& product, const WebPage& social) {
  productWebPage = product;
  socialWebPage = social;
  if (productLinkButton != nullptr) productLinkButton->SetAddresses(product.address, product.fallbackAddress);
  if (socialLinkButton != nullptr) socialLinkButton->SetAddresses(social.address, social.fallbackAddress);
  if (productLinkText != nullptr) productLinkText->SetText(product.fallbackAddress.c_str());
}

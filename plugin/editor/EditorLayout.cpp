// The synth page's controls: the section tables turned into controls, and the program and
// information strips.
#include <string>

#include "controls/IQfArrowActionButton.h"
#include "controls/IQfCaptionControl.h"
#include "controls/IQfCurve.h"
#include "controls/IQfCurve2.h"
#include "controls/IQfDistoPresetMenu.h"
#include "controls/IQfFileSelector.h"
#include "controls/IQfFilterUnitMenu.h"
#include "controls/IQfGlobalTransposeKnob.h"
#include "controls/IQfLfoSignalTypePresetMenu.h"
#include "controls/IQfModeSwitch.h"
#include "controls/IQfNoteModePresetMenu.h"
#include "controls/IQfPresetMenu.h"
#include "controls/IQfPresetSwitch.h"
#include "controls/IQfResetButton.h"
#include "controls/IQfRestoreCurveButton.h"
#include "controls/IQfRestorePresetButton.h"
#include "controls/IQfSyncButton.h"
#include "controls/IQfWaveformPresetMenu.h"
#include "engine/record/ProgramKeys.h"
#include "platform/igraphics/IFaderControl.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "plugin/ParameterTable.h"
#include "plugin/editor/SynthEditor.h"
#include "plugin/editor/TextStyles.h"

namespace {

// Each row's image file name is appended to this folder to form its resource path.
constexpr const char* kImageFolder = "resources/img/quillfen/";
// The menus that take typed text take up to this many characters.
constexpr int kMenuTextEntryLength = 253;
// What the host information line shows until the host prepares a stream.
constexpr double kFirstSampleRate = 44100.0;
constexpr double kFirstTempo = 120.0;
constexpr int kFirstBlockSize = 1024;

// The menus' background: none, the display image beneath shows.
const igraphics::ArgbColor kMenuBackgroundColor{0, 0, 0, 0};

// Turns a row's position and size into corners, so x = 10 and w = 100 span 10 to 110.
igraphics::PixelRect RectOf(const ControlRow& row) { return {row.x, row.y, row.x + row.w, row.y + row.h}; }

// The menus that take typed text take up to kMenuTextEntryLength characters.
igraphics::IControl* WithEntryLimit(igraphics::IControl* menu) {
  // Returns the same menu so a construction can be wrapped in place; menu must not be null.
  menu->SetTextEntryLength(kMenuTextEntryLength);
  return menu;
}

}  // namespace

// Builds one section's controls from its table in table order: each row is shifted for the
// placement, adjusted for its oscillator, built, recorded and added to the page.
void SynthEditor::AddSectionControls(SectionTable table, const SectionPlacement& placement,
                                     std::span<const OscillatorDifference> differences) {
  // Differences apply only to oscillators past the first: further 1 and 2 pick entries 0 and 1 of
  // each per-oscillator array.
  const int further = placement.oscillator - 1;  // oscillators below the first
  // Rows are counted from 1, before any row is skipped, to match OscillatorDifference::row.
  int number = 0;
  // Each row is a copy, so the shifts below leave the table as it was for the next placement.
  for (ControlRow row : table) {
    ++number;
    int yStep = placement.dy;
    for (const OscillatorDifference& d : differences) {
      if (d.row != number || further < 1) continue;
      const size_t k = static_cast<size_t>(further - 1);
      // An image with id 0, or a null text or tooltip, leaves the table's own value in place.
      if (d.image[k].id != 0) row.image = d.image[k];
      if (d.text[k] != nullptr) row.text = d.text[k];
      if (d.tooltip[k] != nullptr) row.tooltip = d.tooltip[k];
      // A difference's step replaces placement.dy and grows with the oscillator, so a step of 30
      // on the third oscillator moves the row down 60.
      if (d.yStep != 0) yStep = d.yStep * further;
    }
    row.x += placement.dx;
    row.y += yStep;
    // Negative numbers mean no parameter and are left unshifted.
    if (row.param >= 0) row.param += placement.paramShift;
    if (row.stepped >= 0) row.stepped += placement.paramShift;
    // Filled before the control is built, so curve drawings start with data.
    FillCurvePoints(row, placement);
    igraphics::IControl* control = MakeControl(row, placement);
    // Controls of classes this editor does not have yet are left out.
    if (control == nullptr) continue;
    if (row.tooltip != nullptr) control->SetTooltip(row.tooltip);
    // Recorded in the editor's fields before it is added, so later redraws can reach the control.
    KeepControl(row, placement, control);
    // A text row's parameter is the one whose value it shows.
    if (row.kind == ControlKind::kText && row.param >= 0)
      valueTexts.push_back({static_cast<igraphics::ITextControl*>(control), row.param});
    // The page keeps what AddControl returns.
    synthPageControls.push_back(graphics->AddControl(control));
  }
}

void SynthEditor::FillCurvePoints(const ControlRow& row, const SectionPlacement& placement) {
  // Envelope curves start at amount 1.0, and later redraws scale them by the live amounts. The
  // curve editor renders both previews with the distortion last, which leaves any drawings already
  // kept in mode 0.
  switch (row.keep) {
    case Keep::kPitchEnvelopeCurve:
      sources.notePool.pitchEnvelope.FillDisplay(pitchEnvelopePoints.data());
      break;
    case Keep::kEnvelopeCurve:
      if (placement.envelope == 0) {
        volumeEnvelopeDisplay.FillDisplay(volumeEnvelopePoints.data(), 1.0);
      } else {
        filterEnvelopeDisplay.FillDisplay(filterEnvelopePoints.data(), 1.0);
      }
      break;
    case Keep::kCurveEditor:
      RenderShaperPreview();
      RenderDistortionPreview();
      break;
    default:
      break;
  }
}

igraphics::IControl* SynthEditor::MakeControl(const ControlRow& row, const SectionPlacement& placement) {
  using K = ControlKind;
  // A bitmap is loaded only for rows that name an image; otherwise image stays
  // default-constructed.
  igraphics::BitmapHandle image;
  if (row.image.id != 0) {
    const std::string file = std::string(kImageFolder) + row.image.file;
    image = graphics->LoadBitmapResource(row.image.id, file.c_str(), row.image.frames);
  }
  // Text styles can differ from one oscillator to the next.
  const igraphics::TextStyle& style = TextStyleOf(row.style, placement.oscillator);
  const char* text = row.text != nullptr ? row.text : "";
  // Oscillators past the first shift their menu numbers and pick their own waveform array below.
  const int further = placement.oscillator - 1;
  switch (row.kind) {
    case K::kImage:
      return new igraphics::IBitmapControl(&plug, row.x, row.y, image);
    case K::kSwitch:
      return new igraphics::ISwitchControl(&plug, row.x, row.y, row.param, image);
    case K::kKnob:
      return new igraphics::IKnobMultiControl(&plug, row.x, row.y, row.param, image);
    case K::kTransposeKnob:
      return new IQfGlobalTransposeKnob(&plug, row.x, row.y, row.param, image);
    case K::kFader:
      return new igraphics::IFaderControl(&plug, row.x, row.y, row.w, row.param, image);
    case K::kText:
      // Two text rows are built differently: the note frequency display, and the pitch-bend text,
      // which starts from the note pool's range instead of the row's text.
      if (row.keep == Keep::kNoteFrequencyText)
        return new NoteFrequencyDisplay(&plug, RectOf(row), style, text);
      if (row.keep == Keep::kPitchBendRangeText) {
        return new igraphics::ITextControl(&plug, RectOf(row), style,
                                           IntToString(sources.notePool.pitchBendRange).c_str());
      }
      return new igraphics::ITextControl(&plug, RectOf(row), style, text);
    case K::kCaption:
      return new igraphics::ICaptionControl(&plug, RectOf(row), row.param, style, true);
    // Value captions take the row's mode, scale and offset along with the parameter's choice
    // names, so row.param must index kParameterTable.
    case K::kValueCaption:
      return new IQfCaptionControl(&plug, RectOf(row), row.param, style, row.mode, row.scale, row.offset,
                                   text, kParameterTable[static_cast<size_t>(row.param)].choiceNames);
    case K::kModeSwitch:
      // The mode switch is tied directly to the live key of its stepped parameter.
      return new IQfModeSwitch(&plug, row.x, row.y, image, row.stepped, row.states,
                               Quillfen::KeyFieldOf(sources.liveParameters, row.stepped), row.wraps,
                               row.direction);
    case K::kArrowButton:
      return new IQfArrowActionButton(&plug, &operations, row.x, row.y, image, row.direction);
    case K::kSyncButton:
      return new IQfSyncButton(&plug, &operations, row.x, row.y, image, row.direction);
    case K::kRestoreCurveButton:
      return new IQfRestoreCurveButton(&plug, &operations, row.x, row.y, image);
    case K::kPresetSwitch:
      return new IQfPresetSwitch(&plug, row.x, row.y, image, row.direction);
    case K::kRestorePresetButton:
      return new IQfRestorePresetButton(&plug, row.x, row.y, image);
    case K::kFileSelector: {
      // The selector is one frame high: the height is divided by the frame count, so 3 frames in
      // 60 pixels give 20.
      const igraphics::PixelRect rect{row.x, row.y, row.x + image.width, row.y + image.height / image.frames};
      return new IQfFileSelector(&plug, &operations, rect, image, row.direction);
    }
    case K::kPlayButton:
      return new IQfPlayButton(&plug, row.x, row.y, image);
    case K::kHostInfoText: {
      auto* info = new IQfHostInfoText(&plug, RectOf(row), style);
      // Shows these values until the host reports its own.
      info->UpdateText(kFirstSampleRate, kFirstTempo, kFirstBlockSize);
      return info;
    }
    case K::kMaxLevelText:
      return new IQfMaxLevelText(&plug, &operations, RectOf(row), style, text);
    case K::kResetButton:
      return new IQfResetButton(&plug, &operations, row.x, row.y, image);
    case K::kCurve: {
      // Pitch rows draw the pitch envelope and waveform rows their oscillator's array, kept in
      // range by modulo 3; any other curve draws the placement's envelope.
      const double* points = row.keep == Keep::kPitchEnvelopeCurve ? pitchEnvelopePoints.data()
                             : row.keep == Keep::kOscWaveformCurve
                                 ? oscWaveformPoints[static_cast<size_t>(further) % 3].data()
                             : placement.envelope == 0 ? volumeEnvelopePoints.data()
                                                       : filterEnvelopePoints.data();
      auto* curve = new IQfCurve(&plug, RectOf(row), points, row.w);
      curve->amplitude = row.scale;
      curve->centre = row.offset;
      return curve;
    }
    case K::kCurve2: {
      // The curve editor row draws the curve previews and any other row the signal previews. Each
      // gets both the distortion and the shaper arrays, and its display mode picks which pair it
      // shows.
      const bool drawn = row.keep == Keep::kCurveEditor;
      return new IQfCurve2(&plug, &operations, RectOf(row),
                           drawn ? distortionCurvePreview.data() : distortionSignalPreview.data(),
                           drawn ? shaperCurvePreview.data() : shaperSignalPreview.data(), row.w);
    }
    case K::kFilterMenu:
      // There are two filter menus per oscillator, so menu 1 on the third oscillator becomes 5;
      // waveform and LFO menus step by one per oscillator.
      return new IQfFilterUnitMenu(&plug, &operations, row.menuIndex + 2 * further, RectOf(row), style,
                                   kMenuBackgroundColor);
    case K::kWaveformMenu:
      return new IQfWaveformPresetMenu(&plug, &operations, row.menuIndex + further, RectOf(row), style,
                                       kMenuBackgroundColor);
    case K::kLfoMenu:
      return new IQfLfoSignalTypePresetMenu(&plug, &operations, row.menuIndex + further, RectOf(row), style,
                                            kMenuBackgroundColor);
    case K::kDistortionMenu:
      // Only the three menus that take typed text get the entry limit.
      return WithEntryLimit(
          new IQfDistoPresetMenu(&plug, &operations, RectOf(row), style, kMenuBackgroundColor));
    case K::kNoteModeMenu:
      return WithEntryLimit(
          new IQfNoteModePresetMenu(&plug, &operations, RectOf(row), style, kMenuBackgroundColor));
    case K::kPresetMenu:
      return WithEntryLimit(new IQfPresetMenu(&plug, &operations, RectOf(row), style, kMenuBackgroundColor));
  }
  // Reached by kinds without a case; AddSectionControls then skips the row.
  return nullptr;
}

// Records the built control in the editor field named by its row's keep, where UpdateSynthDisplays
// and UpdateEffectDisplays reach it; kNone records nothing.
void SynthEditor::KeepControl(const ControlRow& row, const SectionPlacement& placement,
                              igraphics::IControl* control) {
  // The cast needs each text keep to come from a row whose kind builds a text control.
  const auto text = [control] { return static_cast<igraphics::ITextControl*>(control); };
  // Oscillator and slot numbers are reduced modulo each array's size (3, 2, 5 or 3), so every
  // store stays inside its array.
  const size_t n = static_cast<size_t>(placement.oscillator - 1) % 3;
  const size_t slot = static_cast<size_t>(row.slot);
  const bool volume = placement.envelope == 0;
  switch (row.keep) {
    case Keep::kPitchEnvelopeCurve:
      pitchEnvelopeCurve = control;
      break;
    case Keep::kWaveformNumberText:
      waveformNumberTexts[n] = text();
      break;
    case Keep::kOscWaveformCurve:
      oscWaveformCurves[n] = control;
      break;
    case Keep::kOscFilterBalanceText:
      filterBalanceTexts[n] = text();
      break;
    case Keep::kOscFilterMenu:
      oscFilterMenus[2 * n + slot % 2] = control;
      break;
    case Keep::kLfoRateKnob:
      lfoRateKnobs[n] = control;
      break;
    case Keep::kEnvelopeCurve:
      (volume ? volumeEnvelopeCurve : filterEnvelopeCurve) = control;
      break;
    case Keep::kEnvelopeText:
      (volume ? volumeEnvelopeTexts : filterEnvelopeTexts)[slot % 5] = text();
      break;
    case Keep::kUnisonVoicesText:
      unisonVoicesText = text();
      break;
    case Keep::kNoteFrequencyText:
      noteFrequencyText = static_cast<NoteFrequencyDisplay*>(control);
      break;
    case Keep::kPitchBendRangeText:
      pitchBendRangeText = text();
      break;
    case Keep::kFilterCutoffText:
      filterCutoffText = text();
      break;
    case Keep::kFilterTransitionText:
      filterTransitionText = text();
      break;
    case Keep::kFilterBalanceText:
      filterBalanceText = text();
      break;
    case Keep::kFilterTypeMenu:
      filterTypeMenus[slot % 2] = control;
      break;
    case Keep::kRingWaveformText:
      ringWaveformText = text();
      break;
    case Keep::kPhaserRateKnob:
      phaserRateKnob = control;
      break;
    case Keep::kCurveEditor:
      // The curve editor row must come before the signal preview row, or the companion link below
      // is never made.
      curveEditor = static_cast<IQfCurve2*>(control);
      break;
    case Keep::kSignalPreview:
      signalPreview = static_cast<IQfCurve2*>(control);
      // Repainted with the curve editor, whose drawing it previews.
      if (curveEditor != nullptr) curveEditor->companion = signalPreview;
      break;
    case Keep::kCurveInterpolationText:
      curveInterpolationText = text();
      break;
    case Keep::kBitCrashText:
      bitCrashText = text();
      break;
    case Keep::kSampleRateText:
      sampleRateText = text();
      break;
    case Keep::kGateText:
      gateText = text();
      break;
    case Keep::kShaperWaveformText:
      shaperWaveformText = text();
      break;
    case Keep::kShaperModeText:
      shaperModeText = text();
      break;
    case Keep::kEqBandText:
      eqBandTexts[slot % 3] = text();
      break;
    case Keep::kDumpExpandText:
      dumpExpandText = text();
      break;
    case Keep::kLimiterLevelKnob:
      limiterLevelKnob = control;
      break;
    case Keep::kPlayButton:
      playButton = static_cast<IQfPlayButton*>(control);
      break;
    case Keep::kHostInfoText:
      hostInfoText = static_cast<IQfHostInfoText*>(control);
      break;
    case Keep::kMaxLevelText:
      maxLevelText = static_cast<IQfMaxLevelText*>(control);
      break;
    case Keep::kNone:
      break;
  }
}

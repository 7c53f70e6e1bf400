#pragma once

#include <cstdint>
#include <span>

// The synth page's controls as data: one table per section, read by the section builders in
// creation order (which is the editor's paint order). The builders turn each row into its control,
// add it to the editor and keep the pointers that the display steps address later.

// What a row creates.
enum class ControlKind : uint8_t {
  kImage,                // IBitmapControl, not bound
  kSwitch,               // ISwitchControl bound to param
  kKnob,                 // IKnobMultiControl bound to param
  kFader,                // IFaderControl bound to param; w is its length, the handle gives the height
  kText,                 // ITextControl with text
  kCaption,              // ICaptionControl of param, the unit label after the value
  kValueCaption,         // IQfCaptionControl of param: mode, scale, offset, unit (text)
  kModeSwitch,           // IQfModeSwitch stepping `stepped` through `states`
  kArrowButton,          // IQfArrowActionButton, direction
  kSyncButton,           // IQfSyncButton, direction holds the target
  kRestoreCurveButton,   // IQfRestoreCurveButton
  kTransposeKnob,        // IQfGlobalTransposeKnob bound to param
  kPresetSwitch,         // IQfPresetSwitch, direction
  kRestorePresetButton,  // IQfRestorePresetButton
  kFileSelector,         // IQfFileSelector, direction holds the dialog's action
  kPlayButton,           // IQfPlayButton
  kHostInfoText,         // IQfHostInfoText
  kMaxLevelText,         // IQfMaxLevelText with text
  kResetButton,          // IQfResetButton
  kFilterMenu,           // IQfFilterUnitMenu, menu index
  kWaveformMenu,         // IQfWaveformPresetMenu, menu index
  kLfoMenu,              // IQfLfoSignalTypePresetMenu, menu index
  kDistortionMenu,       // IQfDistoPresetMenu
  kNoteModeMenu,         // IQfNoteModePresetMenu
  kPresetMenu,           // IQfPresetMenu
  kCurve,                // IQfCurve: w points, amplitude in scale, centre line in offset
  kCurve2,               // IQfCurve2: w points over two preview arrays
};

// The editor's text styles by name (plugin/editor/TextStyles.h); the oscillator styles take the
// section's oscillator.
enum class StyleRef : uint8_t {
  kNone,
  kCaption,
  kLabel,
  kLeft,
  kRight,
  kMenu,
  kOscNumber,
  kOscText,
  kInfo0,
  kInfo1,
  kScope,
};

// The editor member that keeps a pointer to the control (arrays take the row's slot, and the
// oscillator and envelope arrays also the section's oscillator or envelope).
enum class Keep : uint8_t {
  kNone,
  kPitchEnvelopeCurve,
  kWaveformNumberText,
  kOscWaveformCurve,
  kOscFilterBalanceText,
  kOscFilterMenu,
  kLfoRateKnob,
  kEnvelopeCurve,
  kEnvelopeText,
  kUnisonVoicesText,
  kNoteFrequencyText,
  kPitchBendRangeText,
  kFilterCutoffText,
  kFilterTransitionText,
  kFilterBalanceText,
  kFilterTypeMenu,
  kRingWaveformText,
  kPhaserRateKnob,
  kCurveEditor,
  kSignalPreview,
  kCurveInterpolationText,
  kBitCrashText,
  kSampleRateText,
  kGateText,
  kShaperWaveformText,
  kShaperModeText,
  kEqBandText,
  kDumpExpandText,
  kLimiterLevelKnob,
  kPlayButton,
  kHostInfoText,
  kMaxLevelText,
};

// An editor image: resource id, file name under "resources/img/quillfen/" and frame count.
struct LayoutImage {
  int id = 0;
  const char* file = nullptr;
  int frames = 1;
};

// One control. Rectangles are left, top, width and height; an image control passes only left and
// top and takes one frame of its image as its size (w and h stay 0).
struct ControlRow {
  ControlKind kind = ControlKind::kImage;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int param = -1;  // bound, stepped through or, for a text, shown
  LayoutImage image{};
  const char* text = nullptr;  // static text, a value caption's unit
  StyleRef style = StyleRef::kNone;
  int mode = 0;  // value caption display mode
  double scale = 1.0;
  double offset = 0.0;
  int stepped = -1;  // the parameter a mode switch steps
  int states = 0;
  bool wraps = false;
  int direction = 0;  // mode switch, arrow, preset switch, sync target, file action
  int menuIndex = 0;
  Keep keep = Keep::kNone;
  int slot = 0;  // entry of the kept array
  const char* tooltip = nullptr;

  constexpr ControlRow Kept(Keep member, int entry = 0) const {
    ControlRow row = *this;
    row.keep = member;
    row.slot = entry;
    return row;
  }
  // A text that shows parameter p's value through the parameter's value text.
  constexpr ControlRow Showing(int p) const {
    ControlRow row = *this;
    row.param = p;
    return row;
  }
  constexpr ControlRow Saying(const char* t) const {
    ControlRow row = *this;
    row.text = t;
    return row;
  }
  constexpr ControlRow Tip(const char* t) const {
    ControlRow row = *this;
    row.tooltip = t;
    return row;
  }
};

// Row makers, so each table reads as the layout does.
namespace layout {

// Images that several sections use.
inline constexpr LayoutImage kOnOffSwitch{10017, "switches/QF_on_off_20px.png", 2};
inline constexpr LayoutImage kModeButton{5003, "switches/mode_on_off_48px_40px.png", 2};
inline constexpr LayoutImage kFilterTypeDisplay{2006, "displays/filter_type_display.png", 1};
inline constexpr LayoutImage kPreviousButton{5009, "switches/Prev_left_20px.png", 2};
inline constexpr LayoutImage kNextButton{5005, "switches/Next_right_20px.png", 2};
inline constexpr LayoutImage kRestoreButton{1029, "buttons/restore_on_off_48x40.png", 2};
inline constexpr LayoutImage kNameDisplay{2003, "displays/disto_name_display_135x20.png", 1};
// Stepping directions of the mode, preset and program switches.
inline constexpr int kBackward = 0;
inline constexpr int kForward = 1;

constexpr ControlRow Image(int x, int y, LayoutImage image) {
  ControlRow r;
  r.kind = ControlKind::kImage;
  r.x = x;
  r.y = y;
  r.image = image;
  return r;
}
constexpr ControlRow Bound(ControlKind kind, int x, int y, int param, LayoutImage image) {
  ControlRow r = Image(x, y, image);
  r.kind = kind;
  r.param = param;
  return r;
}
constexpr ControlRow Switch(int x, int y, int param, LayoutImage image) {
  return Bound(ControlKind::kSwitch, x, y, param, image);
}
constexpr ControlRow Knob(int x, int y, int param, LayoutImage image) {
  return Bound(ControlKind::kKnob, x, y, param, image);
}
constexpr ControlRow Fader(int x, int y, int length, int param, LayoutImage handle) {
  ControlRow r = Bound(ControlKind::kFader, x, y, param, handle);
  r.w = length;
  return r;
}
constexpr ControlRow Boxed(ControlKind kind, int x, int y, int w, int h, StyleRef style) {
  ControlRow r;
  r.kind = kind;
  r.x = x;
  r.y = y;
  r.w = w;
  r.h = h;
  r.style = style;
  return r;
}
constexpr ControlRow Text(int x, int y, int w, int h, const char* text, StyleRef style = StyleRef::kCaption) {
  ControlRow r = Boxed(ControlKind::kText, x, y, w, h, style);
  r.text = text;
  return r;
}
constexpr ControlRow Caption(int x, int y, int param) {
  ControlRow r = Boxed(ControlKind::kCaption, x, y, 60, 16, StyleRef::kCaption);
  r.param = param;
  return r;
}
constexpr ControlRow ValueCaption(int x, int y, int param, int mode, double scale = 1.0,
                                  const char* unit = nullptr) {
  ControlRow r = Boxed(ControlKind::kValueCaption, x, y, 60, 16, StyleRef::kCaption);
  r.param = param;
  r.mode = mode;
  r.scale = scale;
  r.text = unit;
  return r;
}
constexpr ControlRow ModeSwitch(int x, int y, LayoutImage image, int stepped, int states, bool wraps,
                                int direction) {
  ControlRow r = Image(x, y, image);
  r.kind = ControlKind::kModeSwitch;
  r.stepped = stepped;
  r.states = states;
  r.wraps = wraps;
  r.direction = direction;
  return r;
}
constexpr ControlRow Action(ControlKind kind, int x, int y, LayoutImage image, int direction = 0) {
  ControlRow r = Image(x, y, image);
  r.kind = kind;
  r.direction = direction;
  return r;
}
constexpr ControlRow Menu(ControlKind kind, int x, int y, int w, int h, int menuIndex, StyleRef style) {
  ControlRow r = Boxed(kind, x, y, w, h, style);
  r.menuIndex = menuIndex;
  return r;
}
constexpr ControlRow Curve(ControlKind kind, int x, int y, int w, int h, double amplitude = 0.0,
                           double centre = 0.0) {
  ControlRow r = Boxed(kind, x, y, w, h, StyleRef::kNone);
  r.scale = amplitude;
  r.offset = centre;
  return r;
}

}  // namespace layout

// One section's table.
using SectionTable = std::span<const ControlRow>;

// An oscillator's differences from oscillator 1: row (1-based creation order) and what oscillators
// 2 and 3 use instead. Unset entries keep oscillator 1's value.
struct OscillatorDifference {
  int row;
  LayoutImage image[2];
  const char* text[2];
  const char* tooltip[2];
  int yStep;  // how much lower per further oscillator; 0 for the section's step
};

// Where a section's table lands: moved by dx, dy, its bound and stepped parameters shifted by
// paramShift, the oscillator (1..3) or envelope (0 volume, 1 filter) that selects kept entries and
// oscillator styles.
struct SectionPlacement {
  int dx = 0;
  int dy = 0;
  int paramShift = 0;
  int oscillator = 1;
  int envelope = 0;
};

// The section tables, in the builders' order.
extern const SectionTable kPitchEnvelopeLayout;
extern const SectionTable kOscillatorLayout;  // oscillator 1
extern const std::span<const OscillatorDifference> kOscillatorDifferences;
inline constexpr int kOscillatorLayoutStep = 145;  // oscillators 2 and 3 lie this much lower each
inline constexpr int kOscillatorParamStep = 21;
extern const SectionTable kVolumeEnvelopeLayout;
// The filter envelope is the volume envelope moved right, without the copy buttons and the shape
// column (rows listed here), its images and parameters its own.
inline constexpr int kFilterEnvelopeShift = 315;
inline constexpr int kFilterEnvelopeParamShift = 7;
extern const std::span<const int> kFilterEnvelopeOmittedRows;
extern const LayoutImage kFilterEnvelopeDisplayImage;
extern const LayoutImage kFilterEnvelopeKnobImage;
extern const SectionTable kUnisonLayout;
extern const SectionTable kFmLayout;
extern const SectionTable kTransposeLayout;
extern const SectionTable kSubOscillatorLayout;
extern const SectionTable kPitchBendLayout;
extern const SectionTable kFilterFxLayout;
extern const SectionTable kModulationFxLayout;
extern const SectionTable kDistortionLayout;
extern const SectionTable kEqualizerLayout;
extern const SectionTable kTempoDelayLayout;
extern const SectionTable kOutputLayout;
extern const SectionTable kProgramStripLayout;
extern const SectionTable kInfoStripLayout;

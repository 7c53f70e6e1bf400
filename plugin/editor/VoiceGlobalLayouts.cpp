// The voice-global sections along the bottom (unison, FM, transpose, sub-oscillator, pitch bend)
// and the equalizer, tempo delay and output sections.
#include "engine/record/ProgramKeys.h"
#include "plugin/editor/SectionLayout.h"

namespace {

using namespace layout;
using K = ControlKind;
using S = StyleRef;

// Each 60-wide text is centred on its 40 px knob: 735 + 30 = 765 = 745 + 20. The voices knob's
// image has only 2 frames. The text under it is kept with Keep::kUnisonVoicesText and shows
// kParamUnisonVoices instead of a plain caption.
constexpr ControlRow kUnisonRows[] = {
    Text(735, 579, 60, 16, "Unison\nVoices"),
    Text(735, 649, 60, 16, "voices").Kept(Keep::kUnisonVoicesText).Showing(kParamUnisonVoices),
    Text(785, 579, 60, 16, "Unison\nDetune"),
    Caption(785, 649, kParamUnisonDetune),
    Knob(745, 609, kParamUnisonVoices, {3049, "knobs/QF_Unison_Knob_2_states_40px.png", 2}),
    Knob(795, 609, kParamUnisonDetune, {3051, "knobs/QF_Unison_Knob_40px.png", 128}),
};

// Uses the unison layout one 50 px column further left: text at 685, 40 px knob at 695.
constexpr ControlRow kFmRows[] = {
    Text(685, 579, 60, 16, "FM\ncarrier"),
    Caption(685, 649, kParamFmAmount),
    Knob(695, 609, kParamFmAmount, {3020, "knobs/QF_Fm_Modulation_Knob_40px.png", 128}),
};

// The note-mode menu sits 3 px inside the kNameDisplay image (501,726 to 504,729). The 50 px
// transpose knob is a Bound control of kind kTransposeKnob rather than a plain Knob. The 90-wide
// texts centre on it: 523 + 45 = 568 = 543 + 25.
constexpr ControlRow kTransposeRows[] = {
    Image(501, 726, kNameDisplay),
    Menu(K::kNoteModeMenu, 504, 729, 135, 16, 0, S::kLabel).Tip("Note/Kick Mode Selection"),
    Text(523, 627, 90, 16, "Global Transpose"),
    Text(523, 694, 90, 16, "Note Base Freq."),
    Bound(K::kTransposeKnob, 543, 644, kParamGlobalTranspose,
          {3022, "knobs/QF_Global_Tune_Knob_50px.png", 128}),
    Text(523, 709, 90, 16, "0.0 Hz (-)").Kept(Keep::kNoteFrequencyText),
};

// The click and sub-osc texts centre on 35 px knobs (170 + 30 = 200, about 182 + 17.5). The three
// 48x40 target switches step 55 px apart at 287, 342 and 397, and the left-aligned label starts at
// 347.
constexpr ControlRow kSubOscillatorRows[] = {
    Text(170, 684, 60, 16, "Click"),
    Caption(170, 733, kParamBassLayerClick),
    Knob(182, 698, kParamBassLayerClick, {3003, "knobs/QF_Click_Knob_35px.png", 128}),
    Text(220, 684, 60, 16, "Sub-Osc"),
    ValueCaption(220, 733, kParamBassLayerAmount, 0),
    Knob(232, 698, kParamBassLayerAmount, {3002, "knobs/QF_Bass-Layer_Knob_35px.png", 128}),
    Switch(397, 725, kParamBassLayerToFm, {1008, "buttons/fm_button_48x40.png", 2}),
    Switch(342, 725, kParamBassLayerToFilter, {1004, "buttons/filter_button_48x40.png", 2}),
    Switch(287, 725, kParamBassLayerSolo, {1031, "buttons/solo_button_48x40.png", 2}),
    Text(347, 711, 120, 16, "Sub-Osc Target:", S::kLeft),
};

// The range text's first text comes from the plug-in's bend range (no static text).
constexpr ControlRow kPitchBendRows[] = {
    Knob(110, 700, kParamPitchBendRange, {3044, "knobs/QF_Pitch_Bend_Range_Knob_7_states_35px.png", 7}),
    Text(82, 683, 92, 16, "Pitch-Bend Range"),
    Text(98, 735, 60, 16, nullptr).Kept(Keep::kPitchBendRangeText).Showing(kParamPitchBendRange),
};

// Four 35 px knob columns, each text 13 px left of its knob (924 - 13 = 911), so a 60-wide text
// centres on it. The three band texts share Keep::kEqBandText and are told apart by the index 0,
// 1, 2 in bass, mid, high order.
constexpr ControlRow kEqualizerRows[] = {
    Image(908, 643, {2005, "displays/eq_frequency_display.png", 1}),
    Knob(924, 608, kParamBassAmount, {3014, "knobs/QF_EQ_Low_Knob_35px.png", 128}),
    Text(911, 594, 60, 16, "Bass"),
    Text(911, 647, 60, 16, "0.0 dB").Kept(Keep::kEqBandText, 0).Showing(kParamBassAmount),
    Knob(974, 608, kParamMidAmount, {3016, "knobs/QF_EQ_Mid_Knob_35px.png", 128}),
    Text(961, 594, 60, 16, "Mid"),
    Text(961, 647, 60, 16, "0.0 dB").Kept(Keep::kEqBandText, 1).Showing(kParamMidAmount),
    Knob(1024, 608, kParamHighAmount, {3012, "knobs/QF_EQ_High_Knob_35px.png", 128}),
    Text(1011, 594, 60, 16, "High"),
    Text(1011, 647, 60, 16, "0.0 dB").Kept(Keep::kEqBandText, 2).Showing(kParamHighAmount),
    Knob(1081, 608, kParamDumpExpand, {3007, "knobs/QF_DumpExp_Knob_35px.png", 128}),
    Text(1069, 594, 60, 16, "LP/HP"),
    Text(1069, 647, 60, 16, "freq.").Kept(Keep::kDumpExpandText).Showing(kParamDumpExpand),
};

// One image, id 3048, serves all four tempo-delay knobs.
constexpr LayoutImage kDelayKnob{3048, "knobs/QF_TempoDelay_Knob_35px.png", 128};

// Four columns 50 px apart (636, 686, 736, 786). Each column holds a two-line title, a knob 13 px
// right of the text and a value caption.
constexpr ControlRow kTempoDelayRows[] = {
    Text(636, 670, 60, 16, "Tempo"),
    Text(636, 684, 60, 16, "Delay"),
    Knob(649, 698, kParamTempoDelayAmount, kDelayKnob),
    ValueCaption(636, 733, kParamTempoDelayAmount, 0),
    Text(686, 670, 60, 16, "Delay"),
    Text(686, 684, 60, 16, "Feedb."),
    Knob(699, 698, kParamTempoDelayFeedback, kDelayKnob),
    ValueCaption(686, 733, kParamTempoDelayFeedback, 0),
    Text(736, 670, 60, 16, "Delay"),
    Text(736, 684, 60, 16, "Dump"),
    Knob(749, 698, kParamTempoDelayDump, kDelayKnob),
    ValueCaption(736, 733, kParamTempoDelayDump, 1),
    Text(786, 670, 60, 16, "Delay"),
    Text(786, 684, 60, 16, "Spread"),
    Knob(799, 698, kParamTempoDelaySpread, kDelayKnob),
    ValueCaption(786, 733, kParamTempoDelaySpread, 4),
};

// The 35 px knobs step 50 px from 874 to 1024. Only the limiter knob is kept, with
// Keep::kLimiterLevelKnob, and its mode switch sits below it at 1018,748. The 50 px volume knob
// centres the same way: 1069 + 30 = 1099 = 1074 + 25.
constexpr ControlRow kOutputRows[] = {
    Switch(1058, 546, kParamBypassFX, {1002, "buttons/bypass_fx_button_84x60.png", 2}),
    Knob(874, 698, kParamPan, {3043, "knobs/QF_Pan_Knob_35px.png", 128}),
    Text(861, 684, 60, 16, "Pan"),
    ValueCaption(861, 733, kParamPan, 4),
    Knob(924, 698, kParamSaturation, {3046, "knobs/QF_Saturation_Knob_35px.png", 128}),
    Text(911, 684, 60, 16, "Sat"),
    ValueCaption(911, 733, kParamSaturation, 1),
    Knob(974, 698, kParamDryWet, {3006, "knobs/QF_Dry_Wet_Knob_35px.png", 128}),
    Text(961, 684, 60, 16, "Dry/Wet"),
    ValueCaption(961, 733, kParamDryWet, 1),
    Knob(1024, 698, kParamLimiterLevel, {3026, "knobs/QF_Limiter_Knob_35px.png", 128})
        .Kept(Keep::kLimiterLevelKnob),
    Text(1011, 668, 60, 16, "Limiter"),
    Text(1011, 684, 60, 16, "Threshold"),
    ValueCaption(1011, 733, kParamLimiterLevel, 0),
    Switch(1018, 748, kParamLimiterMode, {1018, "buttons/limiter_mode_button.png", 2}),
    Knob(1074, 683, kParamVolume, {3052, "knobs/QF_Volume_Knob_50px.png", 128}),
    Text(1069, 666, 60, 16, "Volume"),
    ValueCaption(1069, 733, kParamVolume, 0),
};

}  // namespace

// Each table refers to one row array above. The arrays live in the anonymous namespace, so these
// eight tables are the only way other files reach the rows.
const SectionTable kUnisonLayout{kUnisonRows};
const SectionTable kFmLayout{kFmRows};
const SectionTable kTransposeLayout{kTransposeRows};
const SectionTable kSubOscillatorLayout{kSubOscillatorRows};
const SectionTable kPitchBendLayout{kPitchBendRows};
const SectionTable kEqualizerLayout{kEqualizerRows};
const SectionTable kTempoDelayLayout{kTempoDelayRows};
const SectionTable kOutputLayout{kOutputRows};

// The effect sections: filter FX, modulation FX and the distortion section with its curve editor.
#include "engine/record/ProgramKeys.h"
#include "plugin/editor/SectionLayout.h"

namespace {

using namespace layout;
using K = ControlKind;
using S = StyleRef;

// The filter FX rows in creation order are: labels, knobs, the on/off switch, and the balance
// fader at the same spot as its background. Then come two wrapping mode switches stepping
// kParamFilterMode1 (4 states) and kParamFilterMode2 (6 states), the value texts, and the two
// filter-type menus. Each menu is created after its display image at the same x, 4 pixels lower,
// and keeps kFilterTypeMenu slot 0 or 1 with menu index 6 or 7. The cutoff and resonance knobs
// reuse ids 3034 and 3039, which oscillator 1 also uses.
constexpr ControlRow kFilterFxRows[] = {
    Text(650, 228, 60, 16, "In-Drive"),
    Text(710, 220, 60, 16, "Cutoff"),
    Text(765, 220, 60, 16, "Reso/BW"),
    Text(825, 228, 60, 16, "Transition"),
    Knob(665, 243, kParamFilterInputDrive, {3018, "knobs/QF_Filter_InputDrive_Knob_30px.png", 128}),
    Knob(720, 233, kParamFilterCutoff, {3034, "knobs/QF_Filter_Knob_40px.png", 128}),
    Knob(775, 233, kParamFilterResonance, {3039, "knobs/QF_Resonance_Knob_40px.png", 128}),
    Knob(840, 243, kParamFilterTransition, {3019, "knobs/QF_Filter_Transition_Knob_30px.png", 3}),
    Switch(652, 201, kParamFilterOnOff, kOnOffSwitch),
    Image(715, 292, {4000, "slider_background_104px_14px.png", 1}),
    Fader(715, 292, 104, kParamFilterType, {4002, "slider_handle_14px_14px.png", 1}),
    ModeSwitch(655, 289, kModeButton, kParamFilterMode1, 4, true, kForward),
    ModeSwitch(830, 289, kModeButton, kParamFilterMode2, 6, true, kForward),
    Caption(650, 273, kParamFilterInputDrive),
    Text(710, 273, 60, 16, "cutoff").Kept(Keep::kFilterCutoffText).Showing(kParamFilterCutoff),
    Caption(765, 273, kParamFilterResonance),
    Text(825, 273, 60, 16, "transition").Kept(Keep::kFilterTransitionText).Showing(kParamFilterTransition),
    Text(715, 313, 104, 16, "filter balance text").Kept(Keep::kFilterBalanceText).Showing(kParamFilterType),
    Image(648, 309, kFilterTypeDisplay),
    Image(823, 309, kFilterTypeDisplay),
    Menu(K::kFilterMenu, 648, 313, 60, 16, 6, S::kCaption)
        .Kept(Keep::kFilterTypeMenu, 0)
        .Tip("Filter 1 Type Selection"),
    Menu(K::kFilterMenu, 823, 313, 60, 16, 7, S::kCaption)
        .Kept(Keep::kFilterTypeMenu, 1)
        .Tip("Filter 2 Type Selection"),
};

// Shared by the ring modulator amount knob and the phaser depth knob.
constexpr LayoutImage kModAmountKnob{3028, "knobs/QF_ModFx_Amt_Knob_30px.png", 128};
// Shared by the ring modulator frequency knob and the phaser rate and feedback knobs.
constexpr LayoutImage kModKnob{3029, "knobs/QF_ModFx_Knob_30px.png", 128};

// The ring modulator block lies at x 903 to 978 and the phaser block at 1030 to 1105. The sync
// button's direction 0 is its target, as ControlKind notes. The value captions pass a display mode
// plus an optional scale and unit: mode 6 with 4000 Hz for the ring frequency, 5 with 20 Hz for
// the phaser rate, and 7 with no scale for tempo sync. The phaser rate knob is kept as
// kPhaserRateKnob for later display steps.
constexpr ControlRow kModulationFxRows[] = {
    // Tunes the ring modulator to the last note.
    Action(K::kSyncButton, 909, 299, {1032, "buttons/sync_button_48x40.png", 2}, 0),
    Text(963, 278, 60, 16, "Amount"),
    Text(903, 220, 60, 16, "Rate"),
    Text(963, 220, 60, 16, "Waveform"),
    ValueCaption(903, 263, kParamRingModulationFrequency, 6, 4000.0, "Hz"),
    Text(963, 263, 60, 16, "ring form").Kept(Keep::kRingWaveformText).Showing(kParamRingModulationWaveForm),
    Text(1030, 220, 60, 16, "Rate"),
    Text(1090, 220, 60, 16, "Feedb."),
    Text(1030, 278, 60, 16, "Sync."),
    Text(1090, 278, 60, 16, "Amount"),
    Caption(1090, 321, kParamPhaserDepth),
    ValueCaption(1030, 263, kParamPhaserRate, 5, 20.0, "Hz"),
    Caption(1090, 263, kParamPhaserFeedback),
    ValueCaption(1030, 321, kParamPhaserTempoSync, 7),
    Switch(908, 201, kParamModulationOnOff, kOnOffSwitch),
    Knob(978, 291, kParamRingModulationAmount, kModAmountKnob),
    Knob(918, 233, kParamRingModulationFrequency, kModKnob),
    Knob(978, 233, kParamRingModulationWaveForm, {3030, "knobs/QF_ModFx_Waveform_Knob_30px.png", 5}),
    Knob(1045, 291, kParamPhaserTempoSync, {3027, "knobs/QF_ModFx_10_states_30px.png", 10}),
    Knob(1105, 291, kParamPhaserDepth, kModAmountKnob),
    Knob(1045, 233, kParamPhaserRate, kModKnob).Kept(Keep::kPhaserRateKnob),
    Knob(1105, 233, kParamPhaserFeedback, kModKnob),
    Caption(963, 321, kParamRingModulationAmount),
};

// Shared by the kParamDistortion and kParamDynShaper amount knobs.
constexpr LayoutImage kDistortionKnob{3005, "knobs/QF_Disto_Knob_40px.png", 128};
// State count for the previous and next distortion-type switches, which are created with wraps
// false.
constexpr int kDistortionTypes = 42;

// The distortion rows start with the name, curve and preview displays. Next come the two kCurve2
// controls, set 11 pixels into the curve display (826,380 to 837,391) and 10 pixels into the
// preview display (643,380 to 653,390), with amplitude and centre left at 0. The selection menu
// sits 3 pixels into the name display, and the previous and next switches at 817 and 966 flank it.
constexpr ControlRow kDistortionRows[] = {
    Image(834, 366, kNameDisplay),
    Image(826, 380, {2001, "displays/disto_curve_display_128x128.png", 1}),
    Image(643, 380, {2002, "displays/disto_display_120x36.png", 1}),
    // The previews are filled before these two curves exist.
    Curve(K::kCurve2, 837, 391, 128, 128).Kept(Keep::kCurveEditor).Tip("Distortion Curve Draw Area"),
    Curve(K::kCurve2, 653, 390, 120, 36).Kept(Keep::kSignalPreview).Tip("Distortion Curve Signal Preview"),
    Text(837, 525, 128, 16, "Distortion Curve"),
    Text(653, 432, 129, 16, "Curve Preview"),
    Text(653, 447, 129, 16, "interpolation")
        .Kept(Keep::kCurveInterpolationText)
        .Showing(kParamDistortionInterpMode),
    Menu(K::kDistortionMenu, 837, 369, 129, 16, 0, S::kCaption).Tip("Distortion Curve Selection"),
    Text(776, 470, 60, 16, "Amount"),
    Caption(776, 525, kParamDistortion),
    Text(639, 481, 60, 16, "BitCrash"),
    Text(639, 525, 60, 16, "64 bit").Kept(Keep::kBitCrashText).Showing(kParamQuantization),
    Text(683, 481, 60, 16, "SmpRate"),
    Text(683, 525, 60, 16, "44100 Hz").Kept(Keep::kSampleRateText).Showing(kParamSampleRate),
    Text(727, 481, 60, 16, "Gate"),
    Text(727, 525, 60, 16, "-oo dB").Kept(Keep::kGateText).Showing(kParamGate),
    Switch(652, 347, kParamDistortionOnOff, kOnOffSwitch),
    Knob(786, 485, kParamDistortion, kDistortionKnob),
    ModeSwitch(817, 366, kPreviousButton, kParamDistortionType, kDistortionTypes, false, kBackward),
    ModeSwitch(966, 366, kNextButton, kParamDistortionType, kDistortionTypes, false, kForward),
    ModeSwitch(779, 408, {1012, "buttons/interp_mode_button.png", 2}, kParamDistortionInterpMode, 4, true,
               kForward)
        .Tip("Distortion Curve Interpolation"),
    Switch(779, 387, kParamDistortionLoudness, {5000, "buttons/disto_mode_button_3_states.png", 3}),
    Action(K::kRestoreCurveButton, 779, 429, kRestoreButton).Tip("Restore Original Curve"),
    Knob(654, 495, kParamQuantization, {3004, "knobs/QF_Disto_BitCrash_30px.png", 128}),
    Knob(698, 495, kParamSampleRate, {10008, "knobs/QF_Disto_SmpRate_30px.png", 128}),
    Knob(742, 495, kParamGate, {10007, "knobs/QF_Disto_Gate_30px.png", 128}),
    Text(967, 470, 60, 16, "Amount"),
    Knob(977, 485, kParamDynShaper, kDistortionKnob),
    Caption(967, 525, kParamDynShaper),
    Switch(976, 408, kParamDynShaperInvert, {1013, "buttons/invert_button_48x40.png", 2}),
    ModeSwitch(976, 387, {1021, "buttons/mode_button.png", 2}, kParamDynShaperMode, 4, true, kForward),
    Switch(976, 429, kParamDynShaperPosNegBoth, {1025, "buttons/signal_pos_neg_both_48x60.png", 3}),
    Text(1025, 470, 60, 16, "Shape"),
    Knob(1035, 485, kParamDynShaperType, {3009, "knobs/QF_DynShaper_Type_3_states_40px.png", 3}),
    Text(1025, 525, 60, 16, "shape").Kept(Keep::kShaperWaveformText).Showing(kParamDynShaperType),
    Text(835, 507, 129, 16, "shaper mode", S::kRight)
        .Kept(Keep::kShaperModeText)
        .Showing(kParamDynShaperMode),
};

}  // namespace

// Spans over the row arrays, sized from the arrays themselves, so a row added to an array is
// picked up without any count to update.
const SectionTable kFilterFxLayout{kFilterFxRows};
const SectionTable kModulationFxLayout{kModulationFxRows};
const SectionTable kDistortionLayout{kDistortionRows};

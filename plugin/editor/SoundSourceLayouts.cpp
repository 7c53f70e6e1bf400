// The sound sources' sections: pitch envelope, the oscillators and the two envelopes.
#include "engine/record/ProgramKeys.h"
#include "plugin/editor/SectionLayout.h"

namespace {

using namespace layout;
using K = ControlKind;
using S = StyleRef;

// One knob image shared by all four pitch envelope knobs.
constexpr LayoutImage kPitchKnob{3045, "knobs/QF_Pitch_Knob_40px.png", 128};
// Backdrop for the pitch envelope curve, which sits 10 pixels inside it at (668, 76).
constexpr LayoutImage kPitchDisplay{2011, "displays/pitch_env_display_220x80.png", 1};

// Four columns 56 pixels apart (653, 709, 765, 821). Each column has a label at y 130, a caption
// at 176 and a knob 10 pixels to the right at 139. The curve is 198 by 50, with amplitude and
// centre line both 24.5, and is kept as kPitchEnvelopeCurve.
constexpr ControlRow kPitchEnvelopeRows[] = {
    Text(653, 130, 60, 16, "Amount"),
    Caption(653, 176, kParamPitchAmount),
    Text(709, 130, 60, 16, "Duration"),
    Caption(709, 176, kParamPitchDuration),
    Text(765, 130, 60, 16, "Power"),
    Caption(765, 176, kParamPitchPower),
    Text(821, 130, 60, 16, "Down"),
    Caption(821, 176, kParamPitchDown),
    Image(658, 66, kPitchDisplay),
    Curve(K::kCurve, 668, 76, 198, 50, 24.5, 24.5).Kept(Keep::kPitchEnvelopeCurve),
    Switch(652, 56, kParamPitchOnOff, kOnOffSwitch),
    Knob(663, 139, kParamPitchAmount, kPitchKnob),
    Knob(719, 139, kParamPitchDuration, kPitchKnob),
    Knob(775, 139, kParamPitchPower, kPitchKnob),
    Knob(831, 139, kParamPitchDown, kPitchKnob),
};

// Oscillator 1; the others shift rows, parameters, menus and kept entries.
constexpr LayoutImage kPitchTuneKnob{3038, "knobs/QF_Osc_Pitch_Tune_Knob_30px.png", 128};
// The same picture under a second id: both are loaded, since images are cached by id.
constexpr LayoutImage kTuneKnob{3041, "knobs/QF_Osc_Pitch_Tune_Knob_30px.png", 128};
// Used for the LFO rate knob and the four LFO amount knobs.
constexpr LayoutImage kLfoKnob{3035, "knobs/QF_LFO_Knob_30px.png", 128};
// A 10-frame image, used only for the LFO tempo sync knob.
constexpr LayoutImage kLfoSyncKnob{3036, "knobs/QF_LFO_Sync_Knob_30px.png", 10};
// Same id and file as the filter FX cutoff knob.
constexpr LayoutImage kFilterKnob{3034, "knobs/QF_Filter_Knob_40px.png", 128};
// Same id and file as the filter FX resonance knob.
constexpr LayoutImage kResonanceKnob{3039, "knobs/QF_Resonance_Knob_40px.png", 128};
constexpr LayoutImage kOscPanKnob{3037, "knobs/QF_Osc_Pan_Knob_30px.png", 128};
constexpr LayoutImage kOscSatKnob{3040, "knobs/QF_Osc_Saturation_Knob_30px.png", 128};
constexpr LayoutImage kOscVolumeKnob{3042, "knobs/QF_Osc_Volume_Knob_30px.png", 128};
// State count of the left and right filter-type mode switches, which wrap.
constexpr int kFilterTypes = 5;
// State count of the previous and next waveform switches, which are created with wraps false.
constexpr int kWaveforms = 41;

// The group comments give the 1-based row numbers that kOscillatorDifferenceRows refers to, 63
// rows in all. Inserting, removing or reordering a row shifts every later number, so that table
// must be checked after any such change. The waveform curve in row 4 is 105 by 40, with amplitude
// and centre 19.5.
constexpr ControlRow kOscillatorRows[] = {
    // 1-5: the waveform block.
    Image(80, 70, {2008, "displays/waveform_display_osc1.png", 1}),
    Image(104, 124, {2015, "displays/waveform_name_display.png", 1}),
    Text(92, 78, 13, 16, "01", S::kOscNumber).Kept(Keep::kWaveformNumberText).Showing(kParamOscWaveform1),
    Curve(K::kCurve, 90, 80, 105, 40, 19.5, 19.5).Kept(Keep::kOscWaveformCurve),
    Menu(K::kWaveformMenu, 90, 127, 105, 16, 0, S::kOscText).Tip("Waveform Selection"),
    // 6-17: labels and captions of the pitch, tune, phase, LFO rate, cutoff and resonance cells.
    Text(197, 69, 60, 16, "Pitch"),
    ValueCaption(197, 113, kParamOscPitch1, 2),
    Text(237, 69, 60, 16, "Tune"),
    ValueCaption(237, 113, kParamOscFreq1, 3),
    Text(197, 132, 60, 16, "Phase"),
    ValueCaption(197, 176, kParamOscPhase1, 3),
    Text(421, 69, 60, 16, "Freq."),
    ValueCaption(421, 113, kParamOscModFrequency1, 5, 20.0, "Hz"),
    Text(303, 76, 60, 16, "Cutoff"),
    Caption(303, 131, kParamOscFilterCutoff1),
    Text(358, 76, 60, 16, "Reso/BW"),
    Caption(358, 131, kParamOscFilterResonance1),
    // 18-22: the filter balance fader and the filter-type steppers.
    Image(318, 146, {4001, "slider_background_82px_14px.png", 1}),
    Fader(318, 146, 82, kParamOscFilterType1, {4002, "slider_handle_14px_14px.png", 1}),
    ModeSwitch(261, 143, kModeButton, kParamOscFilterType1Left, kFilterTypes, true, kForward)
        .Tip("Select Next Filter"),
    ModeSwitch(409, 143, kModeButton, kParamOscFilterType1Right, kFilterTypes, true, kForward)
        .Tip("Select Next Filter"),
    Text(318, 169, 82, 16, "filter balance text")
        .Kept(Keep::kOscFilterBalanceText)
        .Showing(kParamOscFilterType1),
    // 23-36: labels and captions of the LFO amounts, pan, saturation and volume cells.
    Text(461, 69, 60, 16, "Amp"),
    Caption(461, 113, kParamOscLfoVolumeAmount1),
    Text(501, 69, 60, 16, "Tune"),
    Caption(501, 113, kParamOscFreqModAmount1),
    Text(541, 69, 60, 16, "Filter"),
    Caption(541, 113, kParamOscFiltModAmount1),
    Text(581, 69, 60, 16, "Pan"),
    Caption(581, 113, kParamOscLfoPanAmount1),
    Text(501, 132, 60, 16, "Pan"),
    ValueCaption(501, 176, kParamOscPan1, 4),
    Text(541, 132, 60, 16, "Sat"),
    ValueCaption(541, 176, kParamOscSat1, 1),
    Text(581, 132, 60, 16, "Vol"),
    ValueCaption(581, 176, kParamOscVolume1, 0),
    // 37-43: on/off, waveform steppers and the LFO block.
    Switch(78, 56, kParamOsc1OnOff, kOnOffSwitch),
    ModeSwitch(86, 124, kPreviousButton, kParamOscWaveform1, kWaveforms, false, kBackward)
        .Tip("Select Previous Waveform"),
    ModeSwitch(179, 124, kNextButton, kParamOscWaveform1, kWaveforms, false, kForward)
        .Tip("Select Next Waveform"),
    Image(143, 165, kFilterTypeDisplay),
    Menu(K::kLfoMenu, 143, 169, 62, 16, 0, S::kMenu).Tip("LFO Signal Mode Selection"),
    Text(143, 151, 62, 16, "LFO Mode"),
    Switch(83, 166, kParamOsc1LfoLinkAll, {1017, "buttons/lfo_link_button.png", 2}),
    // 44-46: the LFO sync cell.
    Text(461, 132, 60, 16, "Sync."),
    Knob(476, 146, kParamOsc1LfoTempoSync, kLfoSyncKnob),
    ValueCaption(461, 176, kParamOsc1LfoTempoSync, 7),
    // 47-59: the knobs of the other cells, in cell order.
    Knob(212, 83, kParamOscPitch1, kPitchTuneKnob),
    Knob(252, 83, kParamOscFreq1, kTuneKnob),
    Knob(212, 146, kParamOscPhase1, kPitchTuneKnob),
    Knob(436, 83, kParamOscModFrequency1, kLfoKnob).Kept(Keep::kLfoRateKnob),
    Knob(313, 91, kParamOscFilterCutoff1, kFilterKnob),
    Knob(368, 91, kParamOscFilterResonance1, kResonanceKnob),
    Knob(476, 83, kParamOscLfoVolumeAmount1, kLfoKnob),
    Knob(516, 83, kParamOscFreqModAmount1, kLfoKnob),
    Knob(556, 83, kParamOscFiltModAmount1, kLfoKnob),
    Knob(596, 83, kParamOscLfoPanAmount1, kLfoKnob),
    Knob(516, 146, kParamOscPan1, kOscPanKnob),
    Knob(556, 146, kParamOscSat1, kOscSatKnob),
    Knob(596, 146, kParamOscVolume1, kOscVolumeKnob),
    // 60-63: the filter-type displays and menus.
    Image(254, 165, kFilterTypeDisplay),
    Image(402, 165, kFilterTypeDisplay),
    Menu(K::kFilterMenu, 254, 169, 62, 16, 0, S::kCaption)
        .Kept(Keep::kOscFilterMenu, 0)
        .Tip("Left Filter Type Selection"),
    Menu(K::kFilterMenu, 402, 169, 62, 16, 1, S::kCaption)
        .Kept(Keep::kOscFilterMenu, 1)
        .Tip("Right Filter Type Selection"),
};

// Overrides for oscillators 2 and 3, by row: row 1 swaps the display image, row 3 the number text,
// and row 12 the LFO frequency label ("Freq." then "Freq"). Rows 38 and 39 shorten the stepper
// tooltips, and empty braces keep oscillator 1's value. Row 40's step of 146 puts its display 146
// pixels lower for oscillator 2 and 292 for oscillator 3, against 145 and 290 for rows with step
// 0.
constexpr OscillatorDifference kOscillatorDifferenceRows[] = {
    {1,
     {{2009, "displays/waveform_display_osc2.png", 1}, {2010, "displays/waveform_display_osc3.png", 1}},
     {},
     {},
     0},
    {3, {}, {"02", "03"}, {}, 0},
    {12, {}, {"Freq.", "Freq"}, {}, 0},
    {38, {}, {}, {"Previous Waveform", "Previous Waveform"}, 0},
    {39, {}, {}, {"Next Waveform", "Next Waveform"}, 0},
    // The display under the LFO menu lies one pixel lower for each further oscillator.
    {40, {}, {}, {}, kOscillatorLayoutStep + 1},
};

// Used for every volume envelope knob; the filter envelope uses kFilterEnvelopeKnobImage instead.
constexpr LayoutImage kVolumeKnob{3001, "knobs/QF_ADSR_Volume_Knob_30px.png", 128};

// The five value texts keep kEnvelopeText slots 0 to 4 for attack, decay, release, velocity and
// amount; sustain and duration use value captions instead. The right and left arrow buttons carry
// directions 0 and 1. The curve is 116 by 41, with amplitude and centre 41.
constexpr ControlRow kVolumeEnvelopeRows[] = {
    Image(74, 504, {2014, "displays/volume_env_120x45.png", 1}),
    Curve(K::kCurve, 86, 516, 116, 41, 41.0, 41.0).Kept(Keep::kEnvelopeCurve),
    Text(70, 612, 60, 16, "0.0 s").Kept(Keep::kEnvelopeText, 0).Showing(kParamEnvAttack),
    Text(118, 612, 60, 16, "0.0 s").Kept(Keep::kEnvelopeText, 1).Showing(kParamEnvDecay),
    Text(214, 612, 60, 16, "0.0 s").Kept(Keep::kEnvelopeText, 2).Showing(kParamEnvRelease),
    Text(262, 548, 60, 16, "0.0").Kept(Keep::kEnvelopeText, 3).Showing(kParamEnvVelocity),
    Text(262, 612, 60, 16, "0.0").Kept(Keep::kEnvelopeText, 4).Showing(kParamEnvAmount),
    ValueCaption(166, 612, kParamEnvSustain, 1),
    ValueCaption(214, 548, kParamEnvDuration, 5, 5.0, "s"),
    Text(70, 569, 60, 16, "Attack"),
    Text(118, 569, 60, 16, "Decay"),
    Text(166, 569, 60, 16, "Sustain"),
    Text(214, 569, 60, 16, "Release"),
    Text(214, 505, 60, 16, "Duration"),
    Text(262, 505, 60, 16, "Velocity"),
    Text(262, 569, 60, 16, "Amount"),
    Text(326, 490, 60, 16, "ADSR Copy"),
    Text(325, 569, 60, 16, "ADSR Shape"),
    Caption(325, 612, kParamAdsrShape),
    Knob(85, 582, kParamEnvAttack, kVolumeKnob),
    Knob(133, 582, kParamEnvDecay, kVolumeKnob),
    Knob(181, 582, kParamEnvSustain, kVolumeKnob),
    Knob(229, 582, kParamEnvRelease, kVolumeKnob),
    Knob(229, 518, kParamEnvDuration, kVolumeKnob),
    Knob(277, 518, kParamEnvVelocity, kVolumeKnob),
    Knob(277, 582, kParamEnvAmount, kVolumeKnob),
    Action(K::kArrowButton, 332, 505, {1001, "buttons/arrow_right_48x40.png", 2}, 0),
    Action(K::kArrowButton, 332, 527, {1000, "buttons/arrow_left_48x40.png", 2}, 1),
    Knob(340, 582, kParamAdsrShape, kVolumeKnob),
};

// 1-based rows of kVolumeEnvelopeRows left out of the filter envelope. Rows 17 to 19 are the copy
// label, the shape label and the shape caption; rows 27 to 29 are the two arrow buttons and the
// shape knob.
constexpr int kFilterEnvelopeOmitted[] = {17, 18, 19, 27, 28, 29};

}  // namespace

const SectionTable kPitchEnvelopeLayout{kPitchEnvelopeRows};
const SectionTable kOscillatorLayout{kOscillatorRows};
const std::span<const OscillatorDifference> kOscillatorDifferences{kOscillatorDifferenceRows};
const SectionTable kVolumeEnvelopeLayout{kVolumeEnvelopeRows};
const std::span<const int> kFilterEnvelopeOmittedRows{kFilterEnvelopeOmitted};
// Takes the place of the volume envelope's display image in the filter envelope, which lies
// kFilterEnvelopeShift further right, so x 74 becomes 389.
const LayoutImage kFilterEnvelopeDisplayImage{2007, "displays/filter_env_120x45.png", 1};
// Takes the place of kVolumeKnob in the filter envelope.
const LayoutImage kFilterEnvelopeKnobImage{3000, "knobs/QF_ADSR_Filter_Knob_30px.png", 128};

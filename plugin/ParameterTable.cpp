/*
 * Lists every plug-in parameter as one ParameterRow, whose position in kParameterTable is its
 * index. Each row holds an identifier, a display name, a unit label, a number, a ParameterKind, a
 * choice count and a group. Plain rows are braced lists. Rows that need more are built as
 * ParameterRow and chained through Shown, which takes a ValueText style and, in some rows, a name
 * list. Others go through Named, which takes one name list, or a full list and a painted list in
 * the same order. The name lists are defined here in the anonymous namespace or borrowed as spans
 * from the filter and ring-modulator units.
 */
#include "plugin/ParameterTable.h"

#include "engine/effects/FilterUnit.h"
#include "engine/effects/RingModulator.h"

namespace {

using enum ParameterKind;

// Only rows 140 to 158, nineteen in all, use this group, and unlike the other group names it is
// defined in this file. Read in index order, the groups first appear as oscillator 1, 2 and 3,
// volume ADSR, filter ADSR, sub-oscillator, note transpose, pitch bend, pitch envelope, unison,
// FM, equalizer, distortion and dynamic shaper, filter FX, modulation FX, tempo delay, output, and
// then this one, the eighteenth of eighteen. Row 79 goes back to volume ADSR and row 139 to
// modulation FX, so neither of them opens a group.
constexpr char kGroupReserved[] = "Reserved Group";

// The choice names the editor shows.
constexpr const char* kInterpolationNames[] = {"no", "linear", "cosine", "cubic"};
// Row 107, Dynamic Shaper Waveform, shows these through kChoiceName. The three entries match its
// choice count of 3, and its number, 1.0 / 3.0, is one over that count. A new waveform therefore
// means changing this list and the row's count together.
constexpr const char* kShaperWaveformNames[] = {"Sine", "Triangle", "Pulse"};
// Row 108, Dynamic Shaper Mode, shows these through kChoiceName, with four entries against its
// count of 4. Unlike row 107, its number stays at 0.001 rather than one over the count, so the two
// shaper choice rows differ there.
constexpr const char* kShaperModeNames[] = {"Shaper", "Sat.Shaper", "Boost Shaper", "Boost+Sat.Shaper"};
// Row 120, Filter FX Transition Speed, is the only row that uses kChoiceNameOrLast. Its count is
// 3, equal to the entries here, and its number is 1.0 / 3.0. Rows 103 and 109 also have three
// choices and 1.0 / 3.0, but they carry no names of their own.
constexpr const char* kTransitionNames[] = {"Slow", "Medium", "Fast"};
// Full names for the oscillator filter type choices, handed together with the painted list below
// to Named on six rows: 11 and 12 for oscillator 1, 32 and 33 for oscillator 2, and 53 and 54 for
// oscillator 3, the left and right type of each. Every one of those rows has a count of 5 and the
// number 0.2, one fifth. The balance rows 8, 29 and 50 ahead of them are continuous and take
// kBalance instead.
constexpr const char* kOscillatorFilterNames[] = {"Paul Kellett LP", "Paul Kellett HP", "Paul Kellett BP",
                                                  "Butterworth HP", "Butterworth LP"};
// Short forms for the same five choices, in the same order: entry i abbreviates entry i of
// kOscillatorFilterNames. The two lists must be edited together to keep that pairing. Named
// receives both on each of the six oscillator filter type rows.
constexpr const char* kOscillatorFilterPainted[] = {"PK LP", "PK HP", "PK BP", "BW HP", "BW LP"};
// Short forms for the four choices of row 118, Filter 1 Type, whose full names come from
// kFilter1Names. The four entries match the row's count of 4, and its number, 0.25, is one
// quarter. A type added to the filter unit's list also needs an entry here and a new count in the
// row.
constexpr const char* kFilter1Painted[] = {"RBJ-LP", "RBJ-HP", "RBJ-BP1", "RBJ-BS"};
// Short forms for row 119, Filter 2 Type, paired with kFilter2Names. The six entries, the row's
// count of 6 and its number 1.0 / 6.0 all agree. As with filter 1, the full names come from the
// filter unit and the short ones from here, so the two sources are kept in step by hand.
constexpr const char* kFilter2Painted[] = {"CH-HP12", "CH-HP24", "CH-LP12", "CH-LP24", "BW-BP12", "BW-BS12"};
// LFO waveform names, given alone to Named on rows 16, 37 and 58, one per oscillator LFO, so those
// rows get no painted short forms. The five entries match each row's count of 5. The rows' number
// stays at 0.001 rather than one fifth, unlike the filter type rows that also have five choices.
constexpr const char* kLfoShapeEntries[] = {"Sine", "Sine (Positive Part)", "Sine (Negative Part)",
                                            "Sine (Absolute Value)", "Sine (Inverted)"};
// Tempo factors for rows 15, 36 and 57, the three oscillator LFO tempo sync rows, and for row 139,
// the phaser tempo sync. Entry 0 is "off", and from entry 1 on each factor is twice the one
// before, nine factors from 1/16x up to 16.0x. Each of these rows has a count of 10, matching the
// ten entries, and the number 0.1. Row 86, Note transpose mode, also has count 10 and 0.1 but
// takes no names.
constexpr const char* kTempoFactorNames[] = {"off",  "1/16x", "1/8x", "1/4x", "1/2x",
                                             "1.0x", "2.0x",  "4.0x", "8.0x", "16.0x"};
// A constexpr span over the filter unit's first type list, so that list must itself be usable in a
// constant expression for this line and the constinit table to compile. Its length comes from
// there, not from this file. Row 118 passes it to Named with kFilter1Painted.
constexpr std::span<const char* const> kFilter1Names = Quillfen::FilterUnit::kType1Names;
// The same for the filter unit's second type list, used by row 119 with kFilter2Painted.
constexpr std::span<const char* const> kFilter2Names = Quillfen::FilterUnit::kType2Names;
// The ring modulator's waveform names, read through kChoiceName by row 124, Ring Modulation
// Waveform, whose count is 5 and whose number is 0.2. Like the two filter spans, it refers to a
// list defined with the effect, so that list and the row's count of 5 are two places to change
// together.
constexpr std::span<const char* const> kRingWaveformNames = Quillfen::kRingModWaveformNames;

using enum ValueText;

}  // namespace

// Each row's index is its position, as the trailing comments count it from 0 to 158, so inserting
// a row moves every later index. The initializer holds 159 rows. std::array rejects more rows than
// kParameterCount at compile time, while fewer would fill the rest from empty initializers.
// Because of constinit, every row, including its Shown and Named calls, must be a compile-time
// value. Only row 80 gives an eighth value, 1.259; the other rows leave it at its default.
constinit const std::array<ParameterRow, kParameterCount> kParameterTable = {{
    {"Osc1OnOff", "Oscillator 1 On/Off", "", 1.0, kSwitch, 0, kGroupOscillator1},  // 0
    ParameterRow{"OscWaveform1", "Osc1 Waveform", "", 0.001, kChoice, 41, kGroupOscillator1}.Shown(
        kWaveformNumber),                                                             // 1
    {"OscPhase1", "Osc1 Start Phase", "", 0.001, kContinuous, 0, kGroupOscillator1},  // 2
    {"OscFreq1", "Osc1 Tune", "", 0.001, kContinuous, 0, kGroupOscillator1},          // 3
    {"OscVolume1", "Osc1 Volume", "", 0.001, kContinuous, 0, kGroupOscillator1},      // 4
    {"OscSat1", "Osc1 Saturation", "", 0.001, kContinuous, 0, kGroupOscillator1},     // 5
    {"OscPan1", "Osc1 Pan", "", 0.001, kContinuous, 0, kGroupOscillator1},            // 6
    {"OscPitch1", "Osc1 Pitch", "", 0.001, kContinuous, 0, kGroupOscillator1},        // 7
    ParameterRow{"OscFilterType1", "Osc1 Filter Balance", "", 0.001, kContinuous, 0, kGroupOscillator1}.Shown(
        kBalance),                                                                              // 8
    {"OscFilterCutoff1", "Osc1 Filter Cutoff", "", 0.001, kContinuous, 0, kGroupOscillator1},   // 9
    {"OscFilterResonance1", "Osc1 Filter Rezo", "", 0.001, kContinuous, 0, kGroupOscillator1},  // 10
    ParameterRow{"OscFilterType1Left", "Osc1 Filter Type Left", "", 0.2, kChoice, 5, kGroupOscillator1}.Named(
        kOscillatorFilterNames, kOscillatorFilterPainted),  // 11
    ParameterRow{"OscFilterType1Right", "Osc1 Filter Type Right", "", 0.2, kChoice, 5, kGroupOscillator1}
        .Named(kOscillatorFilterNames, kOscillatorFilterPainted),                             // 12
    {"OscModFrequency1", "Osc1 LFO1 Freq.", "Hz", 0.001, kContinuous, 0, kGroupOscillator1},  // 13
    {"Osc1LfoLinkAll", "Link All LFOs To LFO1", "", 0.001, kSwitch, 0, kGroupOscillator1},    // 14
    ParameterRow{"Osc1LfoTempoSync", "Osc1 LFO1 Tempo Sync", "", 0.1, kChoice, 10, kGroupOscillator1}.Named(
        kTempoFactorNames),  // 15
    ParameterRow{"Osc1LfoMode", "Osc1 LFO1 Waveform", "", 0.001, kChoice, 5, kGroupOscillator1}.Named(
        kLfoShapeEntries),                                                                         // 16
    {"OscLfoVolumeAmount1", "Osc1 LFO1 to Volume", "", 0.001, kContinuous, 0, kGroupOscillator1},  // 17
    {"OscFreqModAmount1", "Osc1 LFO1 to Tune", "", 0.001, kContinuous, 0, kGroupOscillator1},      // 18
    {"OscFiltModAmount1", "Osc1 LFO1 to Filter", "", 0.001, kContinuous, 0, kGroupOscillator1},    // 19
    {"OscLfoPanAmount1", "Osc1 LFO1 to Pan", "", 0.001, kContinuous, 0, kGroupOscillator1},        // 20
    {"Osc2OnOff", "Oscillator 2 On/Off", "", 1.0, kSwitch, 0, kGroupOscillator2},                  // 21
    ParameterRow{"OscWaveform2", "Osc2 Waveform", "", 0.001, kChoice, 41, kGroupOscillator2}.Shown(
        kWaveformNumber),                                                             // 22
    {"OscPhase2", "Osc2 Start Phase", "", 0.001, kContinuous, 0, kGroupOscillator2},  // 23
    {"OscFreq2", "Osc2 Tune", "", 0.001, kContinuous, 0, kGroupOscillator2},          // 24
    {"OscVolume2", "Osc2 Volume", "", 0.001, kContinuous, 0, kGroupOscillator2},      // 25
    {"OscSat2", "Osc2 Saturation", "", 0.001, kContinuous, 0, kGroupOscillator2},     // 26
    {"OscPan2", "Osc2 Pan", "", 0.001, kContinuous, 0, kGroupOscillator2},            // 27
    {"OscPitch2", "Osc2 Pitch", "", 0.001, kContinuous, 0, kGroupOscillator2},        // 28
    ParameterRow{"OscFilterType2", "Osc2 Filter Balance", "", 0.001, kContinuous, 0, kGroupOscillator2}.Shown(
        kBalance),                                                                              // 29
    {"OscFilterCutoff2", "Osc2 Filter Cutoff", "", 0.001, kContinuous, 0, kGroupOscillator2},   // 30
    {"OscFilterResonance2", "Osc2 Filter Rezo", "", 0.001, kContinuous, 0, kGroupOscillator2},  // 31
    ParameterRow{"OscFilterType2Left", "Osc2 Filter Type Left", "", 0.2, kChoice, 5, kGroupOscillator2}.Named(
        kOscillatorFilterNames, kOscillatorFilterPainted),  // 32
    ParameterRow{"OscFilterType2Right", "Osc2 Filter Type Right", "", 0.2, kChoice, 5, kGroupOscillator2}
        .Named(kOscillatorFilterNames, kOscillatorFilterPainted),                             // 33
    {"OscModFrequency2", "Osc2 LFO2 Freq.", "Hz", 0.001, kContinuous, 0, kGroupOscillator2},  // 34
    {"Osc2LfoLinkAll", "Link All LFOs To LFO2", "", 0.001, kSwitch, 0, kGroupOscillator2},    // 35
    ParameterRow{"Osc2LfoTempoSync", "Osc2 LFO2 Tempo Sync", "", 0.1, kChoice, 10, kGroupOscillator2}.Named(
        kTempoFactorNames),  // 36
    ParameterRow{"Osc2LfoMode", "Osc2 LFO2 Waveform", "", 0.001, kChoice, 5, kGroupOscillator2}.Named(
        kLfoShapeEntries),                                                                         // 37
    {"OscLfoVolumeAmount2", "Osc2 LFO2 to Volume", "", 0.001, kContinuous, 0, kGroupOscillator2},  // 38
    {"OscFreqModAmount2", "Osc2 LFO2 to Tune", "", 0.001, kContinuous, 0, kGroupOscillator2},      // 39
    {"OscFiltModAmount2", "Osc2 LFO2 to Filter", "", 0.001, kContinuous, 0, kGroupOscillator2},    // 40
    {"OscLfoPanAmount2", "Osc2 LFO2 to Pan", "", 0.001, kContinuous, 0, kGroupOscillator2},        // 41
    {"Osc3OnOff", "Oscillator 3 On/Off", "", 1.0, kSwitch, 0, kGroupOscillator3},                  // 42
    ParameterRow{"OscWaveform3", "Osc3 Waveform", "", 0.001, kChoice, 41, kGroupOscillator3}.Shown(
        kWaveformNumber),                                                             // 43
    {"OscPhase3", "Osc3 Start Phase", "", 0.001, kContinuous, 0, kGroupOscillator3},  // 44
    {"OscFreq3", "Osc3 Tune", "", 0.001, kContinuous, 0, kGroupOscillator3},          // 45
    {"OscVolume3", "Osc3 Volume", "", 0.001, kContinuous, 0, kGroupOscillator3},      // 46
    {"OscSat3", "Osc3 Saturation", "", 0.001, kContinuous, 0, kGroupOscillator3},     // 47
    {"OscPan3", "Osc3 Pan", "", 0.001, kContinuous, 0, kGroupOscillator3},            // 48
    {"OscPitch3", "Osc3 Pitch", "", 0.001, kContinuous, 0, kGroupOscillator3},        // 49
    ParameterRow{"OscFilterType3", "Osc3 Filter Balance", "", 0.001, kContinuous, 0, kGroupOscillator3}.Shown(
        kBalance),                                                                              // 50
    {"OscFilterCutoff3", "Osc3 Filter Cutoff", "", 0.001, kContinuous, 0, kGroupOscillator3},   // 51
    {"OscFilterResonance3", "Osc3 Filter Rezo", "", 0.001, kContinuous, 0, kGroupOscillator3},  // 52
    ParameterRow{"OscFilterType3Left", "Osc3 Filter Type Left", "", 0.2, kChoice, 5, kGroupOscillator3}.Named(
        kOscillatorFilterNames, kOscillatorFilterPainted),  // 53
    ParameterRow{"OscFilterType3Right", "Osc3 Filter Type Right", "", 0.2, kChoice, 5, kGroupOscillator3}
        .Named(kOscillatorFilterNames, kOscillatorFilterPainted),                             // 54
    {"OscModFrequency3", "Osc3 LFO3 Freq.", "Hz", 0.001, kContinuous, 0, kGroupOscillator3},  // 55
    {"Osc3LfoLinkAll", "Link All LFOs To LFO3", "", 0.001, kSwitch, 0, kGroupOscillator3},    // 56
    ParameterRow{"Osc3LfoTempoSync", "Osc3 LFO3 Tempo Sync", "", 0.1, kChoice, 10, kGroupOscillator3}.Named(
        kTempoFactorNames),  // 57
    ParameterRow{"Osc3LfoMode", "Osc3 LFO3 Waveform", "", 0.001, kChoice, 5, kGroupOscillator3}.Named(
        kLfoShapeEntries),                                                                         // 58
    {"OscLfoVolumeAmount3", "Osc3 LFO3 to Volume", "", 0.001, kContinuous, 0, kGroupOscillator3},  // 59
    {"OscFreqModAmount3", "Osc3 LFO3 to Tune", "", 0.001, kContinuous, 0, kGroupOscillator3},      // 60
    {"OscFiltModAmount3", "Osc3 LFO3 to Filter", "", 0.001, kContinuous, 0, kGroupOscillator3},    // 61
    {"OscLfoPanAmount3", "Osc3 LFO3 to Pan", "", 0.001, kContinuous, 0, kGroupOscillator3},        // 62
    ParameterRow{"EnvAttack", "Volume Envelope Attack", "s", 0.001, kContinuous, 0, kGroupVolumeADSR}.Shown(
        kEnvelopeTime),  // 63
    ParameterRow{"EnvDecay", "Volume Envelope Decay", "s", 0.001, kContinuous, 0, kGroupVolumeADSR}.Shown(
        kEnvelopeTime),                                                                       // 64
    {"EnvSustain", "Volume Envelope Sustain", "%", 0.001, kContinuous, 0, kGroupVolumeADSR},  // 65
    ParameterRow{"EnvRelease", "Volume Envelope Release", "s", 0.001, kContinuous, 0, kGroupVolumeADSR}.Shown(
        kEnvelopeTime),                                                                         // 66
    {"EnvDuration", "Volume Envelope Duration", "s", 0.001, kContinuous, 0, kGroupVolumeADSR},  // 67
    ParameterRow{"EnvVelocity", "Volume Envelope Velocity", "", 0.001, kContinuous, 0, kGroupVolumeADSR}
        .Shown(kEnvelopeVelocity),  // 68
    ParameterRow{"EnvAmount", "Volume Envelope Amount", "", 0.001, kContinuous, 0, kGroupVolumeADSR}.Shown(
        kEnvelopeAmount),  // 69
    ParameterRow{"FilterAttack", "Filter Envelope Attack", "s", 0.001, kContinuous, 0, kGroupFilterADSR}
        .Shown(kEnvelopeTime),  // 70
    ParameterRow{"FilterDecay", "Filter Envelope Decay", "s", 0.001, kContinuous, 0, kGroupFilterADSR}.Shown(
        kEnvelopeTime),                                                                          // 71
    {"FilterSustain", "Filter Envelope Sustain", "%", 0.001, kContinuous, 0, kGroupFilterADSR},  // 72
    ParameterRow{"FilterRelease", "Filter Envelope Release", "s", 0.001, kContinuous, 0, kGroupFilterADSR}
        .Shown(kEnvelopeTime),                                                                     // 73
    {"FilterDuration", "Filter Envelope Duration", "s", 0.001, kContinuous, 0, kGroupFilterADSR},  // 74
    ParameterRow{"FilterEnvVelocity", "Filter Envelope Velocity", "", 0.001, kContinuous, 0, kGroupFilterADSR}
        .Shown(kEnvelopeVelocity),  // 75
    ParameterRow{"FilterEnvAmount", "Filter Envelope Amount", "", 0.001, kContinuous, 0, kGroupFilterADSR}
        .Shown(kEnvelopeAmount),  // 76
    {"FilterEnvToDistortion", "Filter Envelope To Distortion", "", 0.001, kContinuous, 0,
     kGroupFilterADSR},  // 77
    {"FilterEnvToDynShaper", "Filter Envelope To Dyn. Shaper", "", 0.001, kContinuous, 0,
     kGroupFilterADSR},                                                                            // 78
    {"AdsrShape", "ADSR Envelope Shape", "", 0.001, kContinuous, 0, kGroupVolumeADSR},             // 79
    {"BassLayerAmount", "Sub-Osc Amount", "", 0.001, kContinuous, 0, kGroupSubOscillator, 1.259},  // 80
    {"BassLayerSolo", "Sub-Osc Solo", "", 1.0, kSwitch, 0, kGroupSubOscillator},                   // 81
    {"BassLayerToFilter", "Sub-Osc to Filter", "", 1.0, kSwitch, 0, kGroupSubOscillator},          // 82
    {"BassLayerToFm", "Sub-Osc to FM", "", 1.0, kSwitch, 0, kGroupSubOscillator},                  // 83
    {"BassLayerClick", "Sub-Osc Click", "", 0.001, kContinuous, 0, kGroupSubOscillator},           // 84
    {"GlobalTranspose", "Global transpose", "", 0.001, kContinuous, 0, kGroupNoteTranspose},       // 85
    {"NoteTransposeMode", "Note transpose mode", "", 0.1, kChoice, 10, kGroupNoteTranspose},       // 86
    ParameterRow{"PitchBendRange", "Pitch-Bend Range", "", 1.0 / 7.0, kChoice, 7, kGroupPitchBend}.Shown(
        kPitchBendRange),                                                                 // 87
    {"PitchOnOff", "Pitch Envelope On/Off", "", 1.0, kSwitch, 0, kGroupPitchEnvelope},    // 88
    {"PitchAmount", "Pitch Amount", "", 0.001, kContinuous, 0, kGroupPitchEnvelope},      // 89
    {"PitchDuration", "Pitch Duration", "", 0.001, kContinuous, 0, kGroupPitchEnvelope},  // 90
    {"PitchPower", "Pitch Power", "", 0.001, kContinuous, 0, kGroupPitchEnvelope},        // 91
    {"PitchDown", "Pitch Down", "", 0.001, kContinuous, 0, kGroupPitchEnvelope},          // 92
    ParameterRow{"UnisonVoices", "Unison Voices", "", 0.001, kChoice, 2, kGroupUnison}.Shown(
        kUnisonVoices),                                                                     // 93
    {"UnisonDetune", "Unison Detune", "", 0.001, kContinuous, 0, kGroupUnison},             // 94
    {"FmAmount", "FM 1.00 carrier amount", "", 0.001, kContinuous, 0, kGroupFMModulation},  // 95
    ParameterRow{"BassAmount", "EQ Bass Range", "", 0.001, kContinuous, 0, kGroup3BandEqualizer}.Shown(
        kEqBand),  // 96
    ParameterRow{"MidAmount", "EQ Mid Range", "", 0.001, kContinuous, 0, kGroup3BandEqualizer}.Shown(
        kEqBand),  // 97
    ParameterRow{"HighAmount", "EQ High Range", "", 0.001, kContinuous, 0, kGroup3BandEqualizer}.Shown(
        kEqBand),  // 98
    ParameterRow{"DumpExpand", "EQ Low-Pass/High-Pass Filter", "", 0.001, kContinuous, 0,
                 kGroup3BandEqualizer}
        .Shown(kDumpExpand),                                                                            // 99
    {"DistortionOnOff", "Distortion Unit On/Off", "", 1.0, kSwitch, 0, kGroupDistortionDynamicShaper},  // 100
    {"Distortion", "Distortion Amount", "", 0.001, kContinuous, 0, kGroupDistortionDynamicShaper},      // 101
    {"DistortionType", "Distortion Type", "", 0.001, kChoice, 42, kGroupDistortionDynamicShaper},       // 102
    {"DistortionLoudness", "Distortion Mode", "", 1.0 / 3.0, kChoice, 3,
     kGroupDistortionDynamicShaper},  // 103
    ParameterRow{"DistortionInterpMode", "Distortion Curve Interpolation", "", 0.001, kChoice, 4,
                 kGroupDistortionDynamicShaper}
        .Shown(kCurveInterpolation, kInterpolationNames),                                              // 104
    {"DynShaper", "Dynamic Shaper Amount", "", 0.001, kContinuous, 0, kGroupDistortionDynamicShaper},  // 105
    {"DynShaperInvert", "Dynamic Shaper Invert Shape", "", 1.0, kSwitch, 0,
     kGroupDistortionDynamicShaper},  // 106
    ParameterRow{"DynShaperType", "Dynamic Shaper Waveform", "", 1.0 / 3.0, kChoice, 3,
                 kGroupDistortionDynamicShaper}
        .Shown(kChoiceName, kShaperWaveformNames),  // 107
    ParameterRow{"DynShaperMode", "Dynamic Shaper Mode", "", 0.001, kChoice, 4, kGroupDistortionDynamicShaper}
        .Shown(kChoiceName, kShaperModeNames),  // 108
    {"DynShaperPosNegBoth", "Dynamic Shaper Polarity", "", 1.0 / 3.0, kChoice, 3,
     kGroupDistortionDynamicShaper},  // 109
    ParameterRow{"Quantization", "Bit-Crash Quantization", "", 0.001, kContinuous, 0,
                 kGroupDistortionDynamicShaper}
        .Shown(kBitCrash),  // 110
    ParameterRow{"SampleRate", "Sample-Rate Reduction", "", 0.001, kContinuous, 0,
                 kGroupDistortionDynamicShaper}
        .Shown(kReducedRate),  // 111
    ParameterRow{"Gate", "Gate-Crack Level", "", 0.001, kContinuous, 0, kGroupDistortionDynamicShaper}.Shown(
        kGate),                                                                             // 112
    {"FilterOnOff", "Filter Unit On/Off", "", 1.0, kSwitch, 0, kGroupFilterFX},             // 113
    {"FilterInputDrive", "Filter Input Drive", "", 0.001, kContinuous, 0, kGroupFilterFX},  // 114
    ParameterRow{"FilterType", "Filter 1/2 Balance", "", 0.001, kContinuous, 0, kGroupFilterFX}.Shown(
        kBalance),  // 115
    ParameterRow{"FilterCutoff", "Filter Cutoff Frequency", "Hz", 0.001, kContinuous, 0, kGroupFilterFX}
        .Shown(kFilterCutoff),                                                                      // 116
    {"FilterResonance", "Filter Resonance/Band-Width", "", 0.001, kContinuous, 0, kGroupFilterFX},  // 117
    ParameterRow{"FilterMode1", "Filter 1 Type", "", 0.25, kChoice, 4, kGroupFilterFX}.Named(
        kFilter1Names, kFilter1Painted),  // 118
    ParameterRow{"FilterMode2", "Filter 2 Type", "", 1.0 / 6.0, kChoice, 6, kGroupFilterFX}.Named(
        kFilter2Names, kFilter2Painted),  // 119
    ParameterRow{"FilterTransition", "Filter FX Transition Speed", "", 1.0 / 3.0, kChoice, 3, kGroupFilterFX}
        .Shown(kChoiceNameOrLast, kTransitionNames),                                                    // 120
    {"ModulationOnOff", "Modulation Fx Unit On/Off", "", 1.0, kSwitch, 0, kGroupModulationFX},          // 121
    {"RingModulationAmount", "Ring Modulation Amount", "", 0.001, kContinuous, 0, kGroupModulationFX},  // 122
    {"RingModulationFrequency", "Ring Modulation Frequency", "Hz", 0.1, kContinuous, 0,
     kGroupModulationFX},  // 123
    ParameterRow{"RingModulationWaveForm", "Ring Modulation Waveform", "", 0.2, kChoice, 5,
                 kGroupModulationFX}
        .Shown(kChoiceName, kRingWaveformNames),                                                  // 124
    {"PhaserDepth", "Phaser Depth", "", 0.001, kContinuous, 0, kGroupModulationFX},               // 125
    {"PhaserFeedback", "Phaser Feedback", "", 0.001, kContinuous, 0, kGroupModulationFX},         // 126
    {"PhaserRate", "Phaser Rate", "Hz", 0.001, kContinuous, 0, kGroupModulationFX},               // 127
    {"TempoDelayAmount", "Tempo Delay Amount", "", 0.001, kContinuous, 0, kGroupTempoDelay},      // 128
    {"TempoDelayFeedback", "Tempo Delay Feedback", "", 0.001, kContinuous, 0, kGroupTempoDelay},  // 129
    {"TempoDelayDump", "Tempo Delay Dump", "", 0.001, kContinuous, 0, kGroupTempoDelay},          // 130
    {"TempoDelaySpread", "Tempo Delay Spread", "", 0.001, kContinuous, 0, kGroupTempoDelay},      // 131
    {"BypassFX", "Bypass all effects", "", 1.0, kSwitch, 0, kGroupOutput},                        // 132
    {"LimiterMode", "Output Limiter Mode", "", 0.25, kSwitch, 0, kGroupOutput},                   // 133
    {"Pan", "Output Stereo Panning", "", 0.001, kContinuous, 0, kGroupOutput},                    // 134
    {"Saturation", "Output Saturation", "", 0.001, kContinuous, 0, kGroupOutput},                 // 135
    {"DryWet", "Output Dry/Wet Mix", "", 0.001, kContinuous, 0, kGroupOutput},                    // 136
    {"Volume", "Output Volume", "", 0.001, kContinuous, 0, kGroupOutput},                         // 137
    {"LimiterLevel", "Output Limiter Level", "", 0.001, kContinuous, 0, kGroupOutput},            // 138
    ParameterRow{"PhaserTempoSync", "Phaser Tempo Sync", "", 0.1, kChoice, 10, kGroupModulationFX}.Named(
        kTempoFactorNames),                                                               // 139
    {"Reserved_00", "Reserved Parameter 00", "", 0.001, kContinuous, 0, kGroupReserved},  // 140
    {"Reserved_01", "Reserved Parameter 01", "", 0.001, kContinuous, 0, kGroupReserved},  // 141
    {"Reserved_02", "Reserved Parameter 02", "", 0.001, kContinuous, 0, kGroupReserved},  // 142
    {"Reserved_03", "Reserved Parameter 03", "", 0.001, kContinuous, 0, kGroupReserved},  // 143
    {"Reserved_04", "Reserved Parameter 04", "", 0.001, kContinuous, 0, kGroupReserved},  // 144
    {"Reserved_05", "Reserved Parameter 05", "", 0.001, kContinuous, 0, kGroupReserved},  // 145
    {"Reserved_06", "Reserved Parameter 06", "", 0.001, kContinuous, 0, kGroupReserved},  // 146
    {"Reserved_07", "Reserved Parameter 07", "", 0.001, kContinuous, 0, kGroupReserved},  // 147
    {"Reserved_08", "Reserved Parameter 08", "", 0.001, kContinuous, 0, kGroupReserved},  // 148
    {"Reserved_09", "Reserved Parameter 09", "", 0.001, kContinuous, 0, kGroupReserved},  // 149
    {"Reserved_10", "Reserved Parameter 10", "", 0.001, kContinuous, 0, kGroupReserved},  // 150
    {"Reserved_11", "Reserved Parameter 11", "", 0.001, kContinuous, 0, kGroupReserved},  // 151
    {"Reserved_12", "Reserved Parameter 12", "", 0.001, kContinuous, 0, kGroupReserved},  // 152
    {"Reserved_13", "Reserved Parameter 13", "", 0.001, kContinuous, 0, kGroupReserved},  // 153
    {"Reserved_14", "Reserved Parameter 14", "", 0.001, kContinuous, 0, kGroupReserved},  // 154
    {"Reserved_15", "Reserved Parameter 15", "", 0.001, kContinuous, 0, kGroupReserved},  // 155
    {"Reserved_16", "Reserved Parameter 16", "", 0.001, kContinuous, 0, kGroupReserved},  // 156
    {"Reserved_17", "Reserved Parameter 17", "", 0.001, kContinuous, 0, kGroupReserved},  // 157
    {"Reserved_18", "Reserved Parameter 18", "", 0.001, kContinuous, 0, kGroupReserved},  // 158
}};

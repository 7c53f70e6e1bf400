/*
 * Maps each program key index to its text name and, for record keys, to a field of SynthParameters
 * with that field's default value. Indices below kRecordKeyCount are rows of kKeyFields. The
 * indices from there up to kProgramKeyCount are reserved keys, which get a generated name but have
 * no field. ProgramKeyName serves both ranges, while KeyFieldOf resolves only record keys, so a
 * caller walking all program keys gets names for the reserved indices too but must expect a null
 * field for them. SynthParameters::SetDefaults walks the same table, so its rows decide what a
 * freshly built record holds.
 */
#include "engine/record/ProgramKeys.h"

#include <cstddef>
using std::size_t;

namespace Quillfen {

// Key index i is row i: its text, its field in the record and its default.
constinit const std::array<KeyField, kRecordKeyCount> kKeyFields = {{
    {"Osc1OnOff", &SynthParameters::Osc1OnOff, 1.0},                              // 0
    {"OscWaveform1", &SynthParameters::OscWaveform1, 0.0},                        // 1
    {"OscPhase1", &SynthParameters::OscPhase1, 0.5},                              // 2
    {"OscFreq1", &SynthParameters::OscFreq1, 0.5},                                // 3
    {"OscVolume1", &SynthParameters::OscVolume1, 1.0},                            // 4
    {"OscSat1", &SynthParameters::OscSat1, 0.0},                                  // 5
    {"OscPan1", &SynthParameters::OscPan1, 0.5},                                  // 6
    {"OscPitch1", &SynthParameters::OscPitch1, 0.5},                              // 7
    {"OscFilterType1", &SynthParameters::OscFilterType1, 0.0},                    // 8
    {"OscFilterCutoff1", &SynthParameters::OscFilterCutoff1, 1.0},                // 9
    {"OscFilterResonance1", &SynthParameters::OscFilterResonance1, 0.0},          // 10
    {"OscFilterType1Left", &SynthParameters::OscFilterType1Left, 0.0},            // 11
    {"OscFilterType1Right", &SynthParameters::OscFilterType1Right, 0.75},         // 12
    {"OscModFrequency1", &SynthParameters::OscModFrequency1, 0.0},                // 13
    {"Osc1LfoLinkAll", &SynthParameters::Osc1LfoLinkAll, 0.0},                    // 14
    {"Osc1LfoTempoSync", &SynthParameters::Osc1LfoTempoSync, 0.0},                // 15
    {"Osc1LfoMode", &SynthParameters::Osc1LfoMode, 0.0},                          // 16
    {"OscLfoVolumeAmount1", &SynthParameters::OscLfoVolumeAmount1, 0.0},          // 17
    {"OscFreqModAmount1", &SynthParameters::OscFreqModAmount1, 0.0},              // 18
    {"OscFiltModAmount1", &SynthParameters::OscFiltModAmount1, 0.0},              // 19
    {"OscLfoPanAmount1", &SynthParameters::OscLfoPanAmount1, 0.0},                // 20
    {"Osc2OnOff", &SynthParameters::Osc2OnOff, 0.0},                              // 21
    {"OscWaveform2", &SynthParameters::OscWaveform2, 0.0},                        // 22
    {"OscPhase2", &SynthParameters::OscPhase2, 0.5},                              // 23
    {"OscFreq2", &SynthParameters::OscFreq2, 0.5},                                // 24
    {"OscVolume2", &SynthParameters::OscVolume2, 1.0},                            // 25
    {"OscSat2", &SynthParameters::OscSat2, 0.0},                                  // 26
    {"OscPan2", &SynthParameters::OscPan2, 0.5},                                  // 27
    {"OscPitch2", &SynthParameters::OscPitch2, 0.5},                              // 28
    {"OscFilterType2", &SynthParameters::OscFilterType2, 0.0},                    // 29
    {"OscFilterCutoff2", &SynthParameters::OscFilterCutoff2, 1.0},                // 30
    {"OscFilterResonance2", &SynthParameters::OscFilterResonance2, 0.0},          // 31
    {"OscFilterType2Left", &SynthParameters::OscFilterType2Left, 0.0},            // 32
    {"OscFilterType2Right", &SynthParameters::OscFilterType2Right, 0.75},         // 33
    {"OscModFrequency2", &SynthParameters::OscModFrequency2, 0.0},                // 34
    {"Osc2LfoLinkAll", &SynthParameters::Osc2LfoLinkAll, 0.0},                    // 35
    {"Osc2LfoTempoSync", &SynthParameters::Osc2LfoTempoSync, 0.0},                // 36
    {"Osc2LfoMode", &SynthParameters::Osc2LfoMode, 0.0},                          // 37
    {"OscLfoVolumeAmount2", &SynthParameters::OscLfoVolumeAmount2, 0.0},          // 38
    {"OscFreqModAmount2", &SynthParameters::OscFreqModAmount2, 0.0},              // 39
    {"OscFiltModAmount2", &SynthParameters::OscFiltModAmount2, 0.0},              // 40
    {"OscLfoPanAmount2", &SynthParameters::OscLfoPanAmount2, 0.0},                // 41
    {"Osc3OnOff", &SynthParameters::Osc3OnOff, 0.0},                              // 42
    {"OscWaveform3", &SynthParameters::OscWaveform3, 0.0},                        // 43
    {"OscPhase3", &SynthParameters::OscPhase3, 0.5},                              // 44
    {"OscFreq3", &SynthParameters::OscFreq3, 0.5},                                // 45
    {"OscVolume3", &SynthParameters::OscVolume3, 1.0},                            // 46
    {"OscSat3", &SynthParameters::OscSat3, 0.0},                                  // 47
    {"OscPan3", &SynthParameters::OscPan3, 0.5},                                  // 48
    {"OscPitch3", &SynthParameters::OscPitch3, 0.5},                              // 49
    {"OscFilterType3", &SynthParameters::OscFilterType3, 0.0},                    // 50
    {"OscFilterCutoff3", &SynthParameters::OscFilterCutoff3, 1.0},                // 51
    {"OscFilterResonance3", &SynthParameters::OscFilterResonance3, 0.0},          // 52
    {"OscFilterType3Left", &SynthParameters::OscFilterType3Left, 0.0},            // 53
    {"OscFilterType3Right", &SynthParameters::OscFilterType3Right, 0.75},         // 54
    {"OscModFrequency3", &SynthParameters::OscModFrequency3, 0.0},                // 55
    {"Osc3LfoLinkAll", &SynthParameters::Osc3LfoLinkAll, 0.0},                    // 56
    {"Osc3LfoTempoSync", &SynthParameters::Osc3LfoTempoSync, 0.0},                // 57
    {"Osc3LfoMode", &SynthParameters::Osc3LfoMode, 0.0},                          // 58
    {"OscLfoVolumeAmount3", &SynthParameters::OscLfoVolumeAmount3, 0.0},          // 59
    {"OscFreqModAmount3", &SynthParameters::OscFreqModAmount3, 0.0},              // 60
    {"OscFiltModAmount3", &SynthParameters::OscFiltModAmount3, 0.0},              // 61
    {"OscLfoPanAmount3", &SynthParameters::OscLfoPanAmount3, 0.0},                // 62
    {"EnvAttack", &SynthParameters::EnvAttack, 0.01},                             // 63
    {"EnvDecay", &SynthParameters::EnvDecay, 0.5},                                // 64
    {"EnvSustain", &SynthParameters::EnvSustain, 0.2},                            // 65
    {"EnvRelease", &SynthParameters::EnvRelease, 0.05},                           // 66
    {"EnvDuration", &SynthParameters::EnvDuration, 0.2},                          // 67
    {"EnvVelocity", &SynthParameters::EnvVelocity, 1.0},                          // 68
    {"EnvAmount", &SynthParameters::EnvAmount, 1.0},                              // 69
    {"FilterAttack", &SynthParameters::FilterAttack, 0.01},                       // 70
    {"FilterDecay", &SynthParameters::FilterDecay, 0.5},                          // 71
    {"FilterSustain", &SynthParameters::FilterSustain, 0.2},                      // 72
    {"FilterRelease", &SynthParameters::FilterRelease, 0.05},                     // 73
    {"FilterDuration", &SynthParameters::FilterDuration, 0.2},                    // 74
    {"FilterEnvVelocity", &SynthParameters::FilterEnvVelocity, 1.0},              // 75
    {"FilterEnvAmount", &SynthParameters::FilterEnvAmount, 1.0},                  // 76
    {"FilterEnvToDistortion", &SynthParameters::FilterEnvToDistortion, 0.0},      // 77
    {"FilterEnvToDynShaper", &SynthParameters::FilterEnvToDynShaper, 0.0},        // 78
    {"AdsrShape", &SynthParameters::AdsrShape, 0.3},                              // 79
    {"BassLayerAmount", &SynthParameters::BassLayerAmount, 0.0},                  // 80
    {"BassLayerSolo", &SynthParameters::BassLayerSolo, 0.0},                      // 81
    {"BassLayerToFilter", &SynthParameters::BassLayerToFilter, 0.0},              // 82
    {"BassLayerToFm", &SynthParameters::BassLayerToFm, 0.0},                      // 83
    {"BassLayerClick", &SynthParameters::BassLayerClick, 0.0},                    // 84
    {"GlobalTranspose", &SynthParameters::GlobalTranspose, 0.5},                  // 85
    {"NoteTransposeMode", &SynthParameters::NoteTransposeMode, 4.0 / 9.0},        // 86
    {"PitchBendRange", &SynthParameters::PitchBendRange, 1.0 / 6.0},              // 87
    {"PitchOnOff", &SynthParameters::PitchOnOff, 1.0},                            // 88
    {"PitchAmount", &SynthParameters::PitchAmount, 0.0},                          // 89
    {"PitchDuration", &SynthParameters::PitchDuration, 0.0},                      // 90
    {"PitchPower", &SynthParameters::PitchPower, 0.0},                            // 91
    {"PitchDown", &SynthParameters::PitchDown, 0.0},                              // 92
    {"UnisonVoices", &SynthParameters::UnisonVoices, 0.0},                        // 93
    {"UnisonDetune", &SynthParameters::UnisonDetune, 0.125},                      // 94
    {"FmAmount", &SynthParameters::FmAmount, 0.0},                                // 95
    {"BassAmount", &SynthParameters::BassAmount, 0.5},                            // 96
    {"MidAmount", &SynthParameters::MidAmount, 0.5},                              // 97
    {"HighAmount", &SynthParameters::HighAmount, 0.5},                            // 98
    {"DumpExpand", &SynthParameters::DumpExpand, 0.5},                            // 99
    {"DistortionOnOff", &SynthParameters::DistortionOnOff, 1.0},                  // 100
    {"Distortion", &SynthParameters::Distortion, 0.0},                            // 101
    {"DistortionType", &SynthParameters::DistortionType, 0.0},                    // 102
    {"DistortionLoudness", &SynthParameters::DistortionLoudness, 0.5},            // 103
    {"DistortionInterpMode", &SynthParameters::DistortionInterpMode, 1.0},        // 104
    {"DynShaper", &SynthParameters::DynShaper, 0.0},                              // 105
    {"DynShaperInvert", &SynthParameters::DynShaperInvert, 0.0},                  // 106
    {"DynShaperType", &SynthParameters::DynShaperType, 0.0},                      // 107
    {"DynShaperMode", &SynthParameters::DynShaperMode, 0.0},                      // 108
    {"DynShaperPosNegBoth", &SynthParameters::DynShaperPosNegBoth, 0.0},          // 109
    {"Quantization", &SynthParameters::Quantization, 1.0},                        // 110
    {"SampleRate", &SynthParameters::SampleRate, 1.0},                            // 111
    {"Gate", &SynthParameters::Gate, 0.0},                                        // 112
    {"FilterOnOff", &SynthParameters::FilterOnOff, 1.0},                          // 113
    {"FilterInputDrive", &SynthParameters::FilterInputDrive, 0.0},                // 114
    {"FilterType", &SynthParameters::FilterType, 0.0},                            // 115
    {"FilterCutoff", &SynthParameters::FilterCutoff, 1.0},                        // 116
    {"FilterResonance", &SynthParameters::FilterResonance, 0.0},                  // 117
    {"FilterMode1", &SynthParameters::FilterMode1, 0.0},                          // 118
    {"FilterMode2", &SynthParameters::FilterMode2, 0.0},                          // 119
    {"FilterTransition", &SynthParameters::FilterTransition, 1.0},                // 120
    {"ModulationOnOff", &SynthParameters::ModulationOnOff, 0.0},                  // 121
    {"RingModulationAmount", &SynthParameters::RingModulationAmount, 0.0},        // 122
    {"RingModulationFrequency", &SynthParameters::RingModulationFrequency, 0.0},  // 123
    {"RingModulationWaveForm", &SynthParameters::RingModulationWaveForm, 0.0},    // 124
    {"PhaserDepth", &SynthParameters::PhaserDepth, 0.0},                          // 125
    {"PhaserFeedback", &SynthParameters::PhaserFeedback, 0.0},                    // 126
    {"PhaserRate", &SynthParameters::PhaserRate, 0.0},                            // 127
    {"TempoDelayAmount", &SynthParameters::TempoDelayAmount, 0.0},                // 128
    {"TempoDelayFeedback", &SynthParameters::TempoDelayFeedback, 0.0},            // 129
    {"TempoDelayDump", &SynthParameters::TempoDelayDump, 1.0},                    // 130
    {"TempoDelaySpread", &SynthParameters::TempoDelaySpread, 0.5},                // 131
    {"BypassFX", &SynthParameters::BypassFX, 0.0},                                // 132
    {"LimiterMode", &SynthParameters::LimiterMode, 1.0},                          // 133
    {"Pan", &SynthParameters::Pan, 0.5},                                          // 134
    {"Saturation", &SynthParameters::Saturation, 0.0},                            // 135
    {"DryWet", &SynthParameters::DryWet, 1.0},                                    // 136
    {"Volume", &SynthParameters::Volume, 0.705},                                  // 137
    {"LimiterLevel", &SynthParameters::LimiterLevel, 0.79},                       // 138
    {"PhaserTempoSync", &SynthParameters::PhaserTempoSync, 0.0},                  // 139
}};

namespace {
// Number of reserved keys placed after the record keys. kProgramKeyCount must not be below
// kRecordKeyCount: a negative count cannot become the std::array size below, and the build then
// fails instead of producing a table.
constexpr int kReservedCount = kProgramKeyCount - kRecordKeyCount;
using ReservedNames = std::array<std::array<char, 12>, kReservedCount>;

// Builds every reserved name at compile time in a 12-character buffer. Each name is the nine
// prefix characters, two decimal digits of the reserved position i, and a terminating zero. For i
// = 7 it gives Reserved_07, which is the name of program key kRecordKeyCount + 7.
constexpr ReservedNames MakeReservedNames() {
  // Value-initialized, so any byte the loop leaves unwritten is already zero and the whole
  // constant result is defined.
  ReservedNames names{};
  // One pass per reserved key. When kReservedCount is zero the loop never runs and the array is
  // empty.
  for (int i = 0; i < kReservedCount; ++i) {
    // Ten characters including its terminator. Only the first nine are copied; the terminator of
    // each name goes at index 11, after the digits.
    constexpr char kPrefix[] = "Reserved_";
    // Reference into the result, so the writes below land in names itself rather than in a copy.
    auto& n = names[static_cast<size_t>(i)];
    // Writes positions 0 to 8 with the prefix, leaving 9 and 10 for the digits.
    for (size_t c = 0; c < 9; ++c) n[c] = kPrefix[c];
    // Tens digit of i. For i = 23 this writes '2'.
    n[9] = static_cast<char>('0' + i / 10);
    // Units digit of i. For i = 23 this writes '3', completing Reserved_23.
    n[10] = static_cast<char>('0' + i % 10);
    // Terminator, so data() on each entry reads as an ordinary C string.
    n[11] = '\0';
  }
  // The finished array becomes the initializer of kReservedNames below.
  return names;
}
// Computed once at compile time into static storage, so the pointers that ProgramKeyName returns
// stay valid for the whole run and are never to be freed by callers.
constexpr ReservedNames kReservedNames = MakeReservedNames();
}  // namespace

// Text of a program key, or null when the index is outside 0 to kProgramKeyCount - 1. Every
// non-null result points into static tables rather than into newly allocated memory.
const char* ProgramKeyName(int index) {
  // Negative and too-large indices both give null instead of reading past either table, so callers
  // must check the result before using the text.
  if (index < 0 || index >= kProgramKeyCount) return nullptr;
  // Record keys read their table row directly. Index 128 gives TempoDelayAmount, and index 0 gives
  // Osc1OnOff.
  if (index < kRecordKeyCount) return kKeyFields[static_cast<size_t>(index)].name;
  // Reserved keys are renumbered from zero within their own table, so index kRecordKeyCount gives
  // Reserved_00 and the next index gives Reserved_01.
  return kReservedNames[static_cast<size_t>(index - kRecordKeyCount)].data();
}

// Address of the record field that holds key index. It is found through the row's member pointer
// rather than by offset, because the struct's field order differs from the key order (key 7,
// OscPitch1, is the struct's fourth field). The pointer is valid only as long as record lives.
double* KeyFieldOf(SynthParameters& record, int index) {
  // The bound is kRecordKeyCount, not kProgramKeyCount. Reserved keys have no field, so they give
  // null here even though ProgramKeyName names them.
  if (index < 0 || index >= kRecordKeyCount) return nullptr;
  // Applies the row's member pointer to this record. Writing through the result changes the record
  // directly, with no limit on the value written.
  return &(record.*kKeyFields[static_cast<size_t>(index)].field);
}

// Same lookup for a read-only record, so a const record can be read key by key without a copy.
const double* KeyFieldOf(const SynthParameters& record, int index) {
  // Same bounds as the writable overload, so both overloads agree on which indices have a field.
  if (index < 0 || index >= kRecordKeyCount) return nullptr;
  // The result points into record itself and is valid only as long as record lives.
  return &(record.*kKeyFields[static_cast<size_t>(index)].field);
}

}  // namespace Quillfen

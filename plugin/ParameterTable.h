#pragma once

#include <array>

// The host-visible parameters of the plug-in: one row per parameter index, read by the section
// builders that define them, by parameter application (choice counts) and by the tests.

enum ParameterIndex : int {
  kParamOsc1OnOff = 0,
  kParamOscWaveform1 = 1,
  kParamOscPhase1 = 2,
  kParamOscFreq1 = 3,
  kParamOscVolume1 = 4,
  kParamOscSat1 = 5,
  kParamOscPan1 = 6,
  kParamOscPitch1 = 7,
  kParamOscFilterType1 = 8,
  kParamOscFilterCutoff1 = 9,
  kParamOscFilterResonance1 = 10,
  kParamOscFilterType1Left = 11,
  kParamOscFilterType1Right = 12,
  kParamOscModFrequency1 = 13,
  kParamOsc1LfoLinkAll = 14,
  kParamOsc1LfoTempoSync = 15,
  kParamOsc1LfoMode = 16,
  kParamOscLfoVolumeAmount1 = 17,
  kParamOscFreqModAmount1 = 18,
  kParamOscFiltModAmount1 = 19,
  kParamOscLfoPanAmount1 = 20,
  kParamOsc2OnOff = 21,
  kParamOscWaveform2 = 22,
  kParamOscPhase2 = 23,
  kParamOscFreq2 = 24,
  kParamOscVolume2 = 25,
  kParamOscSat2 = 26,
  kParamOscPan2 = 27,
  kParamOscPitch2 = 28,
  kParamOscFilterType2 = 29,
  kParamOscFilterCutoff2 = 30,
  kParamOscFilterResonance2 = 31,
  kParamOscFilterType2Left = 32,
  kParamOscFilterType2Right = 33,
  kParamOscModFrequency2 = 34,
  kParamOsc2LfoLinkAll = 35,
  kParamOsc2LfoTempoSync = 36,
  kParamOsc2LfoMode = 37,
  kParamOscLfoVolumeAmount2 = 38,
  kParamOscFreqModAmount2 = 39,
  kParamOscFiltModAmount2 = 40,
  kParamOscLfoPanAmount2 = 41,
  kParamOsc3OnOff = 42,
  kParamOscWaveform3 = 43,
  kParamOscPhase3 = 44,
  kParamOscFreq3 = 45,
  kParamOscVolume3 = 46,
  kParamOscSat3 = 47,
  kParamOscPan3 = 48,
  kParamOscPitch3 = 49,
  kParamOscFilterType3 = 50,
  kParamOscFilterCutoff3 = 51,
  kParamOscFilterResonance3 = 52,
  kParamOscFilterType3Left = 53,
  kParamOscFilterType3Right = 54,
  kParamOscModFrequency3 = 55,
  kParamOsc3LfoLinkAll = 56,
  kParamOsc3LfoTempoSync = 57,
  kParamOsc3LfoMode = 58,
  kParamOscLfoVolumeAmount3 = 59,
  kParamOscFreqModAmount3 = 60,
  kParamOscFiltModAmount3 = 61,
  kParamOscLfoPanAmount3 = 62,
  kParamEnvAttack = 63,
  kParamEnvDecay = 64,
  kParamEnvSustain = 65,
  kParamEnvRelease = 66,
  kParamEnvDuration = 67,
  kParamEnvVelocity = 68,
  kParamEnvAmount = 69,
  kParamFilterAttack = 70,
  kParamFilterDecay = 71,
  kParamFilterSustain = 72,
  kParamFilterRelease = 73,
  kParamFilterDuration = 74,
  kParamFilterEnvVelocity = 75,
  kParamFilterEnvAmount = 76,
  kParamFilterEnvToDistortion = 77,
  kParamFilterEnvToDynShaper = 78,
  kParamAdsrShape = 79,
  kParamBassLayerAmount = 80,
  kParamBassLayerSolo = 81,
  kParamBassLayerToFilter = 82,
  kParamBassLayerToFm = 83,
  kParamBassLayerClick = 84,
  kParamGlobalTranspose = 85,
  kParamNoteTransposeMode = 86,
  kParamPitchBendRange = 87,
  kParamPitchOnOff = 88,
  kParamPitchAmount = 89,
  kParamPitchDuration = 90,
  kParamPitchPower = 91,
  kParamPitchDown = 92,
  kParamUnisonVoices = 93,
  kParamUnisonDetune = 94,
  kParamFmAmount = 95,
  kParamBassAmount = 96,
  kParamMidAmount = 97,
  kParamHighAmount = 98,
  kParamDumpExpand = 99,
  kParamDistortionOnOff = 100,
  kParamDistortion = 101,
  kParamDistortionType = 102,
  kParamDistortionLoudness = 103,
  kParamDistortionInterpMode = 104,
  kParamDynShaper = 105,
  kParamDynShaperInvert = 106,
  kParamDynShaperType = 107,
  kParamDynShaperMode = 108,
  kParamDynShaperPosNegBoth = 109,
  kParamQuantization = 110,
  kParamSampleRate = 111,
  kParamGate = 112,
  kParamFilterOnOff = 113,
  kParamFilterInputDrive = 114,
  kParamFilterType = 115,
  kParamFilterCutoff = 116,
  kParamFilterResonance = 117,
  kParamFilterMode1 = 118,
  kParamFilterMode2 = 119,
  kParamFilterTransition = 120,
  kParamModulationOnOff = 121,
  kParamRingModulationAmount = 122,
  kParamRingModulationFrequency = 123,
  kParamRingModulationWaveForm = 124,
  kParamPhaserDepth = 125,
  kParamPhaserFeedback = 126,
  kParamPhaserRate = 127,
  kParamTempoDelayAmount = 128,
  kParamTempoDelayFeedback = 129,
  kParamTempoDelayDump = 130,
  kParamTempoDelaySpread = 131,
  kParamBypassFX = 132,
  kParamLimiterMode = 133,
  kParamPan = 134,
  kParamSaturation = 135,
  kParamDryWet = 136,
  kParamVolume = 137,
  kParamLimiterLevel = 138,
  kParamPhaserTempoSync = 139,
  kParamReserved_00 = 140,
  kParamReserved_01 = 141,
  kParamReserved_02 = 142,
  kParamReserved_03 = 143,
  kParamReserved_04 = 144,
  kParamReserved_05 = 145,
  kParamReserved_06 = 146,
  kParamReserved_07 = 147,
  kParamReserved_08 = 148,
  kParamReserved_09 = 149,
  kParamReserved_10 = 150,
  kParamReserved_11 = 151,
  kParamReserved_12 = 152,
  kParamReserved_13 = 153,
  kParamReserved_14 = 154,
  kParamReserved_15 = 155,
  kParamReserved_16 = 156,
  kParamReserved_17 = 157,
  kParamReserved_18 = 158,
  kParameterCount = 159,  // 140 in use, 19 reserved
};

enum class ParameterKind : int {
  kSwitch,      // the editor sets only 0.0 and 1.0
  kChoice,      // selects entry floor(x * (choices - 1) + 0.5) of a list of choices entries
  kContinuous,  // used as a number over the parameter's range
};

struct ParameterRow {
  const char* key;    // the program key of the same index
  const char* name;   // host-visible name, at most 31 characters
  const char* label;  // unit text shown after the value
  double step;        // sets only the display precision: float64 values are not rounded to it
  ParameterKind kind;
  int choices;  // entries of a choice, 0 otherwise
  const char* group;
  double maximum = 1.0;  // the minimum is 0.0 for every parameter
};

// Group names of the host's parameter tree; they live as long as the module.
inline constexpr char kGroupOscillator1[] = "Oscillator 1";
inline constexpr char kGroupOscillator2[] = "Oscillator 2";
inline constexpr char kGroupOscillator3[] = "Oscillator 3";
inline constexpr char kGroupVolumeADSR[] = "Volume ADSR";
inline constexpr char kGroupFilterADSR[] = "Filter ADSR";
inline constexpr char kGroupSubOscillator[] = "Sub-Oscillator";
inline constexpr char kGroupNoteTranspose[] = "Note/Transpose";
inline constexpr char kGroupPitchBend[] = "Pitch Bend";
inline constexpr char kGroupPitchEnvelope[] = "Pitch Envelope";
inline constexpr char kGroupUnison[] = "Unison";
inline constexpr char kGroupFMModulation[] = "FM Modulation";
inline constexpr char kGroup3BandEqualizer[] = "3-Band Equalizer";
inline constexpr char kGroupDistortionDynamicShaper[] = "Distortion/Dynamic Shaper";
inline constexpr char kGroupFilterFX[] = "Filter FX";
inline constexpr char kGroupModulationFX[] = "Modulation FX";
inline constexpr char kGroupTempoDelay[] = "Tempo Delay";
inline constexpr char kGroupOutput[] = "Output";

inline constexpr int kFirstReservedParameter = kParamReserved_00;

extern const std::array<ParameterRow, kParameterCount> kParameterTable;

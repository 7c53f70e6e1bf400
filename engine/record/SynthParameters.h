#pragma once

namespace Quillfen {

// The sound of one program as numbers: one field per program key 0..139 in this fixed field order
// (it differs from the key order; ProgramKeys maps one to the other) and the derived transposeFactor.
// Fields hold the keys' 0-to-1 values, except BassLayerAmount, which holds its parameter's plain
// value (0 to 1.259). The record limits nothing: values are limited where they enter a program.
struct SynthParameters {
  SynthParameters() { SetDefaults(); }

  // Every key field to its default; transposeFactor to 1.0 whatever GlobalTranspose holds.
  void SetDefaults();

  double Osc1OnOff;                // key 0
  double OscWaveform1;             // key 1
  double OscPhase1;                // key 2
  double OscPitch1;                // key 7
  double OscFreq1;                 // key 3
  double OscVolume1;               // key 4
  double OscSat1;                  // key 5
  double OscPan1;                  // key 6
  double OscFilterType1;           // key 8
  double OscFilterCutoff1;         // key 9
  double OscFilterResonance1;      // key 10
  double OscFilterType1Left;       // key 11
  double OscFilterType1Right;      // key 12
  double OscModFrequency1;         // key 13
  double Osc1LfoLinkAll;           // key 14
  double Osc1LfoTempoSync;         // key 15
  double Osc1LfoMode;              // key 16
  double OscLfoVolumeAmount1;      // key 17
  double OscFreqModAmount1;        // key 18
  double OscFiltModAmount1;        // key 19
  double OscLfoPanAmount1;         // key 20
  double Osc2OnOff;                // key 21
  double OscWaveform2;             // key 22
  double OscPhase2;                // key 23
  double OscPitch2;                // key 28
  double OscFreq2;                 // key 24
  double OscVolume2;               // key 25
  double OscSat2;                  // key 26
  double OscPan2;                  // key 27
  double OscFilterType2;           // key 29
  double OscFilterCutoff2;         // key 30
  double OscFilterResonance2;      // key 31
  double OscFilterType2Left;       // key 32
  double OscFilterType2Right;      // key 33
  double OscModFrequency2;         // key 34
  double Osc2LfoLinkAll;           // key 35
  double Osc2LfoTempoSync;         // key 36
  double Osc2LfoMode;              // key 37
  double OscLfoVolumeAmount2;      // key 38
  double OscFreqModAmount2;        // key 39
  double OscFiltModAmount2;        // key 40
  double OscLfoPanAmount2;         // key 41
  double Osc3OnOff;                // key 42
  double OscWaveform3;             // key 43
  double OscPhase3;                // key 44
  double OscPitch3;                // key 49
  double OscFreq3;                 // key 45
  double OscVolume3;               // key 46
  double OscSat3;                  // key 47
  double OscPan3;                  // key 48
  double OscFilterType3;           // key 50
  double OscFilterCutoff3;         // key 51
  double OscFilterResonance3;      // key 52
  double OscFilterType3Left;       // key 53
  double OscFilterType3Right;      // key 54
  double OscModFrequency3;         // key 55
  double Osc3LfoLinkAll;           // key 56
  double Osc3LfoTempoSync;         // key 57
  double Osc3LfoMode;              // key 58
  double OscLfoVolumeAmount3;      // key 59
  double OscFreqModAmount3;        // key 60
  double OscFiltModAmount3;        // key 61
  double OscLfoPanAmount3;         // key 62
  double EnvAttack;                // key 63
  double EnvDecay;                 // key 64
  double EnvSustain;               // key 65
  double EnvRelease;               // key 66
  double EnvDuration;              // key 67
  double EnvVelocity;              // key 68
  double EnvAmount;                // key 69
  double FilterAttack;             // key 70
  double FilterDecay;              // key 71
  double FilterSustain;            // key 72
  double FilterRelease;            // key 73
  double FilterDuration;           // key 74
  double FilterEnvVelocity;        // key 75
  double FilterEnvAmount;          // key 76
  double FilterEnvToDistortion;    // key 77
  double FilterEnvToDynShaper;     // key 78
  double AdsrShape;                // key 79
  double BassLayerAmount;          // key 80
  double BassLayerSolo;            // key 81
  double BassLayerToFilter;        // key 82
  double BassLayerToFm;            // key 83
  double BassLayerClick;           // key 84
  double PitchOnOff;               // key 88
  double PitchAmount;              // key 89
  double PitchDuration;            // key 90
  double PitchPower;               // key 91
  double PitchDown;                // key 92
  double UnisonVoices;             // key 93
  double UnisonDetune;             // key 94
  double FmAmount;                 // key 95
  double GlobalTranspose;          // key 85
  double NoteTransposeMode;        // key 86
  double PitchBendRange;           // key 87
  double BassAmount;               // key 96
  double MidAmount;                // key 97
  double HighAmount;               // key 98
  double DumpExpand;               // key 99
  double Quantization;             // key 110
  double SampleRate;               // key 111
  double Gate;                     // key 112
  double FilterOnOff;              // key 113
  double FilterInputDrive;         // key 114
  double FilterType;               // key 115
  double FilterCutoff;             // key 116
  double FilterResonance;          // key 117
  double FilterMode1;              // key 118
  double FilterMode2;              // key 119
  double FilterTransition;         // key 120
  double DistortionOnOff;          // key 100
  double Distortion;               // key 101
  double DistortionType;           // key 102
  double DistortionLoudness;       // key 103
  double DistortionInterpMode;     // key 104
  double DynShaper;                // key 105
  double DynShaperInvert;          // key 106
  double DynShaperType;            // key 107
  double DynShaperMode;            // key 108
  double DynShaperPosNegBoth;      // key 109
  double RingModulationAmount;     // key 122
  double RingModulationFrequency;  // key 123
  double RingModulationWaveForm;   // key 124
  double PhaserDepth;              // key 125
  double PhaserFeedback;           // key 126
  double PhaserRate;               // key 127
  double PhaserTempoSync;          // key 139
  double ModulationOnOff;          // key 121
  double TempoDelayAmount;         // key 128
  double TempoDelayFeedback;       // key 129
  double TempoDelayDump;           // key 130
  double TempoDelaySpread;         // key 131
  double BypassFX;                 // key 132
  double Pan;                      // key 134
  double Saturation;               // key 135
  double DryWet;                   // key 136
  double LimiterLevel;             // key 138
  double LimiterMode;              // key 133
  double Volume;                   // key 137
  double transposeFactor;          // derived from GlobalTranspose, not a key
};

static_assert(sizeof(SynthParameters) == 141 * sizeof(double));

// The equal-tempered semitone as a frequency factor, and that factor minus one.
inline constexpr double kSemitone = 1.0594630943592953;
inline constexpr double kSemitoneStep = kSemitone - 1.0;

// The global transpose (0..1, 0.5 = none) as a frequency factor, one octave down to one octave up.
double TransposeFactorFromGlobal(double globalTranspose);

// A level in decibels as a gain: pow(10, dB / 20).
double DecibelsToGain(double decibels);

// Keys of the program text file's two data lines.
inline constexpr const char* kDistortionCurveDataKey = "DistortionCurveData";
inline constexpr const char* kOscWaveDataKey = "OscWaveData";

}  // namespace Quillfen

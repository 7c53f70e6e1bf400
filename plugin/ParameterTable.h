#pragma once

#include <array>

#include "engine/record/ProgramKeys.h"

// The host-visible parameters of the plug-in: one row per parameter index, read by the section
// builders that define them, by parameter application (choice counts) and by the tests.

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

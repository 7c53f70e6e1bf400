#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/record/ProgramKeys.h"

// The host-visible parameters of the plug-in: one row per parameter index, read by the plug-in that
// defines them, by parameter application (choice counts), by the editor (value texts and choice
// names) and by the tests.

enum class ParameterKind : int {
  kSwitch,      // the editor sets only 0.0 and 1.0
  kChoice,      // selects entry floor(x * (choices - 1) + 0.5) of a list of choices entries
  kContinuous,  // used as a number over the parameter's range
};

// How the editor writes a parameter's value as a text of its own, beside the framework's captions
// (SynthEditor's formatters). The value is the one the engine took, where the engine converts it.
enum class ValueText : uint8_t {
  kNone,
  kWaveformNumber,      // the waveform's number from 1, two digits
  kBalance,             // left and right shares in percent
  kEnvelopeTime,        // the display envelope's segment length in seconds
  kEnvelopeVelocity,    // the field's value
  kEnvelopeAmount,      // the amount in dB, "-oo dB" at 0
  kPitchBendRange,      // semitones either way
  kUnisonVoices,        // the voices of one note
  kEqBand,              // the band's gain in dB
  kDumpExpand,          // the sweep as a low-pass or high-pass share
  kCurveInterpolation,  // the display curve's own interpolation, by choice name
  kChoiceName,          // the unit's choice by name; an entry outside the list shows the first name
  kChoiceNameOrLast,    // the same, the last name standing for an entry outside the list
  kBitCrash,            // the crusher's bits
  kReducedRate,         // the reduced sample rate in Hz
  kGate,                // the gate threshold in dB, "-oodB" while off
  kFilterCutoff,        // filter 1's frequency in Hz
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
  ValueText text = ValueText::kNone;
  std::span<const char* const> choiceNames = {};   // the names the editor shows, where it names choices
  std::span<const char* const> paintedNames = {};  // shorter names a menu paints, where it has them

  // The row with the editor's value text and, for choices it names, their names.
  constexpr ParameterRow Shown(ValueText t, std::span<const char* const> names = {}) const {
    ParameterRow row = *this;
    row.text = t;
    row.choiceNames = names;
    return row;
  }
  // The row whose choices a menu or caption names: the full names and, where a menu paints shorter
  // ones, those.
  constexpr ParameterRow Named(std::span<const char* const> names,
                               std::span<const char* const> painted = {}) const {
    ParameterRow row = *this;
    row.choiceNames = names;
    row.paintedNames = painted;
    return row;
  }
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

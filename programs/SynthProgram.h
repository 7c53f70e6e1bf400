#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/effects/Distortion.h"
#include "engine/record/ProgramKeys.h"
#include "engine/record/SynthParameters.h"

namespace Quillfen {

class Distortion;

// One entry of a program's key table: the key text and its index, which is also the parameter index.
struct ProgramKey {
  ProgramKey(int32_t keyIndex, std::string keyName) : name(std::move(keyName)), index(keyIndex) {}

  std::string name;
  int32_t index;
};

// The index that a key lookup yields for a text that names no key; every later step ignores it.
inline constexpr int32_t kNoProgramKey = kProgramKeyCount;

// BassLayerAmount holds its parameter's plain value, which reaches past 1.0.
inline constexpr int32_t kBassLayerAmountKey = 80;
inline constexpr double kBassLayerAmountMax = 1.259;

// Keys whose values program files carry by name.
inline constexpr int32_t kOscWaveformKeys[3] = {1, 22, 43};
inline constexpr int32_t kDistortionTypeKey = 102;
inline constexpr int32_t kFilterMode1Key = 118;
inline constexpr int32_t kFilterMode2Key = 119;

// A named sound: its record and its name, with the table of the 159 key names that every program
// shares. Copies are deep.
class SynthProgram {
 public:
  // The default program "Basic Bass Drum": the record's defaults plus the three-oscillator drum voicing.
  SynthProgram();
  SynthProgram(const SynthProgram&) = default;
  SynthProgram& operator=(const SynthProgram&) = default;
  SynthProgram(SynthProgram&&) = default;
  SynthProgram& operator=(SynthProgram&&) = default;
  virtual ~SynthProgram() = default;

  // The value of key index 0..139 as the record holds it (unlimited); 0.0 for reserved keys and outside.
  double GetValue(int32_t index) const;
  // Stores a value limited to 0..1 (0..1.259 for BassLayerAmount) into key index 0..139; a NaN is refused
  // and leaves the field as it was, since the limits cannot order it. Other indices change nothing.
  void SetValue(int32_t index, double value);

  // The values of a preset chunk: the 512 points of the factory curve of the program's distortion type
  // (as the unit holds it), then the 159 values in key order; 0.0 for curve points the unit lacks.
  static constexpr int32_t kChunkValueCount = 512 + kProgramKeyCount;
  std::array<double, kChunkValueCount> MakeChunkValues(const Distortion& unit) const;

  // Exact, case-sensitive match of the whole text; kNoProgramKey when no key has that name.
  int32_t FindKeyIndex(std::string_view text) const;
  // The key text of index 0..158; empty outside.
  std::string_view KeyName(int32_t index) const;

  const std::vector<ProgramKey>& Keys() const;

  // Writes this program as a program text file (name line, 159 key lines, curve line, waveform line).
  // False for an empty path or a file that cannot be created or written in full, which is not left
  // behind cut short.
  bool WriteTextFile(const std::string& path, std::string_view curveText, std::string_view waveText) const;
  // Reads a program text file into this program (a fresh default program) and sets curveText to the
  // file's curve text when it has one. False only for an empty path or a file that cannot be opened.
  bool ReadTextFile(const std::string& path, std::string& curveText);

  SynthParameters parameters;
  std::string name;
};

}  // namespace Quillfen

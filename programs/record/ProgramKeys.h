#pragma once

#include <array>

#include "programs/record/SynthParameters.h"

namespace Quillfen {

inline constexpr int kRecordKeyCount = 140;   // keys 0..139 have a field in the record
inline constexpr int kProgramKeyCount = 159;  // 140..158 are "Reserved_00".."Reserved_18"

// One row of the key table: the key text, the record field that holds it and its default.
struct KeyField {
  const char* name;
  double SynthParameters::*field;
  double defaultValue;
};

extern const std::array<KeyField, kRecordKeyCount> kKeyFields;

// The key text of index 0..158, or nullptr outside.
const char* ProgramKeyName(int index);

// The record's field of key index 0..139, or nullptr for the reserved keys and outside.
double* KeyFieldOf(SynthParameters& record, int index);
const double* KeyFieldOf(const SynthParameters& record, int index);

}  // namespace Quillfen

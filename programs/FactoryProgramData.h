#pragma once

#include <array>
#include <initializer_list>

#include "engine/record/SynthParameters.h"
#include "programs/FactoryBank.h"

namespace Quillfen {

// One key that a factory program changes, by its field in the record.
struct FactoryKeySetting {
  double SynthParameters::*field;
  double value;
};

inline constexpr int kNoBaseProgram = -1;

// One factory program as data: its name, the position of the program it builds on (or kNoBaseProgram
// for one built on the record's defaults) and the keys it changes, stored in order.
struct FactoryProgramData {
  const char* name;
  int base;
  std::initializer_list<FactoryKeySetting> keys;
};

// The bank by position. A base always lies before the program built on it.
const std::array<FactoryProgramData, kFactoryProgramCount>& FactoryProgramTable();

}  // namespace Quillfen

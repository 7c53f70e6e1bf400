#include "programs/FactoryBank.h"

#include "programs/FactoryProgramData.h"

namespace Quillfen {

namespace {

// Applies a program's base chain first, then its own keys, straight into the record without limits.
void ApplyProgram(const std::array<FactoryProgramData, kFactoryProgramCount>& table, int position,
                  SynthParameters& record) {
  const FactoryProgramData& program = table[static_cast<size_t>(position)];
  // Only an earlier position can be a base, so a chain always ends.
  if (program.base >= 0 && program.base < position) ApplyProgram(table, program.base, record);
  for (const FactoryKeySetting& key : program.keys) record.*key.field = key.value;
}

}  // namespace

FactoryBank BuildFactoryBank() {
  const auto& table = FactoryProgramTable();
  FactoryBank bank;
  bank.reserve(kFactoryProgramCount);
  SynthProgram scratch;
  for (int position = 0; position < kFactoryProgramCount; ++position) {
    scratch.parameters.SetDefaults();
    ApplyProgram(table, position, scratch.parameters);
    scratch.name = table[static_cast<size_t>(position)].name;
    bank.push_back(scratch);
  }
  return bank;
}

}  // namespace Quillfen

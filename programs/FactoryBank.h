#pragma once

#include <vector>

#include "programs/SynthProgram.h"

namespace Quillfen {

inline constexpr int kFactoryProgramCount = 128;

// The factory programs in preset order; position i becomes preset i.
using FactoryBank = std::vector<SynthProgram>;

// The 128 factory programs, the same on every call. Each starts from the record's defaults (or from its
// base program) and takes its values unlimited, so the few entries above 1.0 reach the presets as stored.
FactoryBank BuildFactoryBank();

}  // namespace Quillfen

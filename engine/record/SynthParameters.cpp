/*
 * Fills a record from the key table's defaults and converts the global transpose and decibel
 * levels into plain factors.
 */
#include "engine/record/SynthParameters.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/record/ProgramKeys.h"

namespace Quillfen {

void SynthParameters::SetDefaults() {
  for (const KeyField& key : kKeyFields) this->*key.field = key.defaultValue;
  transposeFactor = 1.0;
}

double TransposeFactorFromGlobal(double x) {
  if (x == 0.5) return 1.0;
  // x = 0.25 gives kSemitone to the power -6, about 0.707, and x = 0 gives one octave down.
  if (x < 0.5) return Quillfen::Pow(kSemitone, (1.0 - 2.0 * x) * -12.0);
  return Quillfen::Pow(kSemitone, (x - 0.5) * 2.0 * 12.0);
}

double DecibelsToGain(double decibels) { return Quillfen::Pow(10.0, decibels / 20.0); }

}  // namespace Quillfen

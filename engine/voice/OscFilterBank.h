#pragma once

#include <cstdint>

#include "engine/blocks/BiquadTweakedButterworthHP.h"
#include "engine/blocks/BiquadTweakedButterworthLP.h"
#include "engine/blocks/IQfFilter.h"
#include "engine/blocks/QfFilterPaulKellett.h"

namespace Quillfen {

// One side of an oscillator's filter unit: the four filters that a type setting chooses from.
class OscFilterBank {
 public:
  OscFilterBank();

  // The filter of type index t = floor(4 * value + 0.5); types 1 and 2 share the Kellett high-pass,
  // and every value outside the five types (NaN included) selects the low-pass.
  IQfFilter* Select(double typeValue);

  void SetSampleRate(double rate);
  void Reset();

  QfFilterPaulKellett lowPass;
  QfFilterPaulKellett highPass;
  BiquadTweakedButterworthHP butterworthHP;
  BiquadTweakedButterworthLP butterworthLP;
};

}  // namespace Quillfen

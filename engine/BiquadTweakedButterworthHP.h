#pragma once

#include "engine/BiquadTweakedButterworth.h"

namespace Quillfen {

// High-pass whose damping reaches zero at full resonance.
class BiquadTweakedButterworthHP : public BiquadTweakedButterworth {
 public:
  double Process(double input, double cutoff, double resonance) override;
};

}  // namespace Quillfen

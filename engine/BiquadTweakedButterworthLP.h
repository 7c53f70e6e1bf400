#pragma once

#include "engine/BiquadTweakedButterworth.h"

namespace Quillfen {

// Low-pass whose resonance is scaled down so that some damping always remains.
class BiquadTweakedButterworthLP : public BiquadTweakedButterworth {
 public:
  double Process(double input, double cutoff, double resonance) override;

  double resonanceScale = 0.99;
};

}  // namespace Quillfen

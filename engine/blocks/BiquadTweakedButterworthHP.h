#pragma once

#include "engine/blocks/BiquadTweakedButterworth.h"

namespace Quillfen {

// High-pass whose damping reaches zero at full resonance.
class BiquadTweakedButterworthHP : public BiquadTweakedButterworth {
 public:
  double Process(double input, double cutoff, double resonance) override {
    if (NeedsDesign(cutoff, resonance)) Design(cutoff, resonance);
    return Run(input);
  }

 private:
  // The coefficients for a new cutoff or resonance.
  void Design(double cutoff, double resonance);
};

}  // namespace Quillfen

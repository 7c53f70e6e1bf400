#pragma once

#include "engine/blocks/BiquadTweakedButterworth.h"

namespace Quillfen {

// Low-pass whose resonance is scaled down so that some damping always remains.
class BiquadTweakedButterworthLP : public BiquadTweakedButterworth {
 public:
  double Process(double input, double cutoff, double resonance) override {
    Follow(cutoff, resonance);
    return Run(input);
  }
  // The design part of that step alone: the coefficients for these settings, the history untouched.
  void Follow(double cutoff, double resonance) {
    if (NeedsDesign(cutoff, resonance)) Design(cutoff, resonance);
  }

  double resonanceScale = 0.99;

 private:
  // The coefficients for a new cutoff or resonance.
  void Design(double cutoff, double resonance);
};

}  // namespace Quillfen

#pragma once

#include <bit>
#include <cstdint>

#include "engine/blocks/BiquadTweakedButterworth.h"
#include "engine/core/IndexMemo.h"

namespace Quillfen {

// High-pass whose damping reaches zero at full resonance.
class BiquadTweakedButterworthHP : public BiquadTweakedButterworth {
 public:
  // Designs remembered by the sample index since a note started, for filters that follow an
  // envelope: the cutoff and resonance of each entry, and the rate, cutoff scale and least cutoff of
  // them all (a filter with others forgets the entries first).
  struct Designs {
    // Stream preparation only.
    void Prepare(double rate, double seconds) { memo.Prepare(rate, seconds); }
    // a0, b1, b2 (a1 is -2 a0 and a2 is a0), and the four-stage filter's feedback for the same cutoff
    // and resonance, which an oscillator filter runs beside this one.
    IndexMemo<2, 4> memo;
    double context[3] = {};
  };

  double Process(double input, double cutoff, double resonance) override {
    Follow(cutoff, resonance);
    return Run(input);
  }
  // The design part of a step alone: the coefficients for these settings, the history untouched.
  void Follow(double cutoff, double resonance) {
    if (NeedsDesign(cutoff, resonance)) Design(cutoff, resonance);
  }
  // The same step with a new design looked up in (or added to) `designs` at the note's sample `index`.
  [[gnu::always_inline]] double Process(double input, double cutoff, double resonance, Designs& designs,
                                        uint32_t index) {
    Follow(cutoff, resonance, designs, index);
    return Run(input);
  }
  // Its design part alone.
  [[gnu::always_inline]] void Follow(double cutoff, double resonance, Designs& designs, uint32_t index) {
    if (NeedsDesign(cutoff, resonance)) {
      const double in[2] = {cutoff, resonance};
      const double* c = SameContext(designs) ? designs.memo.Find(index, in) : nullptr;
      if (c != nullptr) {
        // -2 a0 is exact, so these are the bits Design gives.
        a0 = c[0];
        a1 = -2.0 * c[0];
        a2 = c[0];
        b1 = c[1];
        b2 = c[2];
      } else {
        DesignAndRemember(cutoff, resonance, designs, index);
      }
    }
  }

  // Whether `designs` holds entries of this filter's rate, cutoff scale and least cutoff.
  bool Remembers(const Designs& designs) const { return SameContext(designs); }

 private:
  // The coefficients for a new cutoff or resonance.
  void Design(double cutoff, double resonance);
  bool SameContext(const Designs& designs) const {
    return std::bit_cast<uint64_t>(sampleRate) == std::bit_cast<uint64_t>(designs.context[0]) &&
           std::bit_cast<uint64_t>(cutoffScale) == std::bit_cast<uint64_t>(designs.context[1]) &&
           std::bit_cast<uint64_t>(minCutoff) == std::bit_cast<uint64_t>(designs.context[2]);
  }
  // Designs and stores the result at `index`; entries of another rate, scale or least cutoff are
  // forgotten first.
  void DesignAndRemember(double cutoff, double resonance, Designs& designs, uint32_t index);
};

}  // namespace Quillfen

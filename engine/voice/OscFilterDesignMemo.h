#pragma once

#include <bit>
#include <cstdint>
#include <memory>

#include "engine/blocks/BiquadTweakedButterworth.h"

namespace Quillfen {

// The oscillator filters' designs remembered by their exact inputs. While a filter envelope moves,
// every oscillator filter is designed anew each sample (a tangent, divisions); voices struck together
// with one velocity move alike, so most of those designs repeat one made a moment before. An entry
// holds the biquad's coefficients and the four stages' feedback for one cutoff, resonance, rate and
// biquad type, and is used only when all four match bit for bit: the stored values are then the
// ones a new design would give. A miss designs as before and takes the entry's place.
class OscFilterDesignMemo {
 public:
  struct Design {
    double a0, a1, a2, b1, b2;
    double feedback;  // the four stages' resonance feedback
  };

  OscFilterDesignMemo();

  // Whether the memo may stand in for this biquad's designs: only for the design constants that
  // every oscillator filter has, since they are not part of an entry's inputs.
  static bool Serves(const BiquadTweakedButterworth& biquad, bool highPass);

  [[gnu::always_inline]] const Design* Find(double cutoff, double resonance, double rate,
                                            bool highPass) const {
    const Entry& e = entries[Index(cutoff, resonance)];
    const bool same = e.cutoff == std::bit_cast<uint64_t>(cutoff) &&
                      e.resonance == std::bit_cast<uint64_t>(resonance) &&
                      e.rate == std::bit_cast<uint64_t>(rate) && e.kind == Kind(highPass);
    return same ? &e.design : nullptr;
  }

  void Store(double cutoff, double resonance, double rate, bool highPass, const Design& design) {
    Entry& e = entries[Index(cutoff, resonance)];
    e.cutoff = std::bit_cast<uint64_t>(cutoff);
    e.resonance = std::bit_cast<uint64_t>(resonance);
    e.rate = std::bit_cast<uint64_t>(rate);
    e.kind = Kind(highPass);
    e.design = design;
  }

 private:
  // Enough for a block's worth of a falling cutoff or two, so that the second group of voices of a
  // chord still finds what the first one designed.
  static constexpr int kIndexBits = 11;
  static constexpr uint64_t kEmpty = 0;

  struct Entry {
    uint64_t cutoff = 0, resonance = 0, rate = 0;
    uint64_t kind = kEmpty;
    Design design = {};
  };

  static uint64_t Kind(bool highPass) { return highPass ? 1 : 2; }
  static uint64_t Index(double cutoff, double resonance) {
    const uint64_t bits = std::bit_cast<uint64_t>(cutoff) ^ (std::bit_cast<uint64_t>(resonance) >> 7);
    return (bits * 0x9E3779B97F4A7C15ull) >> (64 - kIndexBits);
  }

  std::unique_ptr<Entry[]> entries;
};

}  // namespace Quillfen

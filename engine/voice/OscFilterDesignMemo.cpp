/*
 * Decides whether a biquad has the default design constants, the only case in which the memo's
 * entries, keyed without those constants, may stand in for it.
 */
#include "engine/voice/OscFilterDesignMemo.h"

#include "engine/blocks/BiquadTweakedButterworthHP.h"
#include "engine/blocks/BiquadTweakedButterworthLP.h"

namespace Quillfen {

// The table has 2^11 = 2048 zeroed entries. Their kind 0 never equals Kind's 1 or 2, so no fresh
// entry matches.
OscFilterDesignMemo::OscFilterDesignMemo() : entries(std::make_unique<Entry[]>(size_t{1} << kIndexBits)) {}

// Bits are compared against a default-built filter of the same kind, and the cast assumes a
// low-pass whenever highPass is false.
bool OscFilterDesignMemo::Serves(const BiquadTweakedButterworth& biquad, bool highPass) {
  const auto same = [](double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
  };
  if (highPass) {
    static const BiquadTweakedButterworthHP plain;
    return same(biquad.cutoffScale, plain.cutoffScale) && same(biquad.minCutoff, plain.minCutoff);
  }
  static const BiquadTweakedButterworthLP plain;
  return same(biquad.cutoffScale, plain.cutoffScale) && same(biquad.minCutoff, plain.minCutoff) &&
         same(static_cast<const BiquadTweakedButterworthLP&>(biquad).resonanceScale, plain.resonanceScale);
}

}  // namespace Quillfen

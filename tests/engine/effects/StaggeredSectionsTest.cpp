#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/curves/DistortionDataProvider.h"
#include "engine/effects/DumpExpand.h"
#include "engine/effects/Equalizer.h"
#include "engine/effects/FilterUnit.h"
#include "engine/effects/StaggeredSections.h"

using namespace Quillfen;

namespace {

// The equalizer, dump/expand and filter unit in a row over blocks of several lengths, with gains,
// sweeps, cutoffs, types and the balance moving between them (glides and settled stretches); every
// output sample in order.
std::vector<uint64_t> RenderEffects() {
  static const DistortionDataProvider provider;
  Equalizer eq;
  DumpExpand dumpExpand;
  FilterUnit unit;
  unit.Init(provider);
  constexpr int32_t kMaxBlock = 512;
  eq.SetBlockSize(kMaxBlock);
  dumpExpand.SetBlockSize(kMaxBlock);
  unit.SetBlockSize(kMaxBlock);
  StereoBuffer io(kMaxBlock);
  std::vector<uint64_t> bits;
  int64_t t = 0;
  const int32_t lengths[] = {512, 37, 1, 100, 3, 512, 512, 64};
  for (int32_t block = 0; block < 96; ++block) {
    switch (block % 24) {
      case 0:
        for (int32_t band = 0; band < 3; ++band) eq.SetGain(band, 0.2 + 0.3 * band + 0.01 * (block / 24));
        dumpExpand.SetSweep(block % 48 == 0 ? 0.3 : 0.8);
        break;
      case 8:
        unit.SetFilter1Type((block / 24) / 3.0);
        unit.SetFilter2Type((block / 24 + 2) / 5.0);
        unit.SetBalance(0.3);
        break;
      case 16:
        unit.SetCutoff(block % 48 == 16 ? 0.4 : 0.7);
        unit.SetResonance(0.6);
        break;
      default:
        break;
    }
    const int32_t n = lengths[block % 8];
    for (int32_t i = 0; i < n; ++i, ++t) {
      io.left[i] =
          0.5 * std::sin(0.031 * static_cast<double>(t)) + 0.2 * std::sin(0.7 * static_cast<double>(t));
      io.right[i] = block % 24 > 20 ? 0.0 : 0.4 * std::cos(0.023 * static_cast<double>(t));
    }
    eq.Process(io, n);
    dumpExpand.Process(io, n);
    unit.Process(io, n);
    for (int32_t i = 0; i < n; ++i) {
      bits.push_back(std::bit_cast<uint64_t>(io.left[i]));
      bits.push_back(std::bit_cast<uint64_t>(io.right[i]));
    }
  }
  return bits;
}

}  // namespace

TEST(StaggeredSections, TheWideRunsGiveTheBaselineBits) {
  if (!UseWideSections(true)) GTEST_SKIP() << "this processor has no AVX";
  const std::vector<uint64_t> wide = RenderEffects();
  UseWideSections(false);
  const std::vector<uint64_t> baseline = RenderEffects();
  UseWideSections(true);
  ASSERT_EQ(wide.size(), baseline.size());
  for (size_t i = 0; i < wide.size(); ++i) ASSERT_EQ(wide[i], baseline[i]) << "sample " << i / 2;
}

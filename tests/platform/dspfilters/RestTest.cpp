#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/dspfilters/SmoothedFilterDesign.h"

namespace {

// Two channels run side by side with their rest fill, and each channel run on its own, where no
// fill is ever taken: through signal, a long silence that brings every memory to rest, a block of
// -0, and signal again, both give the same bits at every sample.
TEST(DspRest, SectionsWakingFromRestMatchSectionsThatNeverSlept) {
  using Form = Dsp::DirectFormI;
  const Dsp::BiquadStage stages[3] = {
      {0.2, 0.4, 0.2, -0.5, 0.3}, {-0.7, 0.1, -0.05, 0.2, 0.1}, {1.0, -1.9, 0.9, -1.8, 0.81}};
  Dsp::SeriesSections<2, Form> both;
  Dsp::SeriesSections<1, Form> alone[2];
  for (int k = 0; k < 3; ++k) {
    both.stages[k] = stages[k];
    for (auto& a : alone) a.stages[k] = stages[k];
  }
  both.count = 3;
  for (auto& a : alone) a.count = 3;

  constexpr int kBlock = 64;
  bool filled = false;
  for (int block = 0; block < 2000; ++block) {
    std::vector<double> left(kBlock), right(kBlock);
    for (int j = 0; j < kBlock; ++j) {
      const bool loud = block < 3 || block >= 1990;
      left[j] = loud ? std::sin(0.3 * (block * kBlock + j)) : 0.0;
      right[j] = loud ? std::cos(0.17 * (block * kBlock + j)) : (block == 1500 ? -0.0 : 0.0);
    }
    std::vector<double> l1 = left, r1 = right;
    double* lanes[2] = {left.data(), right.data()};
    double* one[2][1] = {{l1.data()}, {r1.data()}};
    Dsp::RunSections(both, 0, kBlock, lanes);
    Dsp::RunSections(alone[0], 0, kBlock, one[0]);
    Dsp::RunSections(alone[1], 0, kBlock, one[1]);
    for (int j = 0; j < kBlock; ++j) {
      ASSERT_EQ(std::bit_cast<uint64_t>(left[j]), std::bit_cast<uint64_t>(l1[j])) << block << " " << j;
      ASSERT_EQ(std::bit_cast<uint64_t>(right[j]), std::bit_cast<uint64_t>(r1[j])) << block << " " << j;
    }
    if (block == 1800) filled = both.state[0][2].y1 == 0.0 && both.state[1][2].y1 == 0.0;
  }
  EXPECT_TRUE(filled) << "the silence never brought the sections to rest";
}

}  // namespace

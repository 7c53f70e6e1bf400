#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/core/WideKernels.h"
#include "engine/curves/DistortionDataProvider.h"
#include "engine/effects/DumpExpand.h"
#include "engine/effects/Equalizer.h"
#include "engine/effects/FilterUnit.h"
#include "engine/effects/StaggeredSections.h"
#include "tests/platform/dspfilters/KitTestSupport.h"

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
  if (!UseWideKernels(true)) GTEST_SKIP() << "this processor has no AVX";
  const std::vector<uint64_t> wide = RenderEffects();
  UseWideKernels(false);
  const std::vector<uint64_t> baseline = RenderEffects();
  UseWideKernels(true);
  ASSERT_EQ(wide.size(), baseline.size());
  for (size_t i = 0; i < wide.size(); ++i) ASSERT_EQ(wide[i], baseline[i]) << "sample " << i / 2;
}

// Two filters fed the same input beside each other in one pass give, bit for bit, what each gives in
// its own run, and keep the same memories (a tail flushed at the end of a block included); one that
// glides, has more sections, or keeps another form says no and runs on its own.
TEST(StaggeredSections, TwoFiltersInOnePassMatchTheirOwnRuns) {
  namespace R = Dsp::RBJ::Design;
  namespace C = Dsp::ChebyshevI::Design;
  namespace B = Dsp::Butterworth::Design;
  using Form = Dsp::DirectFormI;
  struct Kind {
    kit_test::FilterPtr (*make)();
    double order;  // 0: the design has none
  };
  const Kind kinds[] = {
      {kit_test::Make<R::LowPass, Form>, 0},    {kit_test::Make<C::HighPass<4>, Form>, 2},
      {kit_test::Make<C::LowPass<4>, Form>, 4}, {kit_test::Make<B::BandPass<2>, Form>, 2},
      {kit_test::Make<C::LowPass<4>, Form>, 3},
  };
  auto make = [](const Kind& kind, double cutoff) {
    kit_test::FilterPtr f = kind.make();
    // One set, which applies at once; a later one glides.
    f->ApplyParameters(
        kind.order > 0 ? kit_test::ParamsWith(*f, {{Dsp::idOrder, kind.order}, {Dsp::idFrequency, cutoff}})
                       : kit_test::ParamsWith(*f, {{Dsp::idFrequency, cutoff}}));
    return f;
  };
  auto memories = [](const Dsp::Filter& f) {
    Dsp::TwoChannelSections s;
    EXPECT_TRUE(f.LendSections(s));
    std::vector<uint64_t> bits;
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < s.count; ++k)
        for (const double v : {s.state[c][k].x1, s.state[c][k].x2, s.state[c][k].y1, s.state[c][k].y2})
          bits.push_back(std::bit_cast<uint64_t>(v));
    return bits;
  };
  constexpr int kBlock = 48;
  // Each pair runs beside each other with two lanes and, staggered, with four.
  auto check = [&](auto staggered) {
    for (const Kind& kindA : kinds) {
      for (const Kind& kindB : kinds) {
        auto a = make(kindA, 900.0), b = make(kindB, 3000.0);
        auto ownA = make(kindA, 900.0), ownB = make(kindB, 3000.0);
        for (int block = 0; block < 40; ++block) {
          std::vector<double> left(kBlock), right(kBlock);
          for (int j = 0; j < kBlock; ++j) {
            const int t = block * kBlock + j;
            // A tone, a tail below the flush level, the tone, silence long enough to bring every memory
            // to rest (-0 in one block), a held value, and the tone again.
            const double level = block == 3 ? 1e-22 : 1.0;
            left[j] = level * std::sin(0.3 * t);
            right[j] = level * std::cos(0.17 * t) * (j % 9 == 0 ? -1.0 : 0.5);
            if (block >= 6 && block < 38) {
              left[j] = block < 26 ? 0.0 : 0.25;
              right[j] = block < 26 ? (block == 20 ? -0.0 : 0.0) : -0.5;
            }
          }
          // A few short blocks, one sample long included.
          const int n = block == 1 ? 1 : block == 2 ? 2 : block == 4 ? 7 : kBlock;
          std::vector<double> outA[2] = {left, right}, outB[2] = {left, right};
          double* channelsA[2] = {outA[0].data(), outA[1].data()};
          double* channelsB[2] = {outB[0].data(), outB[1].data()};
          ownA->RunBlock(n, channelsA);
          ownB->RunBlock(n, channelsB);

          Dsp::TwoChannelSections sa, sb;
          const bool lent = a->LendSections(sa) && b->LendSections(sb);
          ASSERT_TRUE(lent);
          std::vector<double> besideA[2] = {left, right}, besideB[2] = {left, right};
          const bool ran = RunBeside<decltype(staggered)::value>(
              sa, sb, left.data(), right.data(), n, [&](int j, Dsp::TwoLanes ya, Dsp::TwoLanes yb) {
                besideA[0][j] = ya[0];
                besideA[1][j] = ya[1];
                besideB[0][j] = yb[0];
                besideB[1][j] = yb[1];
              });
          if (sa.count > 2 || sb.count > 2) {
            EXPECT_FALSE(ran);
            break;
          }
          ASSERT_TRUE(ran);
          a->TakeSectionsBack(sa);
          b->TakeSectionsBack(sb);
          for (int c = 0; c < 2; ++c) {
            for (int j = 0; j < kBlock; ++j) {
              ASSERT_EQ(std::bit_cast<uint64_t>(besideA[c][j]), std::bit_cast<uint64_t>(outA[c][j])) << block;
              ASSERT_EQ(std::bit_cast<uint64_t>(besideB[c][j]), std::bit_cast<uint64_t>(outB[c][j])) << block;
            }
          }
          ASSERT_EQ(memories(*a), memories(*ownA)) << block;
          ASSERT_EQ(memories(*b), memories(*ownB)) << block;
        }
      }
    }
  };
  check(std::false_type{});
  check(std::true_type{});
  // A gliding filter, and one of direct form II, keep their sections to themselves.
  auto gliding = make(kinds[0], 900.0);
  gliding->AssignParameterById(Dsp::idFrequency, 1200.0);
  Dsp::TwoChannelSections s;
  EXPECT_TRUE(gliding->IsGliding());
  EXPECT_FALSE(gliding->LendSections(s));
  EXPECT_FALSE(kit_test::Make<R::LowPass>()->LendSections(s));
}

// Sections in series run staggered in four lanes give, bit for bit, the section-by-section pass and
// leave the same memories: every count of sections that has a staggered run, both forms, blocks shorter than
// the stagger, a start after the block's first sample, and the silence and held values that bring them to
// rest.
TEST(StaggeredSections, StaggeredSeriesMatchesTheSectionBySectionPass) {
  auto check = [](auto form) {
    using Form = decltype(form);
    Dsp::SeriesSections<2, Form> plain;
    for (int k = 0; k < plain.kCapacity; ++k) {
      // Stable sections of every kind: poles from radius 0.3 to 0.97, zeros anywhere.
      const double r = 0.3 + 0.06 * k;
      const double angle = 0.2 + 0.25 * k;
      plain.stages[k] = {0.3 + 0.1 * k, -0.4 + 0.07 * k, 0.2 - 0.03 * k, -2.0 * r * std::cos(angle), r * r};
    }
    for (int count = 1; count <= kMaxStaggered + 1; ++count) {
      plain.count = count;
      for (int c = 0; c < 2; ++c)
        for (auto& state : plain.state[c]) state.Reset();
      Dsp::SeriesSections<2, Form> staggered = plain;
      int t = 0;
      for (int block = 0; block < 60; ++block) {
        const int n = std::array{1, 2, 3, 5, 23, 64, 4, 17}[block % 8];
        const int from = block % 3 == 2 ? n / 2 : 0;
        std::vector<double> left(n), right(n);
        for (int j = 0; j < n; ++j, ++t) {
          const bool quiet = block >= 30 && block < 50;
          left[j] = quiet ? (block < 45 ? 0.0 : 0.25) : std::sin(0.3 * t);
          right[j] = quiet ? (block == 40 ? -0.0 : 0.0) : std::cos(0.17 * t) * (j % 9 == 0 ? -1.0 : 0.5);
        }
        std::vector<double> l2 = left, r2 = right;
        double* one[2] = {left.data(), right.data()};
        double* two[2] = {l2.data(), r2.data()};
        Dsp::RunSections(plain, from, n, one);
        const bool ran = RunStaggeredSeries(staggered, from, n, two);
        // An odd count, or a series too long to have a staggered run, is left to the pass.
        ASSERT_EQ(ran, count % 2 == 0 && count <= kMaxStaggered) << count;
        if (!ran) Dsp::RunSections(staggered, from, n, two);
        for (int j = 0; j < n; ++j) {
          ASSERT_EQ(std::bit_cast<uint64_t>(left[j]), std::bit_cast<uint64_t>(l2[j]))
              << count << " " << block;
          ASSERT_EQ(std::bit_cast<uint64_t>(right[j]), std::bit_cast<uint64_t>(r2[j]))
              << count << " " << block;
        }
        for (int c = 0; c < 2; ++c)
          for (int k = 0; k < count; ++k)
            ASSERT_EQ(std::memcmp(&plain.state[c][k], &staggered.state[c][k], sizeof(Form)), 0)
                << count << " " << block << " " << k;
      }
    }
  };
  check(Dsp::DirectFormI{});
  check(Dsp::DirectFormII{});
}

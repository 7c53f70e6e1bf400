#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/effects/EnvFollower.h"
#include "engine/effects/OutputLimiter.h"
#include "tests/support/NonFinite.h"

using namespace Quillfen;

TEST(OutputLimiter, SettledValues) {
  OutputLimiter lim;
  for (int i = 0; i < 1000; ++i) lim.Advance();
  EXPECT_EQ(lim.thresholdSmoother.state, 0.705);
  EXPECT_EQ(lim.ratio, 1000.0);
  EXPECT_EQ(lim.kneeWidth, 0.02);
  EXPECT_EQ(lim.kneeStart, 0.695);
  EXPECT_EQ(lim.kneeEnd, 0.715);
  struct Case {
    double in, out;
  };
  const Case cases[] = {{0.5, 0.5},        {-0.5, -0.5},       {0.9, 0.705195},
                        {-0.9, -0.705195}, {0.705, 0.7025025}, {0.0, 0.0}};
  // The expected values are decimal roundings of the curve: equal to within the last bits.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(lim.Transfer(c.in), c.out) << c.in;
  // Inside the knee the square of d is taken first: (1/R - 1) * d^2 / (2W), bit for bit.
  const Case knee[] = {{0.7071, 0.70344341025}, {0.714, 0.7049840249999999}, {-0.70297, -0.7013835655225}};
  for (const Case& c : knee) EXPECT_EQ(lim.Transfer(c.in), c.out) << c.in;
}

TEST(OutputLimiter, ModeRoundsWithoutClampAndOnlyModeOneSetsTheCurve) {
  OutputLimiter lim;
  struct Case {
    double value;
    int32_t mode;
  };
  const Case cases[] = {{0.0, 0}, {0.49, 0}, {0.5, 1}, {1.0, 1}, {1.7, 2}, {-0.6, -1}};
  for (const Case& c : cases) {
    lim.SetMode(c.value);
    EXPECT_EQ(lim.mode, c.mode) << c.value;
  }
  lim.SetMode(kNaN);
  lim.SetMode(1e300);
  EXPECT_EQ(lim.mode, -1);
  // Outside mode 1 the threshold still glides but the curve keeps its construction shape.
  lim.SetMode(0.0);
  lim.SetThreshold(0.3);
  lim.Advance();
  EXPECT_EQ(lim.thresholdSmoother.state, 0.9944 * 0.705 + 0.005600000000000049 * 0.3);
  EXPECT_EQ(lim.ratio, 10.0);
  EXPECT_EQ(lim.kneeWidth, 0.5);
  EXPECT_EQ(lim.kneeStart, 0.0);
  EXPECT_EQ(lim.kneeEnd, 0.0);
}

TEST(OutputLimiter, LevelJumpsNeverFlipOrBoostTheSignal) {
  for (const auto& [from, to] : {std::pair{0.705, 0.05}, std::pair{0.05, 1.0}, std::pair{1.0, 0.3}}) {
    OutputLimiter lim;
    lim.SetThreshold(from);
    for (int i = 0; i < 5000; ++i) lim.Advance();
    lim.SetThreshold(to);
    for (int step = 0; step < 3000; ++step) {
      lim.Advance();
      double previous = -1.0;
      for (double x = 0.0; x <= 2.0; x += 0.01) {
        const double y = lim.Transfer(x);
        ASSERT_GE(y, 0.0) << from << "->" << to << " step " << step << " x " << x;
        ASSERT_LE(y, x) << from << "->" << to << " step " << step << " x " << x;
        ASSERT_GE(y, previous) << from << "->" << to << " step " << step << " x " << x;
        ASSERT_EQ(lim.Transfer(-x), -y);
        previous = y;
      }
    }
    EXPECT_NEAR(lim.Transfer(1.5), to + (1.5 - to) / 1000.0, 1e-6);
  }
}

TEST(OutputLimiter, ZeroLevelSettlesOnAnExactZero) {
  OutputLimiter lim;
  lim.SetThreshold(0.0);
  lim.SetThreshold(kNaN);  // refused
  EXPECT_EQ(lim.threshold, 0.0);
  for (int i = 0; i < 200000; ++i) lim.Advance();
  EXPECT_EQ(lim.thresholdSmoother.state, 0.0);
  EXPECT_EQ(lim.Transfer(0.5), 0.0005);
}

TEST(EnvFollower, CoefficientsFollowTheSampleRate) {
  EnvFollower f;
  EXPECT_EQ(f.attackCoef, std::exp(-1.0 / (44100.0 * 0.01)));
  EXPECT_EQ(f.releaseCoef, std::exp(-1.0 / (44100.0 * 0.5)));
  f.attackTime = 0.002;
  f.SetSampleRate(96000.0);
  EXPECT_EQ(f.attackCoef, std::exp(-1.0 / (96000.0 * 0.002)));
  EXPECT_EQ(f.releaseCoef, std::exp(-1.0 / (96000.0 * 0.5)));
  f.SetSampleRate(-48000.0);  // refused: it would make the levels grow without end
  EXPECT_EQ(f.GetSampleRate(), 96000.0);
}

TEST(EnvFollower, AttacksReleasesAndCountsLoudInputAsFullScale) {
  EnvFollower f;
  for (int k = 1; k <= 2000; ++k) {
    f.Follow(0.5, -3.0);
    ASSERT_NEAR(f.levelLeft, 0.5 * (1.0 - std::pow(f.attackCoef, k)), 1e-14) << k;
    ASSERT_NEAR(f.levelRight, 1.0 - std::pow(f.attackCoef, k), 1e-14) << k;
  }
  const double held = f.levelLeft;
  const double heldRight = f.levelRight;
  f.Follow(0.0, kNaN);  // NaN counts as full scale
  EXPECT_EQ(f.levelLeft, f.releaseCoef * held);
  EXPECT_EQ(f.levelRight, (1.0 - f.attackCoef) * 1.0 + f.attackCoef * heldRight);
  f.Decay(1102);
  EXPECT_NEAR(f.levelLeft, f.releaseCoef * held * std::pow(f.releaseCoef, 1102), 1e-14);
  EXPECT_NEAR(f.levelLeft / held, std::exp(-1.0 / 20.0) * f.releaseCoef, 1e-4);
  // Long silence ends on an exact zero instead of running through subnormals.
  f.Decay(2000000);
  EXPECT_EQ(f.levelLeft, 0.0);
  EXPECT_EQ(f.levelRight, 0.0);
}

// A block gives exactly the levels of one step per sample, whichever stretches of it may skip the
// flush: loud and quiet signals, levels that fall through the flush threshold within a block, NaN,
// negative or oversized levels, and coefficients outside 0..1 or too small to keep a level alive.
TEST(EnvFollower, BlockEqualsOneStepPerSample) {
  struct Case {
    const char* name;
    double startLeft, startRight;
    double rate;
    double attackCoef, releaseCoef;  // 0: as the rate gives them
    double amplitude;                // of a decaying tone; 0 is silence
  };
  const Case cases[] = {
      {"tone from rest", 0.0, 0.0, 44100.0, 0.0, 0.0, 0.9},
      {"loud beyond full scale", 0.3, 0.0, 44100.0, 0.0, 0.0, 4.0},
      {"quiet tone", 1e-6, 1e-6, 44100.0, 0.0, 0.0, 1e-7},
      {"silence after a loud level", 0.8, 0.7, 44100.0, 0.0, 0.0, 0.0},
      {"falling through the threshold", 1.05e-30, 5e-30, 44100.0, 0.0, 0.0, 0.0},
      {"one side at rest", 0.0, 0.5, 96000.0, 0.0, 0.0, 0.0},
      {"steep fall", 1e-10, 3e-10, 0.0, 0.5, 0.6, 0.0},
      {"steep fall with a faint tone", 1e-10, 3e-10, 0.0, 0.5, 0.6, 1e-12},
      {"coefficients of 1", 0.5, 0.5, 0.0, 1.0, 1.0, 0.3},
      {"coefficient above 1", 0.5, 0.5, 0.0, 0.9, 1.5, 0.3},
      {"no number as coefficient", 0.5, 0.5, 0.0, kNaN, 0.9, 0.3},
      {"negative level", -0.5, -1e-29, 44100.0, 0.0, 0.0, 0.2},
      {"level no number", kNaN, 0.5, 44100.0, 0.0, 0.0, 0.2},
  };
  for (const Case& c : cases) {
    for (int n : {1, 63, 64, 65, 200, 512}) {
      EnvFollower block;
      if (c.rate > 0.0) block.SetSampleRate(c.rate);
      if (c.attackCoef != 0.0) block.attackCoef = c.attackCoef;
      if (c.releaseCoef != 0.0) block.releaseCoef = c.releaseCoef;
      EnvFollower steps;
      steps.attackCoef = block.attackCoef;
      steps.releaseCoef = block.releaseCoef;
      std::vector<double> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        const double envelope = c.amplitude * std::exp(-i / 150.0);
        left[static_cast<size_t>(i)] = envelope * std::sin(0.05 * i);
        right[static_cast<size_t>(i)] = i % 97 == 5 ? kNaN : -envelope * std::cos(0.07 * i);
      }
      if (c.amplitude == 0.0) std::fill(right.begin(), right.end(), 0.0);
      // Three blocks in a row, so that a level reached in one starts the next.
      block.levelLeft = steps.levelLeft = c.startLeft;
      block.levelRight = steps.levelRight = c.startRight;
      for (int round = 0; round < 3; ++round) {
        block.FollowBlock(left.data(), right.data(), n);
        for (int i = 0; i < n; ++i) steps.Follow(left[static_cast<size_t>(i)], right[static_cast<size_t>(i)]);
        const double expected[2] = {steps.levelLeft, steps.levelRight};
        const double got[2] = {block.levelLeft, block.levelRight};
        for (int side = 0; side < 2; ++side) {
          if (std::isnan(expected[side])) {
            EXPECT_TRUE(std::isnan(got[side])) << c.name << " n=" << n << " side " << side;
          } else {
            EXPECT_EQ(got[side], expected[side])
                << c.name << " n=" << n << " round " << round << " side " << side;
          }
        }
      }
    }
  }
}

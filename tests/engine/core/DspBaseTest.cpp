/*
 * Tests the engine's basic DSP building blocks one at a time, each driven directly and compared on
 * exact values or bit patterns. The blocks are the bypass crossfade, the grow-only sample buffers,
 * one-pole smoothing, cubic interpolation, clamping and the fractional part. It also covers
 * scaling smoother poles and sample counts from the 44.1 kHz voicing rate to other rates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/DspHelpers.h"
#include "engine/core/SampleBuffers.h"
#include "engine/core/VoicingRate.h"
#include "tests/support/NonFinite.h"

using namespace Quillfen;

namespace {
struct Unit : AudioProcessingUnit {};
}  // namespace

TEST(AudioProcessingUnit, BypassCrossfadeTakes500Steps) {
  for (bool toBypass : {true, false}) {
    Unit u;
    // To test leaving bypass, first reach full bypass: switch, then step until the mix reads 0.
    if (!toBypass) {
      u.SetBypass(true);
      while (u.GetMix() != 0.0) u.StepMix();
    }
    u.SetBypass(toBypass);
    // Switching moves the mix by its first 0.002 step at once.
    EXPECT_EQ(u.GetMix(), toBypass ? 0.998 : 0.002);
    int steps = 0;
    while (u.GetMix() != 0.0 && u.GetMix() != 1.0) {
      u.StepMix();
      ++steps;
    }
    EXPECT_EQ(steps, 499);  // plus the first sample at 0.998 / 0.002: 500 samples
    EXPECT_EQ(u.GetMix(), toBypass ? 0.0 : 1.0);
    EXPECT_EQ(u.FullyBypassed(), toBypass);
  }
}

TEST(AudioProcessingUnit, RepeatedSwitchStartsOneFadeAndReverseJumps) {
  Unit u;
  u.StepMix();
  EXPECT_EQ(u.GetMix(), 1.0);  // never switched: unchanged
  u.SetBypass(true);
  for (int i = 0; i < 100; ++i) u.StepMix();
  const double during = u.GetMix();
  u.SetBypass(true);
  EXPECT_EQ(u.GetMix(), during);
  // Reversing mid-fade does not fade back from the current mix. The mix jumps to 0.002, the first
  // step of a fade out of bypass.
  u.SetBypass(false);
  EXPECT_EQ(u.GetMix(), 0.002);
}

TEST(SampleBuffers, GrowOnlyAndZeroFilled) {
  StereoBuffer b(4);
  b.left[0] = 1.0;
  // Resizing to the same or a smaller size keeps size and contents. Growing zero-fills all eight
  // samples, so the 1.0 written before is gone.
  b.Resize(4);
  b.Resize(2);
  EXPECT_EQ(b.size, 4);
  EXPECT_EQ(b.left[0], 1.0);
  b.Resize(8);
  EXPECT_EQ(b.size, 8);
  EXPECT_EQ(b.capacity, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b.left[i] + b.right[i], 0.0);
  b.Free();
  EXPECT_EQ(b.left, nullptr);
  EXPECT_EQ(b.size, 0);

  MonoBuffer m(3);
  m.data[2] = 5.0;
  // Shrinking the mono buffer leaves the sample past the new size in place; growing to 5 clears
  // it.
  m.Resize(2);
  EXPECT_EQ(m.data[2], 5.0);
  m.Resize(5);
  EXPECT_EQ(m.data[2], 0.0);
}

TEST(OnePoleSmoother, CoefficientPairs) {
  // The expected b values carry the rounding of 1 minus the pole; for example, 1 - 0.99 gives
  // 0.010000000000000009.
  EXPECT_EQ(OnePoleSmoother::WithPole(0.9777).b, 0.022299999999999986);
  EXPECT_EQ(OnePoleSmoother::WithPole(0.99).b, 0.010000000000000009);
  EXPECT_EQ(OnePoleSmoother::WithPole(0.9944).b, 0.005600000000000049);
  // The two-argument form takes b as given. Step then matches pole times the previous output plus
  // b times the input: 0.01, then 0.99*0.01 + 0.01.
  OnePoleSmoother exact(0.99, 0.01);
  EXPECT_EQ(exact.b, 0.01);
  EXPECT_EQ(exact.Step(1.0), 0.01);
  EXPECT_EQ(exact.Step(1.0), 0.99 * 0.01 + 0.01);
}

TEST(CubicInterpolate, ValuesAndExactEnds) {
  EXPECT_EQ(CubicInterpolate(0, 1, 2, 3, 0.5), 1.5);
  EXPECT_EQ(CubicInterpolate(100, 1, 2, -50, 1.0), 2.0);
  EXPECT_EQ(CubicInterpolate(100, 1, 2, -50, 0.0), 1.0);
}

TEST(ClampBuffer, LimitsToUnitRange) {
  double v[] = {1.5, -7.0, 0.25, -1.0};
  ClampBuffer(v, 4);
  EXPECT_EQ(v[0], 1.0);
  EXPECT_EQ(v[1], -1.0);
  EXPECT_EQ(v[2], 0.25);
  EXPECT_EQ(v[3], -1.0);
  // Every value, wherever it falls in the block, takes std::clamp's bits: a NaN passes, -0 stays -0.
  const double values[] = {kNaN, -0.0, 0.0, kInf, -kInf, 1.0, -1.0, 1.0000000000000002, -1e-310, 0.5, -3.0};
  constexpr int32_t kCount = static_cast<int32_t>(std::size(values));
  // Covers every block length from 1 to 11 and every rotation of the values, so each value lands
  // at each position of each block length.
  for (int32_t n = 1; n <= 11; ++n) {
    for (int32_t shift = 0; shift < kCount; ++shift) {
      double block[kCount];
      for (int32_t i = 0; i < n; ++i) block[i] = values[(i + shift) % kCount];
      ClampBuffer(block, n);
      for (int32_t i = 0; i < n; ++i) {
        const double expected = std::clamp(values[(i + shift) % kCount], -1.0, 1.0);
        ASSERT_EQ(std::bit_cast<uint64_t>(block[i]), std::bit_cast<uint64_t>(expected)) << n << " " << i;
      }
    }
  }
}

TEST(DspHelpers, FractionHasTheBitsOfTheTruncatedDifference) {
  const double cases[] = {0.0,
                          -0.0,
                          1e-300,
                          0.25,
                          0.9999999999999999,
                          1.0,
                          1.5,
                          1.9999,
                          2.0,
                          2.75,
                          -0.5,
                          -1.0,
                          -1.25,
                          1e300,
                          5e-324,
                          1e17,
                          -1e17,
                          std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (const double v : cases) {
    // Compared by bits, so signed zeros and NaN must match v - trunc(v) exactly; for infinity the
    // reference is inf - inf, a NaN.
    EXPECT_EQ(std::bit_cast<uint64_t>(Fraction(v)), std::bit_cast<uint64_t>(v - std::trunc(v))) << v;
  }
}

TEST(VoicingRate, SmootherPolesAndLengthsKeepTheirTimeAtEveryRate) {
  // At the voicing rate the values pass unchanged, bit for bit.
  EXPECT_EQ(PoleAtRate(kSmoothingPole, 44100.0), kSmoothingPole);
  EXPECT_EQ(SamplesAtRate(512, 44100.0), 512);
  for (double rate : {22050.0, 48000.0, 96000.0, 192000.0}) {
    // As far in a second at the rate as at the voicing rate.
    const double pole = PoleAtRate(kSmoothingPole, rate);
    // Equal log(pole) times rate means pole^rate, the decay over one second, is the same at every
    // rate.
    EXPECT_NEAR(std::log(pole) * rate, std::log(kSmoothingPole) * 44100.0, 1e-9) << rate;
    EXPECT_EQ(SamplesAtRate(512, rate), static_cast<int>(std::lround(512.0 * rate / 44100.0))) << rate;
  }
  // 2048 * 96000 / 44100 is about 4458.23, which rounds to 4458.
  EXPECT_EQ(SamplesAtRate(2048, 96000.0), 4458);
  EXPECT_EQ(SamplesAtRate(1, 8000.0), 1);  // never below one sample
  // A rate that is not a positive number keeps the voicing values.
  for (double bad : {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(PoleAtRate(0.99, bad), 0.99);
    EXPECT_EQ(SamplesAtRate(512, bad), 512);
  }
}

/*
 * Checks the Modulator LFO: its defaults, its five output shapes, holding the phase under rate
 * zero or bypass, and how the frequency follows the rate and the sample rate. It also checks the
 * shape-name and tempo-division lookups, and the white and pink noise that NoiseGenerator draws
 * from the runtime's rand sequence. The Modulator tests set fields such as phase and depth
 * directly, then read what Step returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/voice/Modulator.h"
#include "engine/voice/NoiseSources.h"
#include "platform/runtime/Random.h"

using namespace Quillfen;

TEST(Modulator, Defaults) {
  Modulator lfo;
  EXPECT_EQ(lfo.depth, 0.5);
  EXPECT_EQ(lfo.maxFrequency, 20.0);
  EXPECT_EQ(lfo.rate, 0.05);
  EXPECT_EQ(lfo.frequency, 1.0);
  // Frequency is rate times maxFrequency, 0.05 × 20 = 1 Hz, and the phase moves by frequency /
  // sample rate on each Step.
  EXPECT_EQ(lfo.increment, 1.0 / 44100.0);
  FmModulator fm;
  EXPECT_EQ(fm.maxFrequency, 10000.0);
  EXPECT_EQ(fm.rate, 0.1);
  EXPECT_EQ(fm.frequency, 1000.0);
  EXPECT_EQ(fm.depth, 0.0);
  EXPECT_EQ(fm.Step(), 0.0);  // depth 0: silent
}

TEST(Modulator, ShapesAndPolarities) {
  // Value at phase 0.25 (top of the sine) and at 0.75 (bottom), depth 1.
  struct Case {
    int32_t shape;
    double top, bottom;
  };
  // Step returns the value at the phase it finds, so setting the phase just before Step chooses
  // the point that is read. Shape 1 keeps the positive half, shape 2 keeps the negative half,
  // shape 3 takes the absolute value and shape 4 inverts the sine.
  const Case cases[] = {{0, 1.0, -1.0}, {1, 1.0, 0.0}, {2, 0.0, -1.0}, {3, 1.0, 1.0}, {4, -1.0, 1.0}};
  for (const Case& c : cases) {
    Modulator lfo;
    lfo.depth = 1.0;
    lfo.SetShape(c.shape);
    lfo.phase = 0.25;
    EXPECT_EQ(lfo.Step(), c.top) << c.shape;
    lfo.phase = 0.75;
    EXPECT_EQ(lfo.Step(), c.bottom) << c.shape;
    EXPECT_EQ(lfo.value, c.bottom) << c.shape;
  }
}

TEST(Modulator, RateZeroAndBypassHoldThePhase) {
  Modulator lfo;
  lfo.depth = 1.0;
  for (int i = 0; i < 100; ++i) lfo.Step();
  const double phase = lfo.phase;
  const double value = lfo.value;
  // Neither rate zero nor bypass moves the phase or overwrites value; both Steps return 0 and
  // leave the state from the hundredth Step.
  lfo.SetRate(0.0);
  EXPECT_EQ(lfo.Step(), 0.0);
  lfo.SetBypass(true);
  lfo.SetRate(0.05);
  EXPECT_EQ(lfo.Step(), 0.0);
  EXPECT_EQ(lfo.phase, phase);
  EXPECT_EQ(lfo.value, value);
  lfo.SetBypass(false);
  EXPECT_EQ(lfo.Step(), std::sin(2.0 * M_PI * phase) * 1.0);  // continues where it stopped
}

TEST(Modulator, FrequencyFollowsRateAndSampleRate) {
  Modulator lfo;
  lfo.SetRate(0.5);
  lfo.SetSampleRate(48000.0);
  // 0.5 × 20 = 10 Hz. Sample rates of zero, below zero or NaN are refused below, and the rate
  // stays 48000.
  EXPECT_EQ(lfo.frequency, 10.0);
  EXPECT_EQ(lfo.increment, 10.0 / 48000.0);
  for (double bad : {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN()}) lfo.SetSampleRate(bad);
  EXPECT_EQ(lfo.GetSampleRate(), 48000.0);

  // 10 Hz over one second: ten rising zero crossings, the phase always in [0, 1).
  lfo.depth = 1.0;
  int rises = 0;
  // The first Step reads phase 0, giving 0, which does not count as a rise. Rises come every 4800
  // samples, at 4800 through 43200.
  double last = lfo.Step();
  for (int i = 1; i < 48000; ++i) {
    const double v = lfo.Step();
    if (last < 0.0 && v >= 0.0) ++rises;
    last = v;
    ASSERT_GE(lfo.phase, 0.0);
    ASSERT_LT(lfo.phase, 1.0);
  }
  EXPECT_EQ(rises, 9);  // the tenth cycle starts at sample 48000
}

TEST(Modulator, NameAndFactorTables) {
  struct Name {
    double x;
    const char* name;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Values outside [0, 1], and NaN, give "Unknown".
  for (const Name& c :
       {Name{0.0, "Sine"}, Name{0.125, "Sine(Pos.)"}, Name{0.5, "Sine(Neg.)"}, Name{0.75, "Sine(Abs.)"},
        Name{1.0, "Sine(Inv.)"}, Name{1.2, "Unknown"}, Name{-0.2, "Unknown"}, Name{nan, "Unknown"}})
    EXPECT_EQ(std::string(LfoShapeName(c.x)), c.name) << c.x;

  const double factors[] = {1.0, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1.0, 2.0, 4.0, 8.0, 16.0};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(TempoDivisionFactor(i), factors[i]) << i;
  // Indices outside 0 to 9 fall back to a factor of 1.
  for (int32_t i : {-1, 10, 1000}) EXPECT_EQ(TempoDivisionFactor(i), 1.0) << i;
}

TEST(NoiseSources, WhiteNoiseUsesTheRuntimeSequenceFromItsOwnSeed) {
  NoiseGenerator generator;  // state 1, as the runtime's before any seed
  // A draw r maps to r × 2 / 32767 - 1, so the 15-bit range 0 to 32767 covers -1 to 1.
  EXPECT_EQ(WhiteNoise(generator), 41.0 * 2.0 / 32767.0 - 1.0);
  EXPECT_EQ(WhiteNoise(generator), 18467.0 * 2.0 / 32767.0 - 1.0);
  // Seeding takes two draws of the shared run and nothing more.
  runtime::srand(1);
  generator.Seed();
  // Seed packs the first draw into the high 16 bits and the second into the low 16 bits. The next
  // shared draw is then the third value of the sequence.
  EXPECT_EQ(generator.state, 41u << 16 | 18467u);
  EXPECT_EQ(runtime::rand(), 6334);
  double sum = 0.0;
  for (int i = 0; i < 100000; ++i) {
    const double v = WhiteNoise(generator);
    ASSERT_GE(v, -1.0);
    ASSERT_LE(v, 1.0);
    sum += v;
  }
  EXPECT_NEAR(sum / 100000, 0.0, 0.01);
}

TEST(NoiseSources, PinkNoiseIsCentredAndLowHeavy) {
  NoiseGenerator generator;
  PinkNoiseState pink;
  // The first value from a fresh state is checked on its own, before the 200 warm-up samples.
  const double first = pink.Next(generator);
  EXPECT_GT(first, -0.78);
  EXPECT_LT(first, -0.6);
  for (int i = 0; i < 200; ++i) pink.Next(generator);
  const int n = 100000;
  double sum = 0.0, sumSq = 0.0, lagged = 0.0, last = pink.Next(generator);
  for (int i = 0; i < n; ++i) {
    const double v = pink.Next(generator);
    ASSERT_LT(std::fabs(v), 0.7810);
    sum += v;
    sumSq += v * v;
    lagged += v * last;
    last = v;
  }
  EXPECT_NEAR(sum / n, 0.0, 0.01);
  // lagged / sumSq estimates the lag-one autocorrelation of the output.
  EXPECT_GT(lagged / sumSq, 0.8);  // neighbouring samples strongly correlated: mostly low frequencies
}

/*
 * Tests Sampler, which reads one recording at a time given in seconds and interpolates linearly
 * between its samples. Also tests the fixed click recordings, and a MultiSampler that
 * FillClickLayer loads with one silent entry and the nine clicks. The layer maps a position from 0
 * to 1 onto two neighbouring entries and crossfades them. SilentFrom gives the time after which
 * every read is +0. The recordings play at their own rate, whatever the host rate, and reads at a
 * lower rate leave out what that rate cannot hold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/voice/ClickSamples.h"
#include "engine/voice/MultiSampler.h"
#include "engine/voice/Sampler.h"

using namespace Quillfen;

TEST(Sampler, InterpolatesAndHoldsTheLastSample) {
  const double data[] = {0.0, 1.0, 0.5};
  Sampler s;
  // With the read rate equal to the recording's rate, a time t falls on sample index t·100.
  s.SetSampleRate(100.0);  // read at the recording's own rate
  ASSERT_TRUE(s.SetData(data, 3, 100.0));
  // Three samples at 100 Hz last 0.03 s.
  EXPECT_EQ(s.Length(), 0.03);
  struct Case {
    double t, expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // At 0.015 s the index is 1.5, halfway between 1.0 and 0.5, which gives 0.75. At 0.025 s the
  // read lies past the last sample and holds 0.5. At the length itself, before the start, past the
  // end and at NaN, the read is 0.
  for (const Case& c : {Case{0.0, 0.0}, Case{0.005, 0.5}, Case{0.01, 1.0}, Case{0.015, 0.75},
                        Case{0.025, 0.5}, Case{0.03, 0.0}, Case{-0.001, 0.0}, Case{1.0, 0.0}, Case{nan, 0.0}})
    EXPECT_DOUBLE_EQ(s.GetSample(c.t), c.expected) << c.t;
}

TEST(Sampler, TimeJustBelowTheEndStaysInside) {
  // For some counts the largest time below the length multiplies back to the count itself.
  int hits = 0;
  for (int32_t n = 1; n <= 3000; ++n) {
    std::vector<double> data(n, 0.25);
    Sampler s;
    s.SetData(data.data(), n, 44100.0);
    // This is the largest double below n / 44100. For some n, multiplying it by 44100 rounds back
    // up to n, and such a read must still return the data rather than fall past the end.
    const double t = std::nextafter(s.Length(), 0.0);
    if (t * 44100.0 >= n) {
      ++hits;
      EXPECT_EQ(s.GetSample(t), 0.25) << n;
    }
  }
  // Makes sure the loop met that rounding case at least once.
  EXPECT_GT(hits, 0);
}

TEST(Sampler, GrowsOnlyAndRefusesBadInput) {
  const double longer[] = {1.0, 2.0, 3.0, 4.0};
  const double shorter[] = {5.0};
  Sampler s;
  // A sampler with no data reads 0.
  EXPECT_EQ(s.GetSample(0.0), 0.0);  // empty
  ASSERT_TRUE(s.SetData(longer, 4, 44100.0));
  // Storage only grows: capacity stays at 4, while the count, the rate and the reads follow the
  // shorter data.
  ASSERT_TRUE(s.SetData(shorter, 1, 22050.0));
  EXPECT_EQ(s.Capacity(), 4);
  EXPECT_EQ(s.Count(), 1);
  EXPECT_EQ(s.PlaybackRate(), 22050.0);
  EXPECT_EQ(s.GetSample(0.0), 5.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Null data, a negative count and a rate that is zero or NaN are refused, and the earlier data
  // stays in use.
  EXPECT_FALSE(s.SetData(nullptr, 1, 44100.0));
  EXPECT_FALSE(s.SetData(longer, -1, 44100.0));
  EXPECT_FALSE(s.SetData(longer, 4, 0.0));
  EXPECT_FALSE(s.SetData(longer, 4, nan));
  EXPECT_EQ(s.Count(), 1);
  EXPECT_EQ(s.GetSample(0.0), 5.0);
}

TEST(ClickSamples, LengthsPeaksAndEnds) {
  const int32_t lengths[] = {436, 1460, 1953, 1604, 2336, 4174, 2464, 5030, 8224};
  // Each click peaks at exactly 1.0, never goes below −1 and ends on 0.0, so reading past its end
  // adds no step.
  for (int32_t i = 0; i < kClickSampleCount; ++i) {
    const ClickSample& c = kClickSamples[i];
    ASSERT_EQ(c.length, lengths[i]) << i;
    const double* end = c.data + c.length;
    EXPECT_EQ(*std::max_element(c.data, end), 1.0) << i;
    EXPECT_GE(*std::min_element(c.data, end), -1.0) << i;
    EXPECT_EQ(c.data[c.length - 1], 0.0) << i;
  }
}

class ClickLayer : public ::testing::Test {
 protected:
  // Each test starts from a freshly filled layer.
  void SetUp() override { FillClickLayer(layer); }
  double Entry(int32_t i, double t) const { return layer.At(i).GetSample(t); }
  MultiSampler layer;
};

TEST_F(ClickLayer, HoldsSilenceThenTheNineClicks) {
  // Entry 0 is a single silent sample. Entries 1 to 9 hold the clicks in table order at 44.1 kHz.
  ASSERT_EQ(layer.Count(), 10);
  EXPECT_EQ(layer.At(0).Count(), 1);
  EXPECT_EQ(Entry(0, 0.0), 0.0);
  for (int32_t i = 1; i < 10; ++i) {
    EXPECT_EQ(layer.At(i).Count(), kClickSamples[i - 1].length);
    EXPECT_EQ(layer.At(i).PlaybackRate(), 44100.0);
  }
}

TEST_F(ClickLayer, PositionCrossfadesNeighbouringEntries) {
  const double t = 0.0015;
  struct Case {
    double position;
    int32_t i, j;
    double f;
  };
  // The position is scaled by 9: the whole part picks the first entry, the rest is the crossfade
  // weight. For example, 0.05 gives 0.45, entries 0 and 1 at weight 0.45, and 0.5 gives 4.5. At
  // 1.0 and above, only entry 9 is read.
  const Case cases[] = {
      {1.0 / 9, 1, 2, 0.0}, {1.5 / 9, 1, 2, 0.5}, {0.5, 4, 5, 0.5}, {1.0, 9, 9, 0.0},
      {0.05, 0, 1, 0.45},   {0.0, 0, 1, 0.0},     {1.5, 9, 9, 0.0},  // beyond the list: the last entry, not a
                                                                     // read past it
  };
  for (const Case& c : cases)
    EXPECT_NEAR(layer.GetSample(c.position, t), (1.0 - c.f) * Entry(c.i, t) + c.f * Entry(c.j, t), 1e-12)
        << c.position;
  // A NaN position reads 0.
  EXPECT_EQ(layer.GetSample(std::numeric_limits<double>::quiet_NaN(), t), 0.0);
}

// The voice stops reading the layer once the time reaches SilentFrom: from there every read must be +0.
TEST_F(ClickLayer, IsSilentFromTheEndOfBothMixedEntries) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double rate : {44100.0, 96000.0}) {
    layer.SetSampleRate(rate);
    for (const double position : {0.0, 0.05, 0.5, 1.0 / 9, 0.99, 1.0, 7.0}) {
      const double end = layer.SilentFrom(position);
      // This mirrors the layer's choice of entry: the earlier of the two mixed entries, so
      // SilentFrom is the longer of their lengths.
      const int32_t i = static_cast<int32_t>(9 * std::min(position, 1.0));
      EXPECT_EQ(end, std::max(layer.At(i).Length(), layer.At(std::min(i + 1, 9)).Length())) << position;
      // Checks from two samples before the first whole sample at or past the end, skipping times
      // still before it. The bit comparison rejects −0 as well as any sound.
      const int64_t first = static_cast<int64_t>(std::ceil(end * rate));
      for (int64_t n = first - 2; n < first + 200; ++n) {
        const double t = n / rate;
        if (t < end) continue;
        EXPECT_EQ(std::bit_cast<uint64_t>(layer.GetSample(position, t)), 0u) << position << " " << n;
      }
    }
    // A NaN or negative position, or an empty layer, reports −infinity.
    EXPECT_EQ(layer.SilentFrom(nan), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(layer.SilentFrom(-0.5), -std::numeric_limits<double>::infinity());
  }
  EXPECT_EQ(MultiSampler().SilentFrom(0.5), -std::numeric_limits<double>::infinity());
}

TEST_F(ClickLayer, PlaysAtItsOwnSpeedWhateverTheHostRate) {
  // At 96 kHz the longest click still lasts 8224 / 44100 s and the layer is silent afterwards.
  const double rate = 96000.0;
  layer.SetSampleRate(rate);
  const double length = 8224.0 / 44100.0;
  int lastSounding = -1;
  for (int n = 0; n < 96000; ++n)
    if (layer.GetSample(1.0, n / rate) != 0.0) lastSounding = n;
  // The last sounding read must lie within three recorded samples of the longest click's length.
  EXPECT_NEAR(lastSounding / rate, length, 3.0 / 44100.0);
  EXPECT_EQ(layer.GetSample(1.0, length), 0.0);
}

// A 44.1 kHz recording read at another rate keeps its level up to 16 kHz, where linear reads between
// its samples lose 4 dB, and read at a lower rate it leaves out what that rate cannot hold instead of
// folding it down.
TEST(Sampler, OtherRatesKeepTheRecordingsBand) {
  struct Case {
    double rate, frequency, lowestDb, highestDb;
  };
  // At 22.05 kHz a 16 kHz tone lies above half the read rate and must come out at least 40 dB
  // down; the other cases must keep their level.
  const Case cases[] = {
      {48000.0, 16000.0, -0.1, 0.1}, {96000.0, 16000.0, -0.1, 0.1},     {96000.0, 1000.0, -0.01, 0.01},
      {22050.0, 5000.0, -0.1, 0.1},  {22050.0, 16000.0, -999.0, -40.0},
  };
  const double recorded = 44100.0;
  for (const Case& c : cases) {
    std::vector<double> data(44100);
    for (size_t n = 0; n < data.size(); ++n)
      data[n] = std::sin(2.0 * std::numbers::pi * c.frequency * n / recorded);
    Sampler s;
    s.SetSampleRate(c.rate);
    ASSERT_TRUE(s.SetData(data.data(), static_cast<int32_t>(data.size()), recorded));
    // The level of the middle half second, away from the recording's edges.
    double power = 0.0;
    // The reads between 0.25 s and 0.75 s, counted at the read rate.
    const int from = static_cast<int>(0.25 * c.rate), to = static_cast<int>(0.75 * c.rate);
    for (int n = from; n < to; ++n) power += s.GetSample(n / c.rate) * s.GetSample(n / c.rate);
    // A full-scale sine has a mean square of 0.5, so doubling the mean square gives 0 dB when the
    // level is kept.
    const double db = 10.0 * std::log10(2.0 * power / (to - from));
    EXPECT_GE(db, c.lowestDb) << c.rate << " Hz, " << c.frequency << " Hz";
    EXPECT_LE(db, c.highestDb) << c.rate << " Hz, " << c.frequency << " Hz";
  }
}

TEST(Sampler, ReadsOnTheRecordingsSamplesReturnThem) {
  // At 88.2 kHz every other read falls on a recorded sample.
  const ClickSample& click = kClickSamples[0];
  Sampler s;
  s.SetSampleRate(88200.0);
  // The first click is given through UseConstantData, recorded at 44.1 kHz.
  ASSERT_TRUE(s.UseConstantData(click.data, click.length, 44100.0));
  // Each recorded sample, read at its own time, must come back within 1e-12.
  for (int32_t k = 0; k < click.length; ++k) EXPECT_NEAR(s.GetSample(k / 44100.0), click.data[k], 1e-12) << k;
}

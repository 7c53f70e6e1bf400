/*
 * Checks DumpExpand, a pair of second-order high-pass and low-pass filters steered by one sweep
 * control. The tests cover where the sweep puts each corner at several sample rates, and how bad
 * input is clamped or ignored. They also check when a change applies at once or glides, the cut on
 * either side of the centre, and that an oversized block passes through.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/VoicingRate.h"
#include "engine/effects/DumpExpand.h"
#include "tests/support/Measures.h"

using namespace Quillfen;
using measure::SineGainDb;

namespace {

// Reads the target cutoff the filter is heading for, not the value in force during a glide.
double Frequency(const Dsp::Filter& f) { return f.GetParams()[f.FindParameterIndex(Dsp::idFrequency)]; }

}  // namespace

TEST(DumpExpand, SweepSetsBothFrequenciesInsideTheRangeAtEveryRate) {
  // The cases show sweep 0.25 putting the low-pass at mid and 0.75 the high-pass; 0.5 opens both
  // to the ends 20 and 21000 Hz, and -3 or 7 act as 0 or 1.
  const double mid = 10.0 * std::pow(2204.0, 0.5);  // ~469.5 Hz
  struct Case {
    double rate, sweep, highPass, lowPass;
  };
  // Above 44.1 kHz the corners are those that sound there as the clamped ones do at 44.1 kHz.
  const Case cases[] = {
      {44100, 0.25, 20, mid},     {44100, 0.5, 20, 21000}, {44100, 0.0, 20, 20},
      {44100, 1.0, 21000, 21000}, {22050, 0.5, 20, 21000}, {48000, 0.75, mid, 21000},
      {48000, 0.5, 20, 21000},    {48000, -3.0, 20, 20},   {96000, 7.0, 21000, 21000},
  };
  for (const Case& c : cases) {
    // At 22050 Hz the raw corners are expected; only rates above 44.1 kHz go through CornerAtRate.
    auto corner = [&](double hertz) { return c.rate > 44100.0 ? CornerAtRate(hertz, c.rate) : hertz; };
    DumpExpand unit;
    unit.SetSampleRate(c.rate);
    unit.SetSweep(c.sweep);
    EXPECT_EQ(unit.GetSweep(), std::clamp(c.sweep, 0.0, 1.0));
    EXPECT_EQ(Frequency(unit.HighPassFilter()), corner(c.highPass)) << c.rate << " " << c.sweep;
    EXPECT_EQ(Frequency(unit.LowPassFilter()), corner(c.lowPass)) << c.rate << " " << c.sweep;
    EXPECT_EQ(unit.LowPassFilter().GetParams()[0], c.rate);
  }
  EXPECT_NEAR(mid, 469.5, 0.05);
  EXPECT_NEAR(CornerAtRate(20.0, 96000.0), 20.0, 0.01);
}

TEST(DumpExpand, FiltersAreSecondOrderAndFollowTheRate) {
  DumpExpand unit;
  for (const Dsp::Filter* f : {&unit.LowPassFilter(), &unit.HighPassFilter()}) {
    EXPECT_EQ(f->GetParams()[f->FindParameterIndex(Dsp::idOrder)], 2.0);
    EXPECT_FALSE(f->IsGliding());  // the initial sweep equals the created frequencies
  }
  unit.SetSweep(0.5);
  unit.SetSampleRate(96000.0);
  EXPECT_EQ(Frequency(unit.LowPassFilter()), CornerAtRate(21000.0, 96000.0));
  EXPECT_EQ(Frequency(unit.HighPassFilter()), CornerAtRate(20.0, 96000.0));
  // Going back to 44.1 kHz restores the raw corners, so the mapping is recomputed from the sweep
  // rather than compounded.
  unit.SetSampleRate(44100.0);
  EXPECT_EQ(Frequency(unit.LowPassFilter()), 21000.0);
  EXPECT_EQ(Frequency(unit.HighPassFilter()), 20.0);
  unit.SetSampleRate(96000.0);
  unit.SetSweep(std::nan(""));
  EXPECT_EQ(unit.GetSweep(), 0.5);
  // Like the NaN sweep, a negative rate is ignored, and the filters keep 96000 too.
  unit.SetSampleRate(-1.0);
  EXPECT_EQ(unit.GetSampleRate(), 96000.0);
  EXPECT_EQ(unit.LowPassFilter().GetParams()[0], 96000.0);
}

TEST(DumpExpand, TheRateAppliesAtOnceAndAGlideTakesAsLongAtEveryRate) {
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    DumpExpand unit;
    unit.SetBlockSize(8192);
    unit.SetSweep(0.8);  // a glide under way when the stream starts
    unit.SetSampleRate(rate);
    const Dsp::Filter& f = unit.HighPassFilter();
    EXPECT_EQ(f.GetParamsInForce()[0], rate);
    EXPECT_TRUE(f.IsGliding());
    StereoBuffer io(8192);
    std::fill_n(io.left, 8192, 0.25);
    std::fill_n(io.right, 8192, 0.25);
    // Sound meets the settings in force; once it has, a change glides.
    unit.Process(io, 64);
    EXPECT_FALSE(f.IsGliding()) << rate;
    unit.SetSweep(0.9);
    EXPECT_TRUE(f.IsGliding());
    // 512 samples at 44.1 kHz: 11.6 ms.
    const int length = static_cast<int>(std::lround(512.0 * rate / 44100.0));
    unit.Process(io, length - 1);
    EXPECT_TRUE(f.IsGliding()) << rate;
    unit.Process(io, 1);
    EXPECT_FALSE(f.IsGliding()) << rate;
    EXPECT_EQ(f.GetParamsInForce()[f.FindParameterIndex(Dsp::idFrequency)], Frequency(f));
  }
}

TEST(DumpExpand, CentreIsOpenAndTheSweepCutsEitherSide) {
  for (double rate : {22050.0, 32000.0, 44100.0, 48000.0, 96000.0}) {
    DumpExpand unit;
    unit.SetSampleRate(rate);
    unit.Reset();
    // A 1 kHz tone passes the default unit within 0.02 dB. Sweep 0.25 brings the low-pass to about
    // 469.5 Hz, so 10 kHz loses over 25 dB; 0.75 moves the high-pass there, cutting 20 Hz while 5
    // kHz passes.
    EXPECT_NEAR(SineGainDb(unit, 1000.0, rate), 0.0, 0.02) << rate;
    unit.SetSweep(0.25);
    EXPECT_LT(SineGainDb(unit, 10000.0, rate), -25.0) << rate;
    unit.SetSweep(0.75);
    EXPECT_LT(SineGainDb(unit, 20.0, rate), -25.0) << rate;
    EXPECT_NEAR(SineGainDb(unit, 5000.0, rate), 0.0, 0.05) << rate;
  }
}

TEST(DumpExpand, LongBlockPassesUnchanged) {
  DumpExpand unit;
  unit.SetSweep(0.1);
  StereoBuffer b(1025);
  // A full-scale sign flip every sample sits at the Nyquist frequency, which a filter this far
  // from open would change, so the exact match shows the 1025-sample block skipped filtering.
  for (int i = 0; i < 1025; ++i) b.left[i] = b.right[i] = (i % 2) ? 1.0 : -1.0;
  unit.Process(b, 1025);
  for (int i = 0; i < 1025; ++i) ASSERT_EQ(b.left[i], (i % 2) ? 1.0 : -1.0);
}

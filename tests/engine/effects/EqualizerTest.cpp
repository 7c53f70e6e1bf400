#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "engine/effects/Equalizer.h"

using namespace Quillfen;

namespace {

double Param(const Dsp::Filter& f, int id, bool inForce = false) {
  const int i = f.FindParameterIndex(id);
  return inForce ? f.GetParamsInForce()[i] : f.GetParams()[i];
}

double Magnitude(const Dsp::Filter& f, double frequency, double rate) {
  return std::abs(f.Sections().Response(frequency / rate));
}

void Settle(Equalizer& eq) {
  StereoBuffer b(1024);
  eq.Process(b, 1024);
}

}  // namespace

TEST(Equalizer, BandsStartAtTheirCornersWithTheKitDefaultGain) {
  Equalizer eq;
  struct Case {
    int band;
    double frequency, bandwidth;
  };
  for (const Case& c : {Case{0, 400.0, 0.0}, Case{1, 2000.0, 1500.0}, Case{2, 4000.0, 0.0}}) {
    const Dsp::Filter& f = eq.BandFilter(c.band);
    EXPECT_FALSE(f.IsGliding());
    EXPECT_EQ(f.GetParamsInForce()[0], 44100.0);
    EXPECT_EQ(Param(f, Dsp::idFrequency, true), c.frequency);
    EXPECT_EQ(Param(f, Dsp::idOrder, true), 2.0);
    EXPECT_EQ(Param(f, Dsp::idGain, true), -6.0);
    if (c.bandwidth > 0.0) {
      EXPECT_EQ(Param(f, Dsp::idBandwidthHz, true), c.bandwidth);
    }
    EXPECT_EQ(eq.GetGain(c.band), 0.5);
  }
}

TEST(Equalizer, GainControlsMapToPlusMinus24DbAndGlideThere) {
  // Where the shelves' gains show in full: DC and Nyquist.
  const double rate = 48000.0;
  const double where[] = {0.0, 0.0, 24000.0};
  for (int band = 0; band < Equalizer::kBandCount; ++band) {
    for (auto [x, db] : {std::pair{0.0, -24.0}, std::pair{0.5, 0.0}, std::pair{1.0, 24.0}}) {
      Equalizer eq;
      eq.SetSampleRate(rate);
      eq.SetGain(band, x);
      EXPECT_EQ(eq.GetGain(band), x);
      const Dsp::Filter& f = eq.BandFilter(band);
      EXPECT_EQ(Param(f, Dsp::idGain), db);
      EXPECT_TRUE(f.IsGliding());
      Settle(eq);
      EXPECT_EQ(Param(f, Dsp::idGain, true), db);
      EXPECT_EQ(f.GetParamsInForce()[0], rate);
      if (band == 1) {
        // The band shelf's full gain lies at its warped centre, near 2000 Hz.
        double extreme = 1.0;
        for (double hz = 1500.0; hz <= 2500.0; hz += 0.25) {
          const double m = Magnitude(f, hz, rate);
          if (std::fabs(std::log(m)) > std::fabs(std::log(extreme))) extreme = m;
        }
        EXPECT_NEAR(20.0 * std::log10(extreme), db, 1e-6);
      } else {
        EXPECT_NEAR(20.0 * std::log10(Magnitude(f, where[band], rate)), db, 1e-9) << band;
      }
      for (int other = 0; other < Equalizer::kBandCount; ++other)
        if (other != band) {
          EXPECT_EQ(Param(eq.BandFilter(other), Dsp::idGain), -6.0);
        }
    }
  }
}

TEST(Equalizer, AllBandsAtCentrePassTheSignalUnchanged) {
  Equalizer eq;
  for (int band = 0; band < 3; ++band) eq.SetGain(band, 0.5);
  Settle(eq);
  StereoBuffer b(512);
  for (int i = 0; i < 512; ++i) {
    b.left[i] = std::sin(2.0 * std::numbers::pi * 97.0 * i / 44100.0);
    b.right[i] = std::sin(2.0 * std::numbers::pi * 7919.0 * i / 44100.0);
  }
  StereoBuffer in(512);
  std::copy_n(b.left, 512, in.left);
  std::copy_n(b.right, 512, in.right);
  eq.Process(b, 512);
  for (int i = 0; i < 512; ++i) {
    ASSERT_NEAR(b.left[i], in.left[i], 1e-12);
    ASSERT_NEAR(b.right[i], in.right[i], 1e-12);
  }
}

TEST(Equalizer, BadInputChangesNothing) {
  Equalizer eq;
  eq.SetGain(3, 1.0);
  eq.SetGain(-1, 1.0);
  eq.SetGain(0, std::nan(""));
  eq.SetSampleRate(std::nan(""));
  eq.SetSampleRate(0.0);
  EXPECT_EQ(eq.GetSampleRate(), 44100.0);
  for (int band = 0; band < 3; ++band) {
    EXPECT_EQ(eq.GetGain(band), 0.5);
    EXPECT_FALSE(eq.BandFilter(band).IsGliding());
  }
  // A block longer than the work buffer passes untouched.
  StereoBuffer b(2048);
  for (int i = 0; i < 2048; ++i) b.left[i] = b.right[i] = 1.0;
  eq.Process(b, 2048);
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(b.left[i] + b.right[i], 2.0);
}

// The equalizer and dump/expand in one pass give the bits of one after the other, memories included:
// through gains and sweeps that glide and settle, blocks of several lengths (one too long included),
// and blocks where something not finite comes out of the equalizer, or out of dump/expand only (a
// held value near the largest double that the equalizer passes and the low-pass's sums overflow);
// each silences the block, and the blocks after it go on alike.
TEST(Equalizer, ProcessThenMatchesProcessOneAfterTheOther) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double gain;  // all three bands
    double sweep;
    double level;  // of the held value in the special block; 0: a tone with `spike` at one sample
    double spike;
  };
  const Case cases[] = {
      {0.5, 0.5, 8e307, 0.0}, {0.5, 0.5, 1.2e308, 0.0}, {0.9, 0.3, 5e307, 0.0}, {0.2, 0.7, 0.0, kNaN},
      {0.5, 0.5, 0.0, kInf},  {0.7, 0.5, 0.0, -kInf},   {0.5, 0.1, 0.0, 1e300},
  };
  bool equalizerSilenced = false;
  bool afterSilenced = false;
  for (const Case& c : cases) {
    Equalizer eqOne, eqTwo;
    DumpExpand deOne, deTwo;
    for (Equalizer* eq : {&eqOne, &eqTwo}) {
      eq->SetBlockSize(512);
      for (int band = 0; band < 3; ++band) eq->SetGain(band, c.gain);
    }
    for (DumpExpand* de : {&deOne, &deTwo}) {
      de->SetBlockSize(512);
      de->SetSweep(c.sweep);
    }
    int t = 0;
    for (int block = 0; block < 14; ++block) {
      if (block == 9) {
        // A glide starts in the blocks after the special one.
        for (Equalizer* eq : {&eqOne, &eqTwo}) eq->SetGain(1, 1.0 - c.gain);
        for (DumpExpand* de : {&deOne, &deTwo}) de->SetSweep(1.0 - c.sweep);
      }
      const int n = std::array{512, 100, 1, 37, 600, 512, 64, 512, 300, 512, 512, 7, 512, 512}[block];
      StereoBuffer one(600), two(600);
      for (int i = 0; i < n; ++i, ++t) {
        one.left[i] = 0.4 * std::sin(0.05 * t) + 0.1 * std::sin(1.3 * t);
        one.right[i] = 0.3 * std::cos(0.021 * t);
        if (block == 5) {
          if (c.level != 0.0) {
            one.left[i] = c.level;
            one.right[i] = -c.level;
          } else if (i == 200) {
            one.left[i] = c.spike;
          }
        }
      }
      std::copy_n(one.left, 600, two.left);
      std::copy_n(one.right, 600, two.right);
      eqOne.ProcessThen(deOne, one, n);
      eqTwo.Process(two, n);
      const bool silent =
          block == 5 && std::all_of(two.left, two.left + n, [](double v) { return v == 0.0; });
      equalizerSilenced |= silent;
      deTwo.Process(two, n);
      afterSilenced |=
          block == 5 && !silent && std::all_of(two.left, two.left + n, [](double v) { return v == 0.0; });
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(std::bit_cast<uint64_t>(one.left[i]), std::bit_cast<uint64_t>(two.left[i]))
            << block << " " << i;
        ASSERT_EQ(std::bit_cast<uint64_t>(one.right[i]), std::bit_cast<uint64_t>(two.right[i]))
            << block << " " << i;
      }
    }
  }
  EXPECT_TRUE(equalizerSilenced);
  EXPECT_TRUE(afterSilenced);
}

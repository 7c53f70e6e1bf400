/*
 * Checks that every design stays stable and finite at its parameter extremes. ExtremeSets builds
 * every combination of low, middle and high control values for all parameters after the sample
 * rate, then writes a rate into each set. One test designs a fresh filter per set and checks its
 * sections, and another runs noise through one filter while its parameters jump from set to set.
 * The last pins down where the design frequency is limited near Nyquist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "KitTestSupport.h"

using namespace kit_test;

namespace {

const double kRates[] = {22050.0, 32000.0, 44100.0, 48000.0, 96000.0};

// Every parameter but the sample rate at control 0, 0.5 and 1 in all combinations, plus the two
// frequencies the units set directly.
std::vector<Dsp::Params> ExtremeSets(const Dsp::Filter& f, double rate) {
  // Starts from one set and multiplies: each parameter past index 0 replaces every set with one
  // per candidate value. An RBJ low-pass (frequency with 5 values, Q with 3) gives 15 sets; a
  // Chebyshev low-pass with order, frequency and ripple gives 3·5·3 = 45.
  std::vector<Dsp::Params> sets(1, f.GetParams());
  for (int i = 1; i < f.ParameterCount(); ++i) {
    std::vector<Dsp::Params> next;
    const Dsp::ParamInfo& info = f.ParameterInfoAt(i);
    std::vector<double> values = {info.ControlToNative(0.0), info.ControlToNative(0.5),
                                  info.ControlToNative(1.0)};
    if (info.id == Dsp::idFrequency) values.insert(values.end(), {21000.0, 20.0});
    for (const Dsp::Params& s : sets)
      for (double v : values) {
        Dsp::Params p = s;
        p[i] = v;
        next.push_back(p);
      }
    sets = next;
  }
  // The rate is written last, overriding the default rate kept from GetParams.
  for (Dsp::Params& s : sets) s[0] = rate;
  return sets;
}

}  // namespace

TEST(DspStability, EveryDesignStaysStableAtEveryRateAndExtreme) {
  for (const DesignEntry& d : AllDesigns()) {
    for (double rate : kRates) {
      FilterPtr f = d.make();
      for (const Dsp::Params& p : ExtremeSets(*f, rate)) {
        // A new filter per set, so no earlier design or state affects the one being checked.
        FilterPtr g = d.make();
        g->ApplyParameters(p);
        ASSERT_TRUE(Stable(g->Sections())) << d.name << " at " << rate << " Hz, frequency " << p[2];
      }
    }
  }
}

TEST(DspStability, NoiseThroughGlidesBetweenExtremesStaysFinite) {
  uint32_t seed = 7;
  auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // seed >> 8 keeps 24 bits, 0..2^24−1; dividing by 2^23 and subtracting 1 gives noise in [−1,
    // 1).
    return static_cast<double>(seed >> 8) / (1 << 23) - 1.0;
  };
  std::vector<double> l(512), r(512);
  double* ch[2] = {l.data(), r.data()};
  for (const DesignEntry& d : AllDesigns()) {
    for (double rate : {22050.0, 32000.0}) {
      FilterPtr f = d.make();
      double peak = 0.0;
      for (const Dsp::Params& p : ExtremeSets(*f, rate)) {
        // The same filter keeps its state from set to set, so each change of parameters is heard
        // over only 32 samples.
        f->ApplyParameters(p);
        for (int i = 0; i < 512; ++i) l[i] = r[i] = noise();
        f->RunBlock(32, ch);  // a short piece of a glide
        for (int i = 0; i < 32; ++i) peak = std::max(peak, std::fabs(l[i]));
        ASSERT_TRUE(std::isfinite(peak)) << d.name << " at " << rate;
      }
      // The peak is taken over all sets at one rate, and from the left channel only.
      EXPECT_LT(peak, 1e6) << d.name << " at " << rate;
    }
  }
}

TEST(DspStability, DesignFrequencyIsLimitedJustBelowNyquistAndOnlyThere) {
  namespace R = Dsp::RBJ::Design;
  namespace C = Dsp::ChebyshevI::Design;
  // At 44.1 kHz the top of the range lies below the limit: the cookbook low-pass, unchanged.
  auto rbj = Make<R::LowPass>();
  rbj->ApplyParameters(ParamsWith(*rbj, {{Dsp::idFrequency, 22040.0}, {Dsp::idQ, 0.5}}));
  // At 44.1 kHz the limit is 0.4998 × 44100 = 22041.18 Hz, above 22040, so the cookbook
  // coefficients for Q 0.5 must come out bit for bit.
  const double w0 = 2.0 * std::numbers::pi * 22040.0 / 44100.0;
  const double alpha = std::sin(w0) / (2.0 * 0.5), a0 = 1.0 + alpha;
  const Dsp::BiquadStage& s = rbj->Sections().Stage(0);
  EXPECT_EQ(s.b0, (1.0 - std::cos(w0)) / 2.0 / a0);
  EXPECT_EQ(s.a1, -2.0 * std::cos(w0) / a0);
  EXPECT_EQ(s.a2, (1.0 - alpha) / a0);
  auto cheby = Make<C::LowPass<4>>();
  cheby->ApplyParameters(ParamsWith(*cheby, {{Dsp::idFrequency, 22040.0}, {Dsp::idRippleDb, 1.0}}));
  EXPECT_NEAR(Magnitude(*cheby, 22040.0, 44100.0), 1.0, 1e-9);  // an even order's corner lies at unity

  // Above it (32 kHz, 22.05 kHz) the design is the one at 0.4998 x the rate.
  for (auto [rate, frequency] : {std::pair{32000.0, 22040.0}, std::pair{22050.0, 21000.0}}) {
    auto high = Make<C::LowPass<4>>();
    auto limit = Make<C::LowPass<4>>();
    // 32 kHz gives a limit of 15993.6 Hz and 22.05 kHz one of 11020.59 Hz. Both requested
    // frequencies lie above these, so the first stage must equal the design made directly at the
    // limit.
    high->ApplyParameters(ParamsWith(*high, {{Dsp::idSampleRate, rate}, {Dsp::idFrequency, frequency}}));
    limit->ApplyParameters(
        ParamsWith(*limit, {{Dsp::idSampleRate, rate}, {Dsp::idFrequency, 0.4998 * rate}}));
    EXPECT_EQ(high->Sections().Stage(0).a1, limit->Sections().Stage(0).a1);
    EXPECT_EQ(high->Sections().Stage(0).b0, limit->Sections().Stage(0).b0);
    EXPECT_TRUE(Stable(high->Sections()));
  }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/curves/DistortionDataProvider.h"
#include "engine/effects/DumpExpand.h"
#include "engine/effects/Equalizer.h"
#include "engine/effects/FilterUnit.h"
#include "platform/dspfilters/Dsp.h"
#include "tests/support/Measures.h"

using namespace Quillfen;
using measure::SineGainDb;

namespace {

const DistortionDataProvider& FilterUnitProvider() {
  static const DistortionDataProvider provider;
  return provider;
}

double Target(const Dsp::Filter& f, int id) { return f.GetParams()[f.FindParameterIndex(id)]; }
double InForce(const Dsp::Filter& f, int id) { return f.GetParamsInForce()[f.FindParameterIndex(id)]; }

// Runs silence until every glide and the balance have settled.
void Settle(FilterUnit& unit) {
  StereoBuffer b(1024);
  for (int i = 0; i < 4; ++i) unit.Process(b, 1024);
}

// The control value whose cutoff is `hz`.
double CutoffControl(double hz) { return std::log(hz / 10.0) / std::log(2204.0); }

}  // namespace

TEST(FilterUnit, TypeNamesAndAliases) {
  struct Case {
    const char* name;
    int type;
  };
  const Case type1[] = {{"RBJ LowPass", 0},    {"RBJ-LP", 0},       {"RBJ HighPass", 1},  {"RBJ-HP", 1},
                        {"RBJ BandPass 1", 2}, {"RBJ-BP", 2},       {"RBJ-BP1", 2},       {"RBJ BandStop", 3},
                        {"RBJ-BS", 3},         {"rbj highpass", 0}, {"RBJ HighPass ", 0}, {"", 0}};
  for (const Case& c : type1) EXPECT_EQ(FilterUnit::Filter1TypeFromName(c.name), c.type) << c.name;
  const Case type2[] = {{"Chebyshev HighPass 12dB", 0},
                        {"HP 12dB", 0},
                        {"Chebyshev HighPass 24dB", 1},
                        {"HP 24dB", 1},
                        {"Chebyshev LowPass 12dB", 2},
                        {"LP 12dB", 2},
                        {"Chebyshev LowPass 24dB", 3},
                        {"LP 24dB", 3},
                        {"Butterworth BandPass 12dB", 4},
                        {"BP 12dB", 4},
                        {"Butterworth BandStop 12dB", 5},
                        {"BS 12dB", 5},
                        {"CH-LP24", 0},
                        {"lp 24dB", 0}};
  for (const Case& c : type2) EXPECT_EQ(FilterUnit::Filter2TypeFromName(c.name), c.type) << c.name;
  for (int t = 0; t < FilterUnit::kType1Count; ++t)
    EXPECT_EQ(FilterUnit::Filter1TypeFromName(FilterUnit::Filter1TypeName(t)), t);
  for (int t = 0; t < FilterUnit::kType2Count; ++t)
    EXPECT_EQ(FilterUnit::Filter2TypeFromName(FilterUnit::Filter2TypeName(t)), t);
  EXPECT_EQ(std::string(FilterUnit::Filter1TypeName(4)), "");
  EXPECT_EQ(std::string(FilterUnit::Filter2TypeName(-1)), "");
}

TEST(FilterUnit, InitCreatesTheTenFiltersAndSelectsTheFirstOfEachList) {
  FilterUnit unit;
  EXPECT_EQ(unit.Filter1(), nullptr);
  StereoBuffer b(64);
  b.left[3] = 0.5;
  unit.Process(b, 64);  // nothing to run yet
  EXPECT_EQ(b.left[3], 0.5);

  unit.Init(FilterUnitProvider());
  EXPECT_EQ(unit.InputSaturator().GetBlendThreshold(), 0.25);
  EXPECT_EQ(unit.InputSaturator().GetBlendScale(), 4.0);
  EXPECT_EQ(unit.InputSaturator().GetAmount(), 0.0);
  EXPECT_EQ(unit.Filter1(), unit.FilterAt(0));
  EXPECT_EQ(unit.Filter2(), unit.FilterAt(4));
  EXPECT_EQ(unit.GetTransitionLength(), 512);
  // Orders of the Chebyshev and Butterworth filters: 2, 4, 2, 4, 2, 2.
  const double orders[] = {2, 4, 2, 4, 2, 2};
  for (int i = 0; i < FilterUnit::kFilterCount; ++i) {
    const Dsp::Filter& f = *unit.FilterAt(i);
    EXPECT_EQ(f.GetParams()[0], 44100.0);
    if (i >= 4) {
      EXPECT_EQ(Target(f, Dsp::idOrder), orders[i - 4]) << i;
    }
  }
  // The selected filters glide from the kit defaults to cutoff 1.0 and resonance 0.0.
  for (const Dsp::Filter* f : {unit.Filter1(), unit.Filter2()}) {
    EXPECT_TRUE(f->IsGliding());
    EXPECT_EQ(InForce(*f, Dsp::idFrequency), 2000.0);
    EXPECT_EQ(Target(*f, Dsp::idFrequency), 22040.0);
    EXPECT_EQ(f->GetTransitionLength(), 512);
  }
  EXPECT_EQ(Target(*unit.Filter1(), Dsp::idQ), 1.0 / 16.0);
  EXPECT_EQ(Target(*unit.Filter2(), Dsp::idRippleDb), 0.001);
  EXPECT_EQ(Target(*unit.FilterAt(1), Dsp::idFrequency), 2000.0);  // unselected filters keep the defaults
}

TEST(FilterUnit, TypeSettersSelectByRoundingAndFallBackToTheFirst) {
  FilterUnit unit;
  unit.Init(FilterUnitProvider());
  struct Case {
    double x;
    int type1, filter1, type2, filter2;
  };
  const Case cases[] = {
      {0.0, 0, 0, 0, 4}, {1.0 / 3.0, 1, 1, 2, 6}, {0.5, 2, 2, 3, 7},    {0.8, 2, 2, 4, 8},
      {1.0, 3, 3, 5, 9}, {1.2, 4, 0, 6, 4},       {-0.5, -1, 0, -2, 4}, {0.16, 0, 0, 1, 5},
  };
  for (const Case& c : cases) {
    unit.SetFilter1Type(c.x);
    unit.SetFilter2Type(c.x);
    EXPECT_EQ(unit.GetType1(), c.type1) << c.x;
    EXPECT_EQ(unit.GetType2(), c.type2) << c.x;
    EXPECT_EQ(unit.Filter1(), unit.FilterAt(c.filter1)) << c.x;
    EXPECT_EQ(unit.Filter2(), unit.FilterAt(c.filter2)) << c.x;
  }
  unit.SetFilter1Type(std::nan(""));
  unit.SetFilter2Type(INFINITY);
  EXPECT_EQ(unit.GetType1(), 0);
  EXPECT_EQ(unit.GetType2(), 1);
  unit.SetFilter1Type(1e30);  // far outside int32: stored as 0
  EXPECT_EQ(unit.GetType1(), 0);
}

TEST(FilterUnit, ResonanceDrivesQBandwidthOrRippleByDesign) {
  // Per filter: the id that resonance sets. Cutoff sets id 1 on every one.
  const int ids[] = {Dsp::idQ,           Dsp::idQ,          Dsp::idBandwidth, Dsp::idBandwidth,
                     Dsp::idRippleDb,    Dsp::idRippleDb,   Dsp::idRippleDb,  Dsp::idRippleDb,
                     Dsp::idBandwidthHz, Dsp::idBandwidthHz};
  FilterUnit unit;
  unit.Init(FilterUnitProvider());
  unit.SetResonance(0.7);
  unit.SetCutoff(0.4);
  for (int i = 0; i < FilterUnit::kFilterCount; ++i) {
    if (i < 4)
      unit.SetFilter1Type(i / 3.0);
    else
      unit.SetFilter2Type((i - 4) / 5.0);
    const Dsp::Filter& f = *(i < 4 ? unit.Filter1() : unit.Filter2());
    ASSERT_EQ(&f, unit.FilterAt(i));
    const int r = f.FindParameterIndex(ids[i]);
    EXPECT_EQ(f.GetParams()[r], f.ParameterInfoAt(r).ControlToNative(0.7)) << i;
    EXPECT_EQ(Target(f, Dsp::idFrequency), 10.0 * std::pow(2204.0, 0.4)) << i;
    // Every other parameter keeps its value.
    for (int p = 0; p < f.ParameterCount(); ++p) {
      const int id = f.ParameterInfoAt(p).id;
      if (id != ids[i] && id != Dsp::idFrequency && id != Dsp::idOrder) {
        EXPECT_EQ(f.GetParams()[p], f.ParameterInfoAt(p).DefaultValue()) << i << " " << id;
      }
    }
  }
  // A filter without any of those ids is left alone, as is a null one.
  Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::LowShelf<2>, 2, Dsp::DirectFormII> shelf;
  SetFilterResonance(&shelf, 0.9);
  SetFilterResonance(nullptr, 0.9);
  SetFilterCutoff(nullptr, 0.9);
  for (int p = 0; p < shelf.ParameterCount(); ++p)
    EXPECT_EQ(shelf.GetParams()[p], shelf.ParameterInfoAt(p).DefaultValue());
}

TEST(FilterUnit, SwitchingTypeGlidesTheNewFilterFromItsOwnSettings) {
  FilterUnit unit;
  unit.Init(FilterUnitProvider());
  unit.SetCutoff(0.3);
  Settle(unit);
  EXPECT_EQ(InForce(*unit.Filter1(), Dsp::idFrequency), 10.0 * std::pow(2204.0, 0.3));
  // Sound has reached the unit: from now on a change glides.
  StereoBuffer b(256);
  std::fill_n(b.left, 256, 0.25);
  std::fill_n(b.right, 256, 0.25);
  unit.Process(b, 256);
  unit.SetFilter1Type(1.0 / 3.0);
  const Dsp::Filter& hp = *unit.Filter1();
  EXPECT_TRUE(hp.IsGliding());
  EXPECT_EQ(InForce(hp, Dsp::idFrequency), 2000.0);
  EXPECT_EQ(Target(hp, Dsp::idFrequency), 10.0 * std::pow(2204.0, 0.3));
  EXPECT_EQ(Target(hp, Dsp::idQ), 1.0 / 16.0);
  unit.Process(b, 256);
  EXPECT_EQ(InForce(hp, Dsp::idFrequency), 2000.0 + (10.0 * std::pow(2204.0, 0.3) - 2000.0) * 0.5);
}

TEST(FilterUnit, TransitionSpeedSlowIs2048AndTheOthers512) {
  const std::pair<double, int> cases[] = {{0.0, 2048}, {0.24, 2048}, {-3.0, 2048}, {0.25, 512},
                                          {0.5, 512},  {1.0, 512},   {7.0, 512}};
  for (auto [x, length] : cases) {
    FilterUnit unit;
    unit.Init(FilterUnitProvider());
    unit.SetTransitionSpeed(x);
    EXPECT_EQ(unit.GetTransitionLength(), length) << x;
    EXPECT_EQ(unit.Filter1()->GetTransitionLength(), length) << x;
    EXPECT_EQ(unit.Filter2()->GetTransitionLength(), length) << x;
    unit.SetFilter2Type(1.0);  // a newly selected filter takes the length too
    EXPECT_EQ(unit.Filter2()->GetTransitionLength(), length) << x;
  }
  FilterUnit unit;
  unit.SetTransitionSpeed(0.5);
  unit.SetTransitionSpeed(std::nan(""));
  EXPECT_EQ(unit.GetTransitionSpeed(), 1);
  unit.SetTransitionSpeed(1.0);
  EXPECT_EQ(unit.GetTransitionSpeed(), 2);
  unit.Init(FilterUnitProvider());  // the length set before Init reaches the filters
  EXPECT_EQ(unit.Filter1()->GetTransitionLength(), 512);
}

TEST(FilterUnit, BalanceBlendsTheTwoFiltersWithASmoothedWeight) {
  auto make = [](double balance) {
    auto unit = std::make_unique<FilterUnit>();
    unit->Init(FilterUnitProvider());
    unit->SetCutoff(0.5);
    unit->SetResonance(0.6);
    unit->SetFilter2Type(0.4);  // Chebyshev low-pass 12 dB
    unit->SetBalance(balance);
    Settle(*unit);
    return unit;
  };
  auto only1 = make(0.0), only2 = make(1.0), half = make(0.5);
  EXPECT_EQ(only1->GetBalance(), 0.0);
  EXPECT_NEAR(half->GetBalance(), 0.5, 1e-12);
  StereoBuffer b1(512), b2(512), bh(512);
  for (StereoBuffer* b : {&b1, &b2, &bh})
    for (int i = 0; i < 512; ++i) b->left[i] = b->right[i] = std::sin(0.05 * i) + 0.3 * std::sin(1.9 * i);
  only1->Process(b1, 512);
  only2->Process(b2, 512);
  half->Process(bh, 512);
  for (int i = 0; i < 512; ++i) ASSERT_NEAR(bh.left[i], 0.5 * (b1.left[i] + b2.left[i]), 1e-12) << i;
  double diff = 0.0;
  for (int i = 0; i < 512; ++i) diff += std::fabs(b1.left[i] - b2.left[i]);
  EXPECT_GT(diff, 1.0);  // the two filters do differ

  // The weight glides with a = 0.9777 per sample from where it stands.
  only1->SetBalance(1.0);
  only1->Process(b1, 100);
  EXPECT_NEAR(only1->GetBalance(), 1.0 - std::pow(0.9777, 100), 1e-12);
}

TEST(FilterUnit, ResonanceRaisesTheCornerOfAChebyshevLowPassAndKeepsTheBassLevel) {
  // The ripple peak nearest the corner: at 0.707 of it for the 12 dB design, 0.924 for the 24 dB one
  // (prewarped; at 2000 Hz and 44.1 kHz the warping is negligible here).
  for (auto [type, peakAt] : {std::pair{0.4, 1414.0}, std::pair{0.6, 1848.0}}) {
    double bass[2], corner[2];
    for (int r = 0; r < 2; ++r) {
      FilterUnit unit;
      unit.Init(FilterUnitProvider());
      unit.SetFilter2Type(type);
      unit.SetCutoff(CutoffControl(2000.0));
      unit.SetResonance(r);
      Settle(unit);
      bass[r] = SineGainDb(unit, 60.0, 44100.0);
      corner[r] = SineGainDb(unit, peakAt, 44100.0);
    }
    EXPECT_NEAR(bass[0], 0.0, 0.01) << type;
    EXPECT_NEAR(bass[1], 0.0, 0.1) << type;
    EXPECT_NEAR(corner[0], 0.0, 0.01) << type;
    EXPECT_NEAR(corner[1], 12.0, 0.1) << type;
  }
}

TEST(FilterUnit, EveryTypeStaysFiniteAtEveryRateAndExtreme) {
  uint32_t seed = 3;
  StereoBuffer b(1024);
  for (double rate : {22050.0, 32000.0, 44100.0, 48000.0, 96000.0}) {
    FilterUnit unit;
    unit.Init(FilterUnitProvider());
    unit.SetSampleRate(rate);
    unit.SetBlockSize(1024);
    unit.Reset();
    unit.SetTransitionSpeed(1.0);
    unit.SetInputDrive(0.5);
    double peak = 0.0;
    for (int t = 0; t < FilterUnit::kType2Count; ++t) {
      unit.SetFilter1Type((t % 4) / 3.0);
      unit.SetFilter2Type(t / 5.0);
      for (double cutoff : {0.0, 1.0})
        for (double res : {0.0, 1.0}) {
          unit.SetCutoff(cutoff);
          unit.SetResonance(res);
          unit.SetBalance(t % 2 ? 0.0 : 1.0);
          for (int i = 0; i < 1024; ++i) {
            seed = seed * 1664525u + 1013904223u;
            b.left[i] = b.right[i] = static_cast<double>(seed >> 8) / (1 << 23) - 1.0;
          }
          unit.Process(b, 1024);
          for (int i = 0; i < 1024; ++i) peak = std::max(peak, std::fabs(b.left[i]));
          ASSERT_TRUE(std::isfinite(peak)) << rate << " " << t;
        }
    }
    // Jumps between the extremes ring loudly while the filters glide, but never run away.
    EXPECT_LT(peak, 1e4) << rate;
    EXPECT_EQ(unit.Filter2()->GetParams()[0], rate);
  }
}

TEST(FilterUnit, BypassFadesToTheSaturatedInputAndLongBlocksPass) {
  FilterUnit unit;
  unit.Init(FilterUnitProvider());
  unit.SetCutoff(0.1);
  unit.SetBalance(0.0);
  Settle(unit);
  StereoBuffer b(1024);
  for (int i = 0; i < 1024; ++i) b.left[i] = b.right[i] = 0.5;
  unit.Process(b, 1025);  // longer than the work buffers
  EXPECT_EQ(b.left[1023], 0.5);

  unit.SetBypass(true);
  unit.Process(b, 500);  // the whole fade
  EXPECT_EQ(unit.GetMix(), 0.0);
  // The dry side is the saturated input: with drive on, a bypassed-but-fading unit still shapes.
  unit.SetBypass(false);
  unit.SetInputDrive(0.6);
  unit.Process(b, 1);
  EXPECT_EQ(unit.GetMix(), 0.004);
  for (int i = 0; i < 1024; ++i) b.left[i] = b.right[i] = 0.5;
  unit.SetBypass(true);
  unit.Process(b, 1024);
  EXPECT_EQ(unit.GetMix(), 0.0);
  EXPECT_NE(b.left[600], 0.5);
  // Fully bypassed: untouched, drive or not.
  for (int i = 0; i < 1024; ++i) b.left[i] = 0.5;
  unit.Process(b, 1024);
  EXPECT_EQ(b.left[600], 0.5);
}

TEST(FilterUnit, KeepsTheVoicingRatesToneAtOtherRates) {
  // Its default low-pass at the top of the range with the lowest Q is flat at 44.1 kHz only because
  // the corner sits at the band limit there; at other rates the corner moves with the band.
  for (double cutoff : {1.0, CutoffControl(1000.0)}) {
    for (double hertz : {300.0, 2000.0, 8000.0, 16000.0}) {
      double reference = 0.0;
      for (double rate : {44100.0, 48000.0, 96000.0}) {
        FilterUnit unit;
        unit.Init(FilterUnitProvider());
        unit.SetSampleRate(rate);
        unit.SetCutoff(cutoff);
        unit.SetBalance(0.0);  // filter 1, the low-pass
        Settle(unit);
        const double db = SineGainDb(unit, hertz, rate);
        if (rate == 44100.0) {
          reference = db;
        } else if (reference > -20.0) {  // deep in the stop band the band limits shape it apart
          EXPECT_NEAR(db, reference, 1.0) << cutoff << " " << hertz << " Hz at " << rate;
        }
      }
    }
  }
}

// A cutoff that jumps from one end of its range to the other under a running signal glides there
// without a burst, with every filter type: a low corner once kept the memories thousands of times
// above the signal, and they came out at the new coefficients.
TEST(FilterUnit, ACutoffJumpAcrossTheWholeRangeDoesNotBurst) {
  for (int t = 0; t < FilterUnit::kType2Count; ++t) {
    FilterUnit unit;
    unit.Init(FilterUnitProvider());
    unit.SetBlockSize(1024);
    unit.SetFilter1Type((t % FilterUnit::kType1Count) / 3.0);
    unit.SetFilter2Type(t / 5.0);
    unit.SetBalance(0.5);
    unit.SetCutoff(0.0);
    double peak = 0.0;
    int n = 0;
    StereoBuffer b(1024);
    for (double cutoff : {0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0}) {
      unit.SetCutoff(cutoff);
      for (int i = 0; i < 1024; ++i, ++n) b.left[i] = -(b.right[i] = 0.5 + 0.5 * std::sin(0.01 * n));
      unit.Process(b, 1024);
      for (int i = 0; i < 1024; ++i) peak = std::max({peak, std::fabs(b.left[i]), std::fabs(b.right[i])});
    }
    EXPECT_LT(peak, 4.0) << "types " << t % FilterUnit::kType1Count << " and " << t;
  }
}

// Until sound reaches a unit after its reset, its filters take new settings at once: the first note
// after the stream starts meets the settings in force, as every later one does, and not a glide from
// the kit's defaults (which made a resonant filter ring on and, distorted, whistle). After the first
// sound a change glides again, and a reset starts over.
TEST(FilterUnit, UntilTheFirstSoundAfterAResetSettingsApplyAtOnce) {
  FilterUnit filterUnit;
  filterUnit.Init(FilterUnitProvider());
  Equalizer equalizer;
  DumpExpand dumpExpand;
  struct Case {
    const char* name;
    std::function<void(double)> set;
    std::function<void(StereoBuffer&, int)> process;
    std::function<void()> reset;
    std::function<const Dsp::Filter&()> filter;
  };
  const Case cases[] = {
      {"filter unit", [&](double x) { filterUnit.SetCutoff(x); },
       [&](StereoBuffer& b, int n) { filterUnit.Process(b, n); }, [&] { filterUnit.Reset(); },
       [&]() -> const Dsp::Filter& { return *filterUnit.Filter2(); }},
      {"equalizer", [&](double x) { equalizer.SetGain(2, x); },
       [&](StereoBuffer& b, int n) { equalizer.Process(b, n); }, [&] { equalizer.Reset(); },
       [&]() -> const Dsp::Filter& { return equalizer.BandFilter(2); }},
      {"dump/expand", [&](double x) { dumpExpand.SetSweep(x); },
       [&](StereoBuffer& b, int n) { dumpExpand.Process(b, n); }, [&] { dumpExpand.Reset(); },
       [&]() -> const Dsp::Filter& { return dumpExpand.LowPassFilter(); }},
  };
  StereoBuffer silence(64);
  StereoBuffer b(64);
  auto sound = [&b]() -> StereoBuffer& {
    for (int i = 0; i < 64; ++i) b.left[i] = b.right[i] = std::sin(0.3 * i);
    return b;
  };
  for (const Case& c : cases) {
    c.reset();
    c.set(0.2);
    EXPECT_TRUE(c.filter().IsGliding()) << c.name;
    // Silence leaves the glide where it is as far as the sound can tell; the first sound meets its goal.
    silence.Clear();
    c.process(silence, 64);
    c.process(sound(), 64);
    EXPECT_FALSE(c.filter().IsGliding()) << c.name;
    c.set(0.3);
    c.process(sound(), 64);
    EXPECT_TRUE(c.filter().IsGliding()) << c.name;
    c.reset();
    c.process(sound(), 64);
    EXPECT_FALSE(c.filter().IsGliding()) << c.name;
  }
}

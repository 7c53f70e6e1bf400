/*
 * Checks the filter library's parameter table against fixed expectations. It covers each parameter
 * kind's id, name, range, default and control-to-native mapping, then the parameter list of each
 * design in AllDesigns. Last, it checks that a filter refuses an id it lacks and non-finite values
 * without changing its values or starting a glide.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KitTestSupport.h"

using namespace kit_test;

TEST(DspParameters, DescriptionsHaveTheirRangesDefaultsAndMappings) {
  struct Case {
    Dsp::ParamKind kind;
    int id;
    const char* name;
    double min, max, def;
    double at0, atHalf, at1;
  };
  // Expected midpoint of the logarithmic Q and bandwidth-octave ranges: 2^(8·0.5−4) = 2^0 = 1, the
  // geometric middle of 1/16..16.
  const double q = std::pow(2.0, 8.0 * 0.5 - 4.0);
  // Frequency rows map geometrically as 10·2204^x, so x = 0.5 gives about 469.5 Hz. Sample rate,
  // gain and ripple map linearly, so gain's midpoint is 0 dB. The cutoff and center kinds both
  // report id 1.
  const Case cases[] = {
      {Dsp::ParamKind::SampleRate, 0, "Sample Rate", 11025, 192000, 44100, 11025,
       11025 + 0.5 * (192000 - 11025), 192000},
      {Dsp::ParamKind::CutoffFrequency, 1, "Cutoff Frequency", 10, 22040, 2000, 10,
       10 * std::pow(2204.0, 0.5), 22040},
      {Dsp::ParamKind::CenterFrequency, 1, "Center Frequency", 10, 22040, 2000, 10,
       10 * std::pow(2204.0, 0.5), 22040},
      {Dsp::ParamKind::Q, 2, "Resonance", 1.0 / 16, 16, 2, 1.0 / 16, q, 16},
      {Dsp::ParamKind::BandwidthOctaves, 3, "Bandwidth (Octaves)", 1.0 / 16, 16, 2, 1.0 / 16, q, 16},
      {Dsp::ParamKind::BandwidthHz, 4, "Bandwidth (Hz)", 10, 22040, 1720, 10, 10 * std::pow(2204.0, 0.5),
       22040},
      {Dsp::ParamKind::Gain, 5, "Gain", -24, 24, -6, -24, 0, 24},
      {Dsp::ParamKind::RippleDb, 8, "Ripple dB", 0.001, 12, 0.01, 0.001, 0.001 + 11.999 * 0.5,
       0.001 + 11.999},
  };
  for (const Case& c : cases) {
    const Dsp::ParamInfo& info = Dsp::ParamInfoOfKind(c.kind);
    EXPECT_EQ(info.id, c.id);
    EXPECT_EQ(std::string(info.name), c.name);
    EXPECT_EQ(info.minValue, c.min) << c.name;
    EXPECT_EQ(info.maxValue, c.max) << c.name;
    EXPECT_EQ(info.DefaultValue(), c.def) << c.name;
    // EXPECT_EQ rather than EXPECT_NEAR, so ControlToNative must yield exactly the doubles the
    // table's expressions compute.
    EXPECT_EQ(info.ControlToNative(0.0), c.at0) << c.name;
    EXPECT_EQ(info.ControlToNative(0.5), c.atHalf) << c.name;
    EXPECT_EQ(info.ControlToNative(1.0), c.at1) << c.name;
  }
  EXPECT_NEAR(Dsp::ParamInfoOfKind(Dsp::ParamKind::CutoffFrequency).ControlToNative(0.5), 469.5, 0.05);
}

TEST(DspParameters, EachDesignListsTheIdsTheUnitsLookUp) {
  struct Case {
    const char* name;
    std::vector<int> ids;
    int maxOrder;
  };
  const Case cases[] = {
      {"RBJ LowPass", {0, 1, 2}, 0},
      {"RBJ HighPass", {0, 1, 2}, 0},
      {"RBJ BandPass1", {0, 1, 3}, 0},
      {"RBJ BandStop", {0, 1, 3}, 0},
      {"Chebyshev LowPass", {0, 7, 1, 8}, 4},
      {"Chebyshev HighPass", {0, 7, 1, 8}, 4},
      {"Butterworth BandPass", {0, 7, 1, 4}, 2},
      {"Butterworth BandStop", {0, 7, 1, 4}, 2},
      {"Butterworth LowShelf", {0, 7, 1, 5}, 2},
      {"Butterworth HighShelf", {0, 7, 1, 5}, 2},
      {"Butterworth BandShelf", {0, 7, 1, 4, 5}, 2},
  };
  const auto& designs = AllDesigns();
  // The case table is matched by position, so its order must follow AllDesigns.
  ASSERT_EQ(designs.size(), std::size(cases));
  for (size_t d = 0; d < designs.size(); ++d) {
    FilterPtr f = designs[d].make();
    const Case& c = cases[d];
    ASSERT_EQ(f->ParameterCount(), static_cast<int>(c.ids.size())) << c.name;
    for (int i = 0; i < f->ParameterCount(); ++i) {
      EXPECT_EQ(f->ParameterInfoAt(i).id, c.ids[i]) << c.name;
      EXPECT_EQ(f->GetParams()[i], f->ParameterInfoAt(i).DefaultValue()) << c.name;
    }
    // No design lists id 6, so looking it up must give -1.
    EXPECT_EQ(f->FindParameterIndex(6), -1);
    const int order = f->FindParameterIndex(Dsp::idOrder);
    // RBJ rows have no order parameter (maxOrder 0) and skip these checks, since order would be -1
    // for them.
    if (c.maxOrder > 0) {
      EXPECT_EQ(f->ParameterInfoAt(order).maxValue, c.maxOrder) << c.name;
      EXPECT_EQ(f->ParameterInfoAt(order).ControlToNative(1.0), c.maxOrder) << c.name;
      // 30% of the control travel lands on order 2 of a maximum of 4 and order 1 of a maximum of
      // 2, so the order mapping yields whole numbers.
      EXPECT_EQ(f->ParameterInfoAt(order).ControlToNative(0.3), c.maxOrder == 4 ? 2.0 : 1.0) << c.name;
    }
    EXPECT_EQ(f->ChannelCount(), 2);
  }
}

TEST(DspParameters, NonFiniteValuesAndUnknownIdsAreRefused) {
  auto f = Make<Dsp::RBJ::Design::LowPass>();
  const Dsp::Params before = f->GetParams();
  // The RBJ low-pass lists only ids 0, 1 and 2, so gain is refused as unknown; NaN and infinity
  // are refused even for ids it has.
  EXPECT_FALSE(f->AssignParameterById(Dsp::idGain, 1.0));
  EXPECT_FALSE(f->AssignParameterById(Dsp::idFrequency, std::nan("")));
  EXPECT_FALSE(f->AssignParameterById(Dsp::idQ, INFINITY));
  for (int i = 0; i < f->ParameterCount(); ++i) EXPECT_EQ(f->GetParams()[i], before[i]);
  EXPECT_FALSE(f->IsGliding());
}

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/effects/DistortionSection.h"

using namespace Quillfen;

namespace {

const DistortionDataProvider& SectionProvider() {
  static const DistortionDataProvider provider;
  return provider;
}

void Fill(StereoBuffer& io, double value) {
  for (int i = 0; i < io.size; ++i) io.left[i] = io.right[i] = value;
}

}  // namespace

TEST(DynShaper, ShapeValues) {
  DynShaper s;
  EXPECT_EQ(s.Shape(0.9, 0.0), 0.9);
  EXPECT_EQ(s.Shape(0.9, 1.0), 0.9);  // window [0, 0.25]
  EXPECT_EQ(s.Shape(0.125, 1.0), 0.125 + 0.777);
  EXPECT_EQ(s.Shape(-0.125, 1.0), -(0.125 + 0.777));
  EXPECT_EQ(s.Shape(0.25, 1.0), 0.25);  // the window's edges are outside it
  EXPECT_EQ(s.Shape(0.0, 1.0), 0.0);
  // Amount 0.5 puts the window at [0.375, 0.625].
  EXPECT_NEAR(s.Shape(0.5, 0.5), 0.5 + 0.5 * 0.777, 1e-15);

  struct Case {
    double waveform, mode, invert;
    double x, amount, expected;
  };
  const Case cases[] = {
      {0.5, 0.0, 0.0, 0.0625, 1.0, 0.0625 + 0.5 * 0.777},      // triangle rising: 2f
      {0.5, 0.0, 0.0, 0.1875, 1.0, 0.1875 + 0.5 * 0.777},      // triangle falling
      {1.0, 0.0, 0.0, 0.1, 1.0, 0.1 + 0.777},                  // pulse, first half
      {1.0, 0.0, 0.0, 0.2, 1.0, 0.2},                          // pulse, second half
      {0.0, 0.0, 1.0, 0.125, 1.0, 0.125 - 0.777},              // inverted bump
      {0.0, 1.0 / 3, 0.0, 0.125, 1.0, 1.0 + 0.125},            // saturating limit
      {0.0, 1.0, 0.0, 0.125, 0.1, 0.125},                      // window [0.675, 0.925]
      {0.0, 1.0, 0.0, 0.8, 0.1, 0.8 + 4 * 0.1 * 0.1 * 0.777},  // saturation below the limit
  };
  for (const Case& c : cases) {
    DynShaper shaper;
    shaper.SetWaveform(c.waveform);
    shaper.SetMode(c.mode);
    shaper.SetInvert(c.invert);
    EXPECT_NEAR(shaper.Shape(c.x, c.amount), c.expected, 1e-12)
        << c.waveform << " " << c.mode << " " << c.invert << " " << c.x;
  }
}

TEST(DynShaper, PolarityAndSetters) {
  DynShaper s;
  s.SetPolarity(0.5);
  EXPECT_EQ(s.Polarity(), kShaperPolarityPositive);
  EXPECT_EQ(s.Shape(-0.125, 1.0), -0.125);
  EXPECT_EQ(s.Shape(0.125, 1.0), 0.125 + 0.777);
  s.SetPolarity(1.0);
  EXPECT_EQ(s.Shape(0.125, 1.0), 0.125);
  EXPECT_EQ(s.Shape(-0.125, 1.0), -(0.125 + 0.777));
  EXPECT_EQ(s.Shape(0.0, 1.0), 0.0);

  s.SetAmount(0.5);
  EXPECT_EQ(s.AmountTarget(), 0.25);
  s.SetAmount(std::nan(""));
  EXPECT_EQ(s.AmountTarget(), 0.25);
  const std::pair<double, int> modes[] = {{0.0, 0}, {0.2, 1}, {0.5, 2}, {0.9, 3}, {-3.0, 0}, {4.0, 3}};
  for (const auto& [x, m] : modes) {
    s.SetMode(x);
    EXPECT_EQ(s.Mode(), m) << x;
  }
  s.SetWaveform(0.74);
  EXPECT_EQ(s.Waveform(), 1);
  s.SetInvert(0.001);
  EXPECT_TRUE(s.Inverted());
}

TEST(DynShaper, RenderPreviewUsesTheUnsmoothedAmount) {
  DynShaper s;
  s.SetAmount(1.0);
  s.SetMode(1.0);  // boost is not applied to previews
  double transfer[128];
  double signal[120];
  s.RenderPreview(transfer, signal);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(transfer[i], s.Shape((i * 0.0078125 - 0.5) * 2, 1.0)) << i;
  for (int j = 0; j < 120; ++j)
    EXPECT_EQ(signal[j], s.Shape(std::sin(j / 120.0 * 6.283185307179586), 1.0)) << j;
  EXPECT_EQ(transfer[0], -1.0);
  EXPECT_EQ(s.AmountSmoother().state, 0.0);
}

TEST(SmpRateConverter, HoldsEvenlySpacedSamplesPerBlock) {
  struct Case {
    double reduction;
    int count;
    int kept;
  };
  const Case cases[] = {{0.0, 64, 2}, {0.5, 64, 8}, {0.5, 1000, 125}, {0.1, 100, 2}, {0.0, 1, 2}};
  for (const Case& c : cases) {
    SmpRateConverter conv;
    conv.SetReduction(c.reduction);
    StereoBuffer io(c.count);
    for (int i = 0; i < c.count; ++i) {
      io.left[i] = i;
      io.right[i] = -i;
    }
    conv.Process(io, c.count);
    for (int j = 0; j < c.count; ++j) {
      const int held = static_cast<int>(std::floor(static_cast<double>(j) / c.count * c.kept));
      const double expected = std::floor(static_cast<double>(held) / c.kept * c.count);
      ASSERT_EQ(io.left[j], expected) << c.reduction << " " << c.count << " " << j;
      ASSERT_EQ(io.right[j], -expected);
    }
  }
  // Reduction 0 on 64 samples: samples 0 and 32, each held for 32 samples.
  SmpRateConverter conv;
  conv.SetReduction(0.0);
  StereoBuffer io(64);
  for (int i = 0; i < 64; ++i) io.left[i] = io.right[i] = i;
  conv.Process(io, 64);
  EXPECT_EQ(io.left[31], 0.0);
  EXPECT_EQ(io.left[32], 32.0);
  EXPECT_EQ(io.right[63], 32.0);
}

TEST(SmpRateConverter, LeavesTheBlockWhenOffOrTooLong) {
  SmpRateConverter conv;
  StereoBuffer io(4096);
  for (int i = 0; i < 4096; ++i) io.left[i] = io.right[i] = i;
  conv.Process(io, 64);  // factor 1
  EXPECT_EQ(io.left[1], 1.0);
  conv.SetReduction(0.5);
  conv.SetBypass(true);  // no crossfade: off at once
  conv.Process(io, 64);
  EXPECT_EQ(io.left[1], 1.0);
  conv.SetBypass(false);
  conv.Process(io, 4096);  // longer than the hold buffer
  EXPECT_EQ(io.left[1], 1.0);
  conv.SetReduction(3.0);  // more held samples than the buffer has
  conv.Process(io, 1000);
  EXPECT_EQ(io.left[1], 1.0);
  conv.SetReduction(0.5);
  conv.SetBlockSize(4096);
  conv.Process(io, 4096);
  EXPECT_EQ(io.left[1], 0.0);
}

TEST(DistortionSection, BitCrushLevels) {
  DistortionSection section(&SectionProvider());
  EXPECT_EQ(section.CrushLevels(), std::pow(2.0, 64));
  section.SetQuantization(0.5);
  EXPECT_EQ(section.CrushAmount(), 0.25);
  EXPECT_EQ(section.CrushBits(), 16.75);
  EXPECT_EQ(section.CrushLevels(), std::pow(2.0, 16.75));

  section.SetQuantization(0.0);
  EXPECT_EQ(section.CrushLevels(), 2.0);
  const double in[] = {0.7, -0.7, 0.5, -0.5, 0.49, 1.0, 3.2, -1e300};
  const double out[] = {0.5, -0.5, 0.5, -0.5, 0.0, 1.0, 3.0, -1e300};
  StereoBuffer io(8);
  for (int i = 0; i < 8; ++i) io.left[i] = io.right[i] = in[i];
  section.BitCrush(io, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(io.left[i], out[i]) << in[i];

  // Nearly off: the scale is close to 2^64 and a product beyond every integer passes unchanged.
  section.SetQuantization(0.9999999);
  io.left[0] = 1e10;
  io.left[1] = 0.3;
  section.BitCrush(io, 2);
  EXPECT_EQ(io.left[0], 1e10);
  EXPECT_NEAR(io.left[1], 0.3, 1e-18);

  section.SetQuantization(1.0);
  EXPECT_EQ(section.CrushBits(), 64.0);
  io.left[0] = 0.123456789;
  section.BitCrush(io, 1);
  EXPECT_EQ(io.left[0], 0.123456789);
}

TEST(DistortionSection, GateThresholdAndKnee) {
  DistortionSection section(&SectionProvider());
  section.SetGate(0.5);
  EXPECT_EQ(section.GateThreshold(), 0.0625);
  EXPECT_EQ(section.GateSmoother().b, 0.005600000000000049);
  StereoBuffer io(1024);
  for (int b = 0; b < 12; ++b) section.Process(io, nullptr, nullptr, 1024);  // settle the smoother
  EXPECT_NEAR(section.GateKnee(), 0.01, 1e-15);
  EXPECT_NEAR(section.GateEnd(), 0.0725, 1e-15);
  const double in[] = {0.07, -0.07, 0.08, 0.06, -0.0625, 0.0625, 0.0725};
  const double out[] = {0.124375, -0.124375, 0.08, 0.0, -0.0625, 0.0625, 0.0725};
  for (int i = 0; i < 7; ++i) io.left[i] = io.right[i] = in[i];
  section.Process(io, nullptr, nullptr, 7);
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(io.left[i], out[i], 1e-12) << in[i];
  EXPECT_EQ(io.left[3], 0.0);
}

TEST(DistortionSection, BypassStopsAllButTheGateAndFadesTheShaper) {
  auto section = std::make_unique<DistortionSection>(&SectionProvider());
  section->distortion.BuildTypeMap();
  section->SetGate(0.5);
  section->SetQuantization(0.0);
  section->converter.SetReduction(0.0);
  section->distortion.SetType(1.0);
  section->distortion.SetAmount(1.0);
  section->shaper.SetAmount(1.0);
  section->SetBypass(true);
  EXPECT_TRUE(section->CrushBypassed());
  EXPECT_TRUE(section->distortion.IsBypassed());

  StereoBuffer io(1000);
  for (int i = 0; i < 1000; ++i) io.left[i] = io.right[i] = i % 2 == 0 ? 0.01 : 0.5;
  section->Process(io, nullptr, nullptr, 1000);
  // The gate silences the low samples; crusher, reducer and distortion are off.
  EXPECT_EQ(io.left[998], 0.0);
  EXPECT_EQ(io.left[999], 0.5);
  // The shaper fades out: early samples still carry the bump, the last ones are untouched.
  EXPECT_EQ(section->shaper.GetMix(), 0.0);
  int shaped = 0;
  for (int i = 1; i < 499; i += 2) shaped += io.left[i] != 0.5;
  EXPECT_GT(shaped, 20);
  for (int i = 499; i < 1000; i += 2) ASSERT_EQ(io.left[i], 0.5) << i;

  section->SetBypass(false);
  Fill(io, 0.3);
  section->Process(io, nullptr, nullptr, 1000);
  EXPECT_NE(io.left[999], 0.3);
}

TEST(DistortionSection, ShaperStageBoostEnvelopeAndCrossfade) {
  DistortionSection section(&SectionProvider());
  section.shaper.SetAmount(1.0);
  StereoBuffer io(1);
  // Boost mode: 5 d x clamped, then shaped.
  section.shaper.SetMode(2.0 / 3);
  io.left[0] = io.right[0] = 0.5;
  section.Process(io, nullptr, nullptr, 1);
  const double d = 0.010000000000000009;
  const double boosted = 5.0 * d * 0.5;
  DynShaper reference;
  EXPECT_EQ(io.left[0], reference.Shape(boosted, d));

  // A zero envelope makes the amount 0: nothing is shaped, but the smoother moves on.
  DistortionSection quiet(&SectionProvider());
  quiet.shaper.SetAmount(1.0);
  const double env[] = {0.0};
  io.left[0] = io.right[0] = 0.9;
  quiet.Process(io, nullptr, env, 1);
  EXPECT_EQ(io.left[0], 0.9);
  EXPECT_EQ(quiet.shaper.AmountSmoother().state, d);

  // Amount 0: the stage does nothing and the smoother stays.
  DistortionSection off(&SectionProvider());
  off.Process(io, nullptr, nullptr, 1);
  EXPECT_EQ(off.shaper.AmountSmoother().state, 0.0);
}

TEST(DistortionSection, SetBlockSizeGrowsBothBuffers) {
  DistortionSection section(&SectionProvider());
  section.distortion.BuildTypeMap();
  section.SetBlockSize(3000);
  EXPECT_EQ(section.distortion.WorkSize(), 3000);
  section.converter.SetReduction(0.0);
  section.distortion.SetAmount(0.5);
  StereoBuffer io(3000);
  Fill(io, 0.25);
  io.left[0] = io.right[0] = -0.25;
  section.Process(io, nullptr, nullptr, 3000);
  EXPECT_LT(io.left[1499], 0.0);  // held from sample 0, then distorted
  EXPECT_GT(io.left[1500], 0.0);
}

TEST(DistortionSectionPair, SectionsShareTheProvider) {
  auto pair = std::make_unique<DistortionSectionPair>();
  pair->display.distortion.BuildTypeMap();
  pair->audio.distortion.BuildTypeMap();
  EXPECT_EQ(pair->display.distortion.SourceCurveForType(12), pair->provider.curves[13].data);
  EXPECT_EQ(pair->audio.distortion.SourceCurveForType(12), pair->provider.curves[13].data);
}

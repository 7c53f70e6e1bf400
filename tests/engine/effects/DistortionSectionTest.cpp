#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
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
  for (int j = 0; j < 120; ++j) EXPECT_EQ(signal[j], s.Shape(Sin(j / 120.0 * 6.283185307179586), 1.0)) << j;
  EXPECT_EQ(transfer[0], -1.0);
  EXPECT_EQ(s.AmountSmoother().state, 0.0);
}

// The held samples: one taken each time the position passes a whole step, the kept fraction at least
// two in 512.
TEST(SmpRateConverter, HoldsEvenlySpacedSamples) {
  struct Case {
    double reduction;
    double every;  // samples between two taken ones
  };
  for (const Case& c : {Case{0.5, 8.0}, Case{0.0, 256.0}, Case{0.1, 256.0}, Case{std::cbrt(0.25), 4.0}}) {
    SmpRateConverter conv;
    conv.SetReduction(c.reduction);
    StereoBuffer io(1000);
    for (int i = 0; i < 1000; ++i) {
      io.left[i] = i;
      io.right[i] = -i;
    }
    conv.Process(io, 1000);
    for (int j = 0; j < 1000; ++j) {
      const double expected = std::floor(j / c.every) * c.every;
      ASSERT_EQ(io.left[j], expected) << c.reduction << " " << j;
      ASSERT_EQ(io.right[j], -expected);
    }
  }
}

// The position runs on across blocks: any split of a stream into blocks holds the same samples, and a
// reset takes the next sample afresh.
TEST(SmpRateConverter, AnyBlockSplitHoldsTheSameSamples) {
  constexpr int kLength = 3000;
  auto run = [](int block) {
    SmpRateConverter conv;
    conv.SetReduction(0.3);  // a kept fraction of 0.027, no whole number of samples
    StereoBuffer io(kLength);
    for (int i = 0; i < kLength; ++i) io.left[i] = io.right[i] = std::sin(i * 0.01);
    StereoBuffer piece(block);
    std::vector<double> out;
    for (int start = 0; start < kLength; start += block) {
      const int n = std::min(block, kLength - start);
      std::copy_n(io.left + start, n, piece.left);
      std::copy_n(io.right + start, n, piece.right);
      conv.Process(piece, n);
      out.insert(out.end(), piece.left, piece.left + n);
    }
    return out;
  };
  const std::vector<double> whole = run(kLength);
  for (int block : {1, 7, 64, 512}) EXPECT_EQ(run(block), whole) << block;

  SmpRateConverter conv;
  conv.SetReduction(0.0);
  StereoBuffer io(4);
  Fill(io, 0.5);
  conv.Process(io, 4);
  Fill(io, -0.5);
  conv.Process(io, 4);
  EXPECT_EQ(io.left[3], 0.5);  // still held
  conv.Reset();
  Fill(io, -0.5);
  conv.Process(io, 4);
  EXPECT_EQ(io.left[0], -0.5);
}

TEST(SmpRateConverter, LeavesTheBlockWhenOff) {
  SmpRateConverter conv;
  StereoBuffer io(64);
  for (int i = 0; i < 64; ++i) io.left[i] = io.right[i] = i;
  conv.Process(io, 64);  // factor 1
  EXPECT_EQ(io.left[1], 1.0);
  conv.SetReduction(0.5);
  conv.SetBypass(true);  // no crossfade: off at once
  conv.Process(io, 64);
  EXPECT_EQ(io.left[1], 1.0);
  conv.SetBypass(false);
  conv.Process(io, 65);  // longer than the block
  EXPECT_EQ(io.left[1], 1.0);
  conv.Process(io, 64);
  EXPECT_EQ(io.left[1], 0.0);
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
  EXPECT_LT(io.left[255], 0.0);  // held from sample 0, then distorted
  EXPECT_GT(io.left[256], 0.0);
}

TEST(DistortionSectionPair, SectionsShareTheProvider) {
  auto pair = std::make_unique<DistortionSectionPair>();
  pair->display.distortion.BuildTypeMap();
  pair->audio.distortion.BuildTypeMap();
  EXPECT_EQ(pair->display.distortion.SourceCurveForType(12), pair->provider.curves[13].data);
  EXPECT_EQ(pair->audio.distortion.SourceCurveForType(12), pair->provider.curves[13].data);
}

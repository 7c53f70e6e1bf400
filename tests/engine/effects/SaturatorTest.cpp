/*
 * Tests of the Saturator, each building one for a source index and loading its curve from one
 * shared DistortionDataProvider. They check that the curve is copied and the smoothers switched,
 * that zero amount leaves block and smoothers alone, how the smoothed amount and drive blend dry
 * and shaped signal, and that an over-long block passes through untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/curves/DistortionDataProvider.h"
#include "engine/effects/Saturator.h"

using namespace Quillfen;

namespace {

// A function-local static, so the provider is built once and every test reads the same curves.
const DistortionDataProvider& SaturatorProvider() {
  static const DistortionDataProvider provider;
  return provider;
}

// Left is a sine of peak 0.8; right is a ramp from -0.3 rising 0.001 per sample and restarting
// every 500 samples, so it stays within -0.3..0.199.
void FillTestSignal(StereoBuffer& b, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    b.left[i] = std::sin(0.01 * i) * 0.8;
    b.right[i] = -0.3 + 0.001 * (i % 500);
  }
}

}  // namespace

TEST(Saturator, LoadCurveCopiesItsSourceAndSwitchesTheSmoothers) {
  // Source 0 takes curve 79 of the provider and source 1 takes curve 81.
  for (auto [source, curve] : {std::pair{0, 79}, std::pair{1, 81}}) {
    Saturator sat(source);
    EXPECT_EQ(sat.AmountSmoother().a, 0.99);
    sat.LoadCurve(SaturatorProvider());
    EXPECT_EQ(sat.Curve().interpolation, kCurveInterpolationLinear);
    ASSERT_EQ(sat.Curve().count, 512);
    for (int i = 0; i < 512; ++i)
      ASSERT_EQ(sat.Curve().points.data[i], SaturatorProvider().curves[curve].data[i]) << i;
    EXPECT_EQ(sat.GetBlendThreshold(), 0.5);
    EXPECT_EQ(sat.GetBlendScale(), 2.0);
    for (const OnePoleSmoother* s : {&sat.AmountSmoother(), &sat.DriveSmoother()}) {
      EXPECT_EQ(s->a, 0.9777);
      EXPECT_EQ(s->b, 0.022299999999999986);
      EXPECT_EQ(s->state, 0.0);
    }
  }
}

TEST(Saturator, AmountZeroLeavesBlockAndSmoothersAlone) {
  Saturator sat(0);
  sat.LoadCurve(SaturatorProvider());
  StereoBuffer b(256), ref(256);
  FillTestSignal(b, 256);
  FillTestSignal(ref, 256);
  sat.Process(b, 256);
  sat.SetAmount(std::nan(""));  // refused: still off
  sat.Process(b, 256);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(b.left[i], ref.left[i]);
  EXPECT_EQ(sat.AmountSmoother().state, 0.0);
  EXPECT_EQ(sat.DriveSmoother().state, 0.0);
}

TEST(Saturator, BlendFollowsTheSmoothedAmountFromTheFirstSample) {
  // Output saturation (threshold 0.5) blends 0.6 of the shaped signal at 0.3; the filter input
  // (threshold 0.25) is fully shaped there. The first sample is exact: both smoothers start at 0.
  struct Case {
    int source;
    double threshold, scale, settledWeight;
  };
  for (const Case& c : {Case{0, 0.5, 2.0, 0.6}, Case{1, 0.25, 4.0, 1.0}}) {
    Saturator sat(c.source);
    sat.LoadCurve(SaturatorProvider());
    sat.SetBlend(c.threshold, c.scale);
    sat.SetAmount(0.3);
    StereoBuffer b(1024), in(1024);
    FillTestSignal(b, 1024);
    FillTestSignal(in, 1024);
    sat.Process(b, 1024);
    // One smoother step from state 0 gives b0 times the target, so the first amount is b0*0.3 and
    // the first drive is b0*5.0, and the shaped gain is drive times amount.
    const double b0 = 0.022299999999999986;
    const double am = b0 * 0.3, g = b0 * 5.0 * am;
    const double shaped = std::clamp(g * sat.Curve().ValueAt(in.left[0], sat.Curve().points.data), -1.0, 1.0);
    EXPECT_EQ(b.left[0], (1.0 - am * c.scale) * in.left[0] + am * c.scale * shaped);

    for (int block = 0; block < 4; ++block) {
      FillTestSignal(b, 1024);
      sat.Process(b, 1024);
    }
    EXPECT_NEAR(sat.AmountSmoother().state, 0.3, 1e-13);
    EXPECT_NEAR(sat.DriveSmoother().state, 5.0, 1e-12);
    // Settled, the gain is 5.0*0.3 = 1.5; the weight is 0.3*2 = 0.6 for scale 2, and 1.0 for scale
    // 4 rather than 1.2.
    for (int i = 0; i < 1024; i += 7) {
      for (auto [out, x] : {std::pair{b.left[i], in.left[i]}, std::pair{b.right[i], in.right[i]}}) {
        const double y = std::clamp(1.5 * sat.Curve().ValueAt(x, sat.Curve().points.data), -1.0, 1.0);
        ASSERT_NEAR(out, (1.0 - c.settledWeight) * x + c.settledWeight * y, 1e-11) << c.source << " " << i;
      }
    }
  }
}

TEST(Saturator, BlockLongerThanTheWorkBufferIsLeftUnprocessed) {
  Saturator sat(0);
  sat.LoadCurve(SaturatorProvider());
  sat.SetAmount(1.0);
  StereoBuffer b(2048), ref(2048);
  FillTestSignal(b, 2048);
  FillTestSignal(ref, 2048);
  // 1025 is one more than the 1024 samples processed above, so nothing is written.
  sat.Process(b, 1025);
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(b.left[i], ref.left[i]);
  sat.SetBlockSize(2048);
  sat.Process(b, 2048);
  EXPECT_NE(b.left[100], ref.left[100]);
  // The clamp on the shaped signal keeps the left peak at or below 1 even at full amount.
  EXPECT_LE(*std::max_element(b.left, b.left + 2048), 1.0);
}

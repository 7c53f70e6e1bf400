#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/DspHelpers.h"
#include "engine/curves/TransferCurve.h"

using namespace Quillfen;

namespace {

// Input whose position on a 512-point curve is i + f.
double InputAt(double pos) { return pos / 511.0 * 2.0 - 1.0; }

// A curve whose points are all different, so that every neighbour choice shows.
TransferCurve SquaresCurve(int32_t mode) {
  TransferCurve c;
  for (int i = 0; i < c.count; ++i) c.points.data[i] = (i * 0.01) * (i * 0.01) - 1.0;
  c.interpolation = mode;
  return c;
}

}  // namespace

TEST(TransferCurve, ConstructsAsCubicStraightLine) {
  TransferCurve c;
  EXPECT_EQ(c.count, 512);
  EXPECT_EQ(c.maxIndex, 511.0);
  EXPECT_EQ(c.interpolation, kCurveInterpolationCubic);
  for (int i = 0; i < 512; ++i) EXPECT_EQ(c.points.data[i], i * (2.0 / 511) - 1.0) << i;
  EXPECT_EQ(c.points.data[0], -1.0);
}

TEST(TransferCurve, ModesBetweenPointsOfTheStraightLine) {
  // Input 0.25: position 319.375, between points 319 and 320 at f = 0.375.
  struct Case {
    int32_t mode;
    double expected;
    double tolerance;
  };
  TransferCurve c;
  const Case cases[] = {
      {kCurveInterpolationNone, c.points.data[319], 0.0},
      {kCurveInterpolationLinear, 0.25, 1e-15},
      {kCurveInterpolationCosine, 0.24974, 1e-5},
      {kCurveInterpolationCubic, 0.25023, 1e-5},
      {7, 0.25023, 1e-5},  // unknown modes read like cubic
      {-1, 0.25023, 1e-5},
  };
  for (const Case& k : cases) {
    c.interpolation = k.mode;
    EXPECT_NEAR(c.ValueAt(0.25, c.points.data), k.expected, k.tolerance) << "mode " << k.mode;
    // The bending modes meet the line again halfway between two points.
    if (k.mode != kCurveInterpolationNone) {
      EXPECT_NEAR(c.ValueAt(InputAt(100.5), c.points.data), InputAt(100.5), 1e-14) << "mode " << k.mode;
    }
  }
  EXPECT_NEAR(c.points.data[319], 0.24853, 1e-5);
}

TEST(TransferCurve, EndsAndOutOfRangeInputsReadTheEndPoints) {
  for (int32_t mode = 0; mode <= 3; ++mode) {
    const TransferCurve c = SquaresCurve(mode);
    const double* p = c.points.data;
    for (double x : {1.0, 3.0, std::numeric_limits<double>::infinity()}) EXPECT_EQ(c.ValueAt(x, p), p[511]);
    // A NaN sample clamps like a low one instead of reaching an undefined index.
    for (double x : {-1.0, -3.0, -std::numeric_limits<double>::infinity(), std::nan("")})
      EXPECT_EQ(c.ValueAt(x, p), p[0]);
  }
}

TEST(TransferCurve, NeighboursAreLimitedToTheTable) {
  const TransferCurve cubic = SquaresCurve(kCurveInterpolationCubic);
  const double* p = cubic.points.data;
  struct Case {
    double pos;
    int h, i, j, k;
  };
  const Case cases[] = {{0.5, 0, 0, 1, 2}, {1.5, 0, 1, 2, 3}, {2.5, 1, 2, 3, 4}, {510.5, 509, 510, 511, 511}};
  for (const Case& c : cases) {
    const double x = InputAt(c.pos);
    const double pos = (x + 1.0) * 0.5 * 511.0;
    const double f = pos - std::trunc(pos);
    EXPECT_EQ(cubic.ValueAt(x, p), CubicInterpolate(p[c.h], p[c.i], p[c.j], p[c.k], f)) << c.pos;
  }
  const TransferCurve linear = SquaresCurve(kCurveInterpolationLinear);
  EXPECT_NEAR(linear.ValueAt(InputAt(5.25), p), 0.75 * p[5] + 0.25 * p[6], 1e-15);
}

TEST(TransferCurve, ApplyToBlockShapesBothChannelsUpToN) {
  TransferCurve c = SquaresCurve(kCurveInterpolationLinear);
  StereoBuffer io(4);
  const double in[4][2] = {{3.0, -3.0}, {-3.0, 0.25}, {InputAt(5.25), 1.0}, {0.5, 0.5}};
  for (int s = 0; s < 4; ++s) {
    io.left[s] = in[s][0];
    io.right[s] = in[s][1];
  }
  c.ApplyToBlock(io, 3);
  const double* p = c.points.data;
  EXPECT_EQ(io.left[0], p[511]);
  EXPECT_EQ(io.right[0], p[0]);
  EXPECT_EQ(io.left[1], p[0]);
  EXPECT_EQ(io.right[1], c.ValueAt(0.25, p));
  EXPECT_EQ(io.left[2], c.ValueAt(InputAt(5.25), p));
  EXPECT_EQ(io.left[3], 0.5);  // beyond n: untouched
  c.ApplyToBlock(io, 99);      // a count beyond the buffer stops at its size
  EXPECT_EQ(io.left[3], c.ValueAt(0.5, p));
}

TEST(TransferCurve, ResizeGrowsZeroFilledAndRefusesFewerThanTwoPoints) {
  TransferCurve c;
  c.Resize(600);
  EXPECT_EQ(c.count, 600);
  EXPECT_EQ(c.maxIndex, 599.0);
  EXPECT_EQ(c.points.data[0], 0.0);
  EXPECT_EQ(c.points.data[599], 0.0);
  c.ResetLinear();
  EXPECT_EQ(c.points.data[599], 599 * (2.0 / 599) - 1.0);
  c.Resize(512);  // within the allocation: the points stay
  EXPECT_EQ(c.count, 512);
  EXPECT_EQ(c.points.data[0], -1.0);
  for (uint16_t n : {0, 1}) {
    c.Resize(n);
    EXPECT_EQ(c.count, 512);
    EXPECT_EQ(c.maxIndex, 511.0);
  }
}

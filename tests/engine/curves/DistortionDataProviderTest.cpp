/*
 * Checks the distortion curves a provider builds, each a 512-point table over an even grid from -1
 * to 1. It pins helper results, stated point values, odd symmetry, finiteness, peaks, and
 * agreement with stored tables. It also covers the random draws made during construction and how
 * providers share one set of points until GenerateCurves gives one its own copy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/curves/DistortionDataProvider.h"
#include "engine/curves/StoredCurveTables.h"
#include "platform/runtime/Random.h"

using namespace Quillfen;

namespace {

// One provider, built on first use and kept for the whole run, so read-only tests build it once.
const DistortionDataProvider& Shared() {
  static const DistortionDataProvider provider;
  return provider;
}

const double* Curve(int n) { return Shared().curves[n].data; }

// Counts sign flips and skips zeros: 1, 0, -1 counts one change, because last keeps the previous
// nonzero sign.
int CountSignChanges(const double* v, int n) {
  int changes = 0;
  int last = 0;
  for (int i = 0; i < n; ++i) {
    const int sign = (v[i] > 0.0) - (v[i] < 0.0);
    if (sign != 0 && last != 0 && sign != last) ++changes;
    if (sign != 0) last = sign;
  }
  return changes;
}

// Curve numbers whose values must be finite, with a peak magnitude above 0.4 and at most 1.
constexpr int kReadCurves[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  13, 14, 15, 16, 17,
                               18, 19, 20, 21, 23, 24, 25, 27, 28, 29, 30, 31, 32, 34, 38,
                               41, 42, 43, 44, 45, 46, 47, 48, 49, 60, 77, 79, 81};

}  // namespace

TEST(CurveArray, HelpersMatchTheirReferenceValues) {
  CurveArray ramp;
  ramp.Allocate(512);
  ramp.FillLinear();
  ramp.Smooth();
  EXPECT_EQ(ramp.data[0], -0.8307240704500979);
  EXPECT_EQ(ramp.data[1], -0.9114481409001958);
  EXPECT_EQ(ramp.data[510], 0.8698630136986301);
  EXPECT_EQ(ramp.data[511], 0.7475538160469667);

  // An all-zero block leaves each zero as it was, -0 included.
  double zeros[3] = {0.0, -0.0, 0.0};
  PeakNormalize(zeros, 3, 1.0);
  EXPECT_TRUE(std::signbit(zeros[1]));
  EXPECT_EQ(zeros[0], 0.0);
  double values[2] = {0.5, -2.0};
  // The peak magnitude 2 is scaled to 1, so 0.5 becomes 0.25.
  PeakNormalize(values, 2, 1.0);
  EXPECT_EQ(values[0], 0.25);
  EXPECT_EQ(values[1], -1.0);
}

TEST(DistortionDataProvider, RampIsTheGrid) {
  const double* ramp = Curve(0);
  EXPECT_EQ(ramp[0], -1.0);
  EXPECT_EQ(ramp[511], 1.0);
  // Point i is 2/511*i - 1, so no point falls on 0 and points 255 and 256 lie 1/511 either side of
  // it.
  EXPECT_EQ(ramp[255], 2.0 / 511 * 255 - 1.0);
  EXPECT_NEAR(ramp[255], -1.0 / 511, 1e-15);
  EXPECT_NEAR(ramp[256], 1.0 / 511, 1e-15);
  for (int i = 1; i < 512; ++i) ASSERT_NEAR(ramp[i] - ramp[i - 1], 2.0 / 511, 1e-15) << i;
}

TEST(DistortionDataProvider, StatedPointValues) {
  struct Case {
    int curve;
    int point;
    double expected;
    double tolerance;
  };
  const Case cases[] = {
      {1, 0, -0.7, 1e-15},  {1, 511, 0.7, 1e-15},      {2, 0, -0.775, 1e-15}, {2, 511, 0.775, 1e-15},
      {3, 0, -0.5, 0.0},    {3, 511, 0.5, 0.0},        {8, 256, 0.0, 0.0},    {8, 257, 0.0, 0.0},
      {8, 258, 1.0, 0.0},   {8, 511, 1.0, 0.0},        {8, 253, -1.0, 0.0},   {8, 0, -1.0, 0.0},
      {9, 256, 0.0, 0.0},   {9, 257, 0.0734729, 1e-7}, {38, 256, 1.0, 0.0},   {38, 511, 0.0, 0.0},
      {38, 255, -1.0, 0.0}, {79, 424, 0.99799, 1e-5},  {79, 425, 1.0, 0.0},   {79, 511, 1.0, 0.0},
      {79, 86, -1.0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Curve(c.curve)[c.point], c.expected, c.tolerance) << c.curve << "/" << c.point;
  // Negative zeros where the lower half mirrors a zero.
  for (int point : {254, 255}) EXPECT_TRUE(Curve(8)[point] == 0.0 && std::signbit(Curve(8)[point])) << point;
  EXPECT_TRUE(Curve(38)[0] == 0.0 && std::signbit(Curve(38)[0]));
  EXPECT_EQ(Curve(0)[425], 0.6634050880626221);
  // The knee holds its last value from x = 0.6 on.
  for (int i = 0; i < 512; ++i) {
    if (Curve(0)[i] >= 0.6) {
      ASSERT_NEAR(Curve(4)[i], 0.524199, 1e-6) << i;
    }
  }
}

TEST(DistortionDataProvider, OddCurvesMirrorTheirUpperHalf) {
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 18, 34, 38, 41, 42, 43, 44, 79, 81}) {
    const double* c = Curve(n);
    // Exact odd symmetry about the middle: point 255-k is the negative of point 256+k, for example
    // points 0 and 511.
    for (int k = 0; k < 256; ++k) ASSERT_EQ(c[255 - k], -c[256 + k]) << n << "/" << k;
  }
}

TEST(DistortionDataProvider, ReadCurvesAreFiniteAndWithinRange) {
  for (int n : kReadCurves) {
    const double* c = Curve(n);
    double peak = 0.0;
    for (int i = 0; i < 512; ++i) {
      ASSERT_TRUE(std::isfinite(c[i])) << n << "/" << i;
      peak = std::max(peak, std::fabs(c[i]));
    }
    EXPECT_LE(peak, 1.0) << n;
    EXPECT_GT(peak, 0.4) << n;
  }
  // These curves are scaled so their peak magnitude is exactly 1.
  for (int n : {29, 30, 31, 41, 42, 43, 44, 47, 81}) {
    double peak = 0.0;
    for (int i = 0; i < 512; ++i) peak = std::max(peak, std::fabs(Curve(n)[i]));
    EXPECT_EQ(peak, 1.0) << n;
  }
}

TEST(DistortionDataProvider, StoredCurvesFollowTheirTables) {
  struct Case {
    int curve;
    const double* table;
    double first, last, lowest, highest;
    int signChanges;
  };
  const Case cases[] = {
      {60, kStoredCurveTable2, -0.977743284176264, 0.710818817748283, -1.0, 1.0, 39},
      {77, kStoredCurveTable19, -0.798364207892087, 0.417615283669546, -1.0, 0.981658, 15},
  };
  for (const Case& c : cases) {
    const double* v = Curve(c.curve);
    // The extremes start at 0, so for a table of one sign the check still includes 0.
    double lo = 0.0;
    double hi = 0.0;
    for (int i = 0; i < 512; ++i) {
      ASSERT_NEAR(v[i], c.table[i], 1e-13) << c.curve << "/" << i;
      lo = std::min(lo, v[i]);
      hi = std::max(hi, v[i]);
    }
    EXPECT_NEAR(v[0], c.first, 1e-13);
    EXPECT_NEAR(v[511], c.last, 1e-13);
    EXPECT_NEAR(lo, c.lowest, 1e-13);
    EXPECT_NEAR(hi, c.highest, 1e-13);
    EXPECT_EQ(CountSignChanges(v, 512), c.signChanges);
    // The two halves differ in their number of sign changes.
    EXPECT_NE(CountSignChanges(v, 256), CountSignChanges(v + 256, 256));  // not symmetric
  }
}

TEST(DistortionDataProvider, ReseedsAndDrawsTheSameSequenceEveryTime) {
  // Arrays 23 to 25 draw 2 or 3 or 4 values per step (704 in all), arrays 27 and 28 one or two
  // (384): the generator must stand right after the 1088th draw from seed 1600.
  runtime::srand(1600);
  // Advances a freshly seeded generator past the draws that construction takes and notes the draw
  // after them.
  for (int i = 0; i < 1088; ++i) runtime::rand();
  const int expectedNext = runtime::rand();

  // A different seed comes first, so the expected next draw shows that construction reseeds with
  // 1600 itself.
  runtime::srand(7);
  DistortionDataProvider first;
  EXPECT_EQ(runtime::rand(), expectedNext);
  DistortionDataProvider second;
  for (int n = 0; n < DistortionDataProvider::kCurveCount; ++n) {
    ASSERT_EQ(first.curves[n].count, 512);
    EXPECT_EQ(std::memcmp(first.curves[n].data, second.curves[n].data, 512 * sizeof(double)), 0) << n;
  }
  // These curves stay all zero.
  for (int n : {10, 11, 12, 22, 50, 61, 80})
    for (int i = 0; i < 512; ++i) ASSERT_EQ(first.curves[n].data[i], 0.0);
}

TEST(DistortionDataProvider, ProvidersReadOneSetOfPointsUntilOneMakesItsOwn) {
  DistortionDataProvider first;
  DistortionDataProvider second;
  // Both providers point at the same points, which neither one owns.
  EXPECT_EQ(first.curves[5].data, second.curves[5].data);
  EXPECT_FALSE(first.curves[5].Owns());
  second.GenerateCurves();
  ASSERT_TRUE(second.curves[5].Owns());
  // After GenerateCurves the second provider holds its own copy, equal in value for every curve.
  ASSERT_NE(first.curves[5].data, second.curves[5].data);
  for (int n = 0; n < DistortionDataProvider::kCurveCount; ++n)
    EXPECT_EQ(std::memcmp(first.curves[n].data, second.curves[n].data, 512 * sizeof(double)), 0) << n;
  // Its own points change nobody else's.
  second.curves[5].data[0] = 9.0;
  // Neither the other provider nor the shared one sees the write.
  EXPECT_NE(first.curves[5].data[0], 9.0);
  EXPECT_NE(Curve(5)[0], 9.0);
}

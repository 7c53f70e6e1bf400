/*
 * Tests the Distortion unit and its curve text reader: type names, the type-to-curve map, the
 * setters, drive gain and folding, bypass paths, curve edit commands, text export and import, file
 * import and the preview. Every unit in the file is built on one shared static provider, so curve
 * pointers can be compared with Provider().curves across units. BuiltDistortion runs BuildTypeMap
 * at construction, because a unit without a map has no current curve and Process then does
 * nothing. Settle must run before reading a gain, so that the smoothed amount has reached its
 * target.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/curves/CurveTextReader.h"
#include "engine/effects/Distortion.h"
#include "platform/runtime/Random.h"

using namespace Quillfen;

namespace {

// A single provider for the whole file; SourceCurveForType pointers are checked against its curves
// array, which only works if every unit reads this same instance.
const DistortionDataProvider& Provider() {
  static const DistortionDataProvider provider;
  return provider;
}

// Most tests need a current curve, which exists only after BuildTypeMap; after it the current
// curve is the curve of type 0.
struct BuiltDistortion : Distortion {
  BuiltDistortion() : Distortion(&Provider()) { BuildTypeMap(); }
};

std::string CurveFile(const char* name) { return std::string(THWONK_TEST_DATA_DIR) + "/distortion/" + name; }

// The value the fixtures hold at index i.
double FixtureValue(int i) { return ((i * 37) % 101) / 50.0 - 1.0; }

// Values cycle through -0.25, -0.125, 0, 0.125, 0.25, 0.375, 0.5 and are printed by std::to_string
// with six decimals, so Numbers(3) is "-0.250000,-0.125000,0.000000" in the C locale.
std::string Numbers(int n, const char* separator = ",") {
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += separator;
    text += std::to_string(i % 7 * 0.125 - 0.25);
  }
  return text;
}

// Exact comparison of all 512 points; ASSERT stops at the first mismatch so a wrong curve reports
// one index instead of 512.
void ExpectPoints(const TransferCurve* curve, const double* expected) {
  for (int i = 0; i < 512; ++i) ASSERT_EQ(curve->points.data[i], expected[i]) << "point " << i;
}

// Copies the 512 points into a vector so that whole curves can be compared with a single
// EXPECT_EQ.
std::vector<double> PointsOf(const TransferCurve* curve) {
  return std::vector<double>(curve->points.data, curve->points.data + 512);
}

// Settles the amount smoother on target 1 with a long silent block.
void Settle(Distortion& d, int blocks = 8) {
  // A null envelope and silent input: only the smoother's progress matters here, the output is
  // thrown away.
  StereoBuffer silence(1024);
  for (int b = 0; b < blocks; ++b) d.Process(silence, nullptr, 1024);
}

}  // namespace

TEST(DistortionType, NamesRoundTripAndUnknownsFallBack) {
  std::set<std::string> names;
  for (int t = 0; t < kDistortionTypeCount; ++t) {
    names.insert(DistortionTypeName(t));
    EXPECT_EQ(DistortionTypeFromName(DistortionTypeName(t)), t) << t;
  }
  // A set of 42 entries shows the 42 type names are pairwise distinct.
  EXPECT_EQ(names.size(), 42u);
  EXPECT_STREQ(DistortionTypeName(41), "Ferro-Fuzz 2");
  EXPECT_STREQ(DistortionTypeName(42), "Distortion");
  EXPECT_STREQ(DistortionTypeName(-1), "Distortion");
  // Lookups need the whole name: "ferro-fuzz" alone does not find type 41, and the empty string,
  // like an unknown name, gives type 0.
  const std::pair<const char*, int> lookups[] = {
      {"Linear", 0},          {"linear", 0},     {"", 0},           {"GRT-Fuzz 1", 13},    {"Fuzz-Drive", 19},
      {"Quillfen-Drive", 25}, {"ferro-fuzz", 0}, {"Distortion", 0}, {"GRT Thrashcore", 40}};
  for (const auto& [name, type] : lookups) EXPECT_EQ(DistortionTypeFromName(name), type) << name;
}

TEST(Distortion, BuildTypeMapLoadsSourceCurvesAndSharesTwelve) {
  Distortion d(&Provider());
  // Before BuildTypeMap there is no current curve and the smoother coefficient is 0.99;
  // BuildTypeMap sets it to 0.9777.
  EXPECT_EQ(d.CurrentCurve(), nullptr);
  EXPECT_EQ(d.AmountSmoother().a, 0.99);
  StereoBuffer io(8);
  io.left[0] = 0.5;
  d.SetAmount(1.0);
  d.Process(io, nullptr, 8);  // no curve yet: nothing happens
  EXPECT_EQ(io.left[0], 0.5);
  // An edit command without a curve must be a harmless no-op.
  d.EditCurve(kCurveCommandSteps);

  d.BuildTypeMap();
  EXPECT_EQ(d.CurrentCurve(), d.CurveOfType(0));
  EXPECT_EQ(d.AmountSmoother().a, 0.9777);
  // b is 1 - 0.9777 as computed in double arithmetic, hence the trailing digits.
  EXPECT_EQ(d.AmountSmoother().b, 0.022299999999999986);
  for (int t = 0; t < 41; ++t) ExpectPoints(d.CurveOfType(t), d.SourceCurveForType(t));
  // Type 41 does not own a curve: it is the same object as type 12, so edits on one show on the
  // other.
  EXPECT_EQ(d.CurveOfType(41), d.CurveOfType(12));
  // Types 12 and 41 read provider curve 13, type 39 reads curve 60, type 8 reads curve 19, and
  // out-of-range types fall back to curve 0.
  const std::pair<int, int> sources[] = {{41, 13}, {12, 13}, {0, 0}, {-1, 0}, {42, 0}, {39, 60}, {8, 19}};
  for (const auto& [type, curve] : sources)
    EXPECT_EQ(d.SourceCurveForType(type), Provider().curves[curve].data);
}

TEST(Distortion, SettersMapTheirValues) {
  BuiltDistortion d;
  // The value is scaled by 41, rounded and clamped: 0.5 gives 20.5 and so 21, 0.0121 gives about
  // 0.496 and so 0, and 2.0 clamps to 41.
  const std::pair<double, int> types[] = {{0.5, 21}, {1.0, 41},       {2.0, 41},
                                          {-1.0, 0}, {12.0 / 41, 12}, {0.0121, 0}};
  for (const auto& [value, type] : types) {
    EXPECT_EQ(d.SetType(value), d.CurveOfType(type)) << value;
    EXPECT_EQ(d.Type(), type) << value;
  }
  d.SetType(std::numeric_limits<double>::quiet_NaN());  // ignored
  EXPECT_EQ(d.Type(), 0);
  // Mode thresholds: below 0.25 is 0, from 0.25 up to but not including 0.75 is 1, and 0.75 or
  // more is 2.
  const std::pair<double, int> modes[] = {{0.0, 0}, {0.25, 1}, {0.74, 1}, {0.75, 2}, {5.0, 2}};
  for (const auto& [value, mode] : modes) {
    d.SetMode(value);
    EXPECT_EQ(d.Mode(), mode) << value;
  }
  // Value times 3, rounded: 1/3 gives linear (1). The out-of-range values 7 and -2 both land on
  // cubic (3) instead of clamping to the ends. Each setting reaches both type 0 and type 40.
  const std::pair<double, int> interpolations[] = {{0.0, 0}, {1.0 / 3, 1}, {2.0 / 3, 2},
                                                   {1.0, 3}, {7.0, 3},     {-2.0, 3}};
  for (const auto& [value, m] : interpolations) {
    d.SetInterpolation(value);
    EXPECT_EQ(d.CurveOfType(0)->interpolation, m) << value;
    EXPECT_EQ(d.CurveOfType(40)->interpolation, m) << value;
  }
}

// Gain of the drive for a settled amount g = 1, read back from a small input on a straight curve.
TEST(Distortion, GainPerTypeAndMode) {
  struct Case {
    int type;
    double mode;
    double gain;
  };
  // Mode 0 gives gain 2 for both types tried; mode 1 gives 8, 12.432 or 16 depending on the type.
  // With x = 0.01 even gain 16 reaches only 0.16, well inside the curve.
  const Case cases[] = {{1, 0.5, 8.0},    {2, 0.5, 8.0},    {4, 0.5, 8.0},    {3, 0.5, 12.432},
                        {5, 0.5, 12.432}, {6, 0.5, 12.432}, {7, 0.5, 12.432}, {12, 0.5, 16.0},
                        {41, 0.5, 16.0},  {0, 0.5, 16.0},   {30, 0.5, 16.0},  {12, 0.0, 2.0},
                        {3, 0.0, 2.0}};
  for (const Case& c : cases) {
    BuiltDistortion d;
    d.SetType(c.type / 41.0);
    d.EditCurve(kCurveCommandResetLinear);
    // Linear interpolation on a straight line returns its input exactly, so the curve adds nothing
    // to the measured gain.
    d.SetInterpolation(1.0 / 3);
    d.SetMode(c.mode);
    d.SetAmount(1.0);
    Settle(d);
    StereoBuffer io(4);
    const double x = 0.01;
    for (int i = 0; i < 4; ++i) io.left[i] = io.right[i] = x;
    d.Process(io, nullptr, 4);
    // out = 0.5 x + 0.5 gain x
    EXPECT_NEAR((io.left[3] - 0.5 * x) / (0.5 * x), c.gain, 1e-9) << "type " << c.type << " mode " << c.mode;
    // Both channels go through the same path.
    EXPECT_EQ(io.left[3], io.right[3]);
  }
}

TEST(Distortion, FoldModeAndClamp) {
  BuiltDistortion d;
  d.SetType(12 / 41.0);
  d.EditCurve(kCurveCommandResetLinear);
  d.SetInterpolation(1.0 / 3);
  d.SetMode(1.0);
  d.SetAmount(1.0);
  Settle(d);
  StereoBuffer io(2);
  io.left[0] = io.left[1] = 0.01;    // 16 x 0.01 = 0.16, folded to 2 sin(0.08 pi)
  io.right[0] = io.right[1] = -0.5;  // clamped to -1, folded to -2
  d.Process(io, nullptr, 2);
  // The wet half of 2 sin(0.08 pi) is sin(0.08 pi), written as sin(0.16 x pi/2); 0.005 is the dry
  // half of 0.01.
  EXPECT_NEAR(io.left[1], 0.005 + std::sin(0.16 * 1.5707963267948966), 1e-9);
  // Dry half -0.25 plus half of the folded -2.
  EXPECT_NEAR(io.right[1], -0.25 - 1.0, 1e-12);
}

TEST(Distortion, AmountZeroBypassAndZeroEnvelopeLeaveTheSignal) {
  BuiltDistortion d;
  d.SetType(20 / 41.0);
  StereoBuffer io(256);
  std::vector<double> in(256);
  for (int i = 0; i < 256; ++i) io.left[i] = io.right[i] = in[i] = std::sin(i * 0.1) * 0.9;
  d.Process(io, nullptr, 256);  // amount 0
  for (int i = 0; i < 256; ++i) ASSERT_EQ(io.left[i], in[i]);
  // With amount 0 the smoother is not advanced at all.
  EXPECT_EQ(d.AmountSmoother().state, 0.0);

  d.SetAmount(0.7);
  d.SetBypass(true);
  // Bypass leaves the samples and the smoother untouched even with a nonzero amount.
  d.Process(io, nullptr, 256);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(io.right[i], in[i]);
  EXPECT_EQ(d.AmountSmoother().state, 0.0);

  // A zero envelope zeroes the mix weight, but the smoother itself still moves.
  d.SetBypass(false);
  std::vector<double> zeros(256, 0.0);
  d.Process(io, zeros.data(), 256);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(io.left[i], in[i]);
  // After 256 samples toward 0.7 the state exceeds 0.6, although the output never changed.
  EXPECT_GT(d.AmountSmoother().state, 0.6);
}

TEST(Distortion, BlockLongerThanTheWorkBufferIsLeftAlone) {
  BuiltDistortion d;
  d.SetType(1.0);
  d.SetAmount(1.0);
  StereoBuffer io(2048);
  for (int i = 0; i < 2048; ++i) io.left[i] = io.right[i] = 0.3;
  // A block larger than the work buffer is skipped whole rather than processed in part.
  d.Process(io, nullptr, 2048);
  EXPECT_EQ(io.left[0], 0.3);
  EXPECT_EQ(io.right[2047], 0.3);
  d.SetBlockSize(2048);
  EXPECT_EQ(d.WorkSize(), 2048);
  d.Process(io, nullptr, 2048);
  EXPECT_NE(io.right[2047], 0.3);
}

TEST(Distortion, RestoreRefillsTheTypesCurveAndTypeFortyOneFillsTwelve) {
  BuiltDistortion d;
  d.SetType(12 / 41.0);
  d.EditCurve(kCurveCommandResetLinear);
  d.SetType(1.0);
  EXPECT_EQ(d.Type(), 41);
  // Point 0 is -1 because ResetLinear on type 12 drew a line into the curve shared with 41.
  EXPECT_EQ(d.CurrentCurve()->points.data[0], -1.0);  // the line drawn on type 12 shows on 41
  // Restore on type 41 refills the shared curve from provider curve 13, which is checked here
  // through type 12.
  d.EditCurve(kCurveCommandRestore);
  ExpectPoints(d.CurveOfType(12), Provider().curves[13].data);

  d.SetType(5 / 41.0);
  d.EditCurve(kCurveCommandAddNoise);
  d.EditCurve(kCurveCommandRestore);
  ExpectPoints(d.CurrentCurve(), Provider().curves[5].data);
}

TEST(Distortion, NormalizeSmoothResetAndNothing) {
  BuiltDistortion d;
  TransferCurve* c = d.CurrentCurve();
  for (int i = 0; i < 512; ++i) c->points.data[i] *= 0.5;
  // The halved curve is scaled back out so that its ends reach -1 and 1 again.
  d.EditCurve(kCurveCommandNormalize);
  EXPECT_EQ(c->points.data[0], -1.0);
  EXPECT_EQ(c->points.data[511], 1.0);
  for (int i = 0; i < 512; ++i) c->points.data[i] = 0.0;
  // An all-zero curve has nothing to scale by, and the command leaves it as it is.
  d.EditCurve(kCurveCommandNormalize);  // all zero: left alone
  EXPECT_EQ(c->points.data[7], 0.0);

  // Smoothing a constant keeps it; a spike spreads to both sides and drops.
  c->points.data[300] = 1.0;
  d.EditCurve(kCurveCommandSmooth);
  EXPECT_GT(c->points.data[299], 0.0);
  EXPECT_GT(c->points.data[301], 0.0);
  // The spike of 1 at point 300 is spread over its neighbours, so its peak falls below 0.5 and
  // decays with distance.
  EXPECT_LT(c->points.data[300], 0.5);
  EXPECT_GT(c->points.data[300], c->points.data[305]);

  const std::vector<double> before = PointsOf(c);
  // None of these command numbers changes the points.
  for (int command : {6, 8, -1, 99}) {
    d.EditCurve(command);
    EXPECT_EQ(PointsOf(c), before) << command;
  }
  d.EditCurve(kCurveCommandResetLinear);
  EXPECT_EQ(c->points.data[0], -1.0);
  EXPECT_EQ(c->points.data[511], 1.0);
}

TEST(Distortion, TaperCentreTwiceAndSteps) {
  BuiltDistortion d;
  TransferCurve* c = d.CurrentCurve();
  const TransferCurve line;
  // Applied twice, the taper factors multiply: 0.875 squared at 248, 0.75 squared at 249 and 262,
  // zero at 255 and 256; 247 and 264 are outside the tapered span.
  d.EditCurve(kCurveCommandTaperCentre);
  d.EditCurve(kCurveCommandTaperCentre);
  const double* p = c->points.data;
  EXPECT_EQ(p[255], 0.0);
  EXPECT_EQ(p[256], 0.0);
  EXPECT_EQ(p[248], line.points.data[248] * 0.875 * 0.875);
  EXPECT_EQ(p[249], line.points.data[249] * 0.75 * 0.75);
  EXPECT_EQ(p[262], line.points.data[262] * 0.75 * 0.75);
  EXPECT_EQ(p[247], line.points.data[247]);
  EXPECT_EQ(p[264], line.points.data[264]);

  d.EditCurve(kCurveCommandResetLinear);
  d.EditCurve(kCurveCommandSteps);
  // Each point takes the value of the first point of its 32-point group: point 45 reads point 32,
  // giving 16 flat steps.
  for (int i = 0; i < 512; ++i) ASSERT_EQ(p[i], line.points.data[i / 32 * 32]) << i;
}

TEST(Distortion, NoiseIsBoundedAndCopyingMakesBothUnitsEqual) {
  BuiltDistortion display;
  BuiltDistortion audio;
  const TransferCurve line;
  runtime::srand(77);
  // Reseeding with 77 twice lets the test know the first number the command will draw.
  const int first = runtime::rand() % 32767;
  runtime::srand(77);
  display.EditCurve(kCurveCommandAddNoise);
  const double* p = display.CurrentCurve()->points.data;
  int moved = 0;
  for (int i = 0; i < 512; ++i) {
    ASSERT_LE(std::fabs(p[i] - line.points.data[i]), 0.0777 + 1e-15) << i;
    ASSERT_LE(std::fabs(p[i]), 1.0);
    moved += p[i] != line.points.data[i];
  }
  EXPECT_GT(moved, 500);
  // Trace: first = 0 gives a factor of -1, so p[0] = max(-1, -1 + 0.0777) = -0.9223; a draw near
  // 32766 gives -1.0777, which is clamped to -1.
  EXPECT_EQ(p[0], std::max(-1.0, -1.0 + -1.0 * ((first - 16383.5) / 16383.5) * 0.0777));

  // Running the command on both units draws different numbers; copying shares the one edit.
  audio.EditCurve(kCurveCommandAddNoise);
  // The second unit continues the same generator, so its noise differs from the first.
  EXPECT_NE(PointsOf(audio.CurrentCurve()), PointsOf(display.CurrentCurve()));
  display.CurrentCurve()->interpolation = 1;
  audio.CopyCurveFrom(&display);
  EXPECT_EQ(PointsOf(audio.CurrentCurve()), PointsOf(display.CurrentCurve()));
  // Copying carries the interpolation mode along with the points.
  EXPECT_EQ(audio.CurrentCurve()->interpolation, 1);

  Distortion unbuilt(&Provider());
  // A unit without a map has no current curve; copying into it, from it, or from null leaves the
  // target as it was.
  unbuilt.CopyCurveFrom(&display);  // no current curve: nothing to copy into
  audio.CopyCurveFrom(&unbuilt);
  audio.CopyCurveFrom(nullptr);
  EXPECT_EQ(PointsOf(audio.CurrentCurve()), PointsOf(display.CurrentCurve()));
}

TEST(Distortion, CurveToTextExactFormat) {
  BuiltDistortion d;
  const std::string text = d.CurveToText();
  // Ten decimals, comma-separated, with no spaces, exponent or plus sign.
  EXPECT_EQ(text.rfind("-1.0000000000,-0.9960861057,-0.9921722114,", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 13), ",1.0000000000");
  EXPECT_EQ(text.find_first_of(" \n\r+e"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 511);
  // Points 0 to 255 of the straight line are negative and take 13 characters with the minus sign;
  // points 256 to 511 take 12; and there are 511 commas.
  EXPECT_EQ(text.size(), 256 * 13 + 256 * 12 + 511u);

  double* p = d.CurrentCurve()->points.data;
  p[0] = -0.0;
  p[1] = 0.123456789049;
  p[2] = -1e-12;
  p[3] = 2.5;
  const std::string edited = d.CurveToText();
  // The sign of zero and of values that round to zero is kept, and 0.123456789049 rounds to
  // 0.1234567890.
  EXPECT_EQ(edited.rfind("-0.0000000000,0.1234567890,-0.0000000000,2.5000000000,", 0), 0u);
}

TEST(Distortion, CurveTextRoundTripsAndRefusesShortOrNonFiniteText) {
  BuiltDistortion source;
  source.SetType(29 / 41.0);
  BuiltDistortion d;
  ASSERT_TRUE(d.CurveFromText(source.CurveToText()));
  for (int i = 0; i < 512; ++i)
    ASSERT_NEAR(d.CurrentCurve()->points.data[i], source.CurrentCurve()->points.data[i], 5e-11);

  struct Case {
    std::string text;
    bool accepted;
  };
  const std::string full = Numbers(512);
  const Case cases[] = {
      {"", false},
      {Numbers(511), false},
      {Numbers(511) + ",", false},  // a trailing comma adds no value
      {full + ",", true},
      {Numbers(600), true},
      {Numbers(600, ",\n"), true},  // blanks before a number are skipped
      {Numbers(512, "\n"), false},  // a line break does not separate
      {Numbers(511) + ",nan", false},
      {"inf," + full, false},
      {"1e400," + full, false},
      {full + ",nan", true},          // values past the 512th are never read
      {std::string(512, ','), true},  // empty pieces read as 0.0
  };
  for (const Case& c : cases) {
    BuiltDistortion unit;
    unit.SetType(3 / 41.0);
    const std::vector<double> before = PointsOf(unit.CurrentCurve());
    EXPECT_EQ(unit.CurveFromText(c.text), c.accepted) << c.text.substr(0, 40);
    if (!c.accepted) {
      // Refused text must leave every point as it was, so a bad value found late cannot leave a
      // half-written curve.
      EXPECT_EQ(PointsOf(unit.CurrentCurve()), before) << c.text.substr(0, 40);
    }
  }
  BuiltDistortion unit;
  // 512 commas make 513 empty pieces, each read as 0.0, which is enough to fill all 512 points.
  ASSERT_TRUE(unit.CurveFromText(std::string(512, ',')));
  EXPECT_EQ(unit.CurrentCurve()->points.data[511], 0.0);
}

TEST(CurveTextReader, EachPieceReadsLikeAtofInTheCLocale) {
  // Mantissas and digit runs far longer than a double holds must still round exactly as strtod
  // rounds them.
  const std::string longMantissa = "0." + std::string(1500, '0') + "1234e1500";
  const std::string longDigits = "1" + std::string(2000, '0') + "e-2000";
  const std::string manyDigits = "3." + std::string(900, '3');
  // What the C library's strtod gives for each in the C locale (glibc's; some runtimes give -0 for
  // "-." or read no hexadecimal), written out so that every platform is held to the same values.
  struct Token {
    const char* text;
    double value;
  };
  const Token tokens[] = {{" 0.5", 0.5},
                          {"\t-2.25xyz", -2.25},
                          {"+.5e1", 5.0},
                          {"1e", 1.0},
                          {"1e+", 1.0},
                          {"1.5e-3q", 1.5e-3},
                          {"-0", -0.0},
                          {"abc", 0.0},
                          {".", 0.0},
                          {"-.", 0.0},
                          {"0x1.8p1", 3.0},
                          {"0x", 0.0},
                          {"-0x", -0.0},
                          {"0x.8", 0.5},
                          {"0X1P-2", 0.25},
                          {"0x1p", 1.0},
                          {"\n7", 7.0},
                          {"1e-400", 0.0},
                          {"4.9e-324", 4.9e-324},
                          {"12,5", 12.0},
                          {"in", 0.0},
                          {"na", 0.0},
                          {"-", 0.0},
                          {"0000.0012500", 0.00125}};
  // Each token is fed alone and then finished; the first value is checked bit for bit, including
  // the sign of zero.
  for (const Token& token : tokens) {
    CurveTextReader reader;
    reader.Feed(token.text);
    reader.Finish();
    ASSERT_GE(reader.Count(), 1) << token.text;
    EXPECT_EQ(reader.Values()[0], token.value) << token.text;
    EXPECT_EQ(std::signbit(reader.Values()[0]), std::signbit(token.value)) << token.text;
  }
  for (const std::string& token : {longMantissa, longDigits, manyDigits}) {
    CurveTextReader reader;
    reader.Feed(token);
    reader.Finish();
    EXPECT_EQ(reader.Values()[0], std::strtod(token.c_str(), nullptr)) << token.substr(0, 20);
  }
  for (const char* token : {"nan", "-NaN(1)", "inf", "-Infinity", "1e400", "-0x1p2000", "9e99999999999"}) {
    CurveTextReader reader;
    reader.Feed(token);
    reader.Finish();
    // Non-finite and overflowing values make the reader fail while still reporting that it is
    // done.
    EXPECT_FALSE(reader.Succeeded()) << token;
    EXPECT_TRUE(reader.Done()) << token;
  }
}

TEST(CurveTextReader, IgnoresTheHostsDecimalComma) {
  const std::string numbers = Numbers(512);  // made before the switch: to_string follows the locale
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old != nullptr ? old : "C";
  // Two spellings of a German locale are tried; without either the test cannot show a decimal
  // comma.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "de_DE") == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma";
  }
  BuiltDistortion d;
  const bool ok = d.CurveFromText(numbers);
  const std::string text = d.CurveToText();
  // The locale is restored before any ASSERT, because a failing ASSERT returns at once and would
  // leave the comma locale set for later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_TRUE(ok);
  EXPECT_EQ(d.CurrentCurve()->points.data[3], 0.125);
  // Export writes a dot whatever the host locale is.
  EXPECT_EQ(text.rfind("-0.2500000000,-0.1250000000,0.0000000000,0.1250000000,", 0), 0u);
}

TEST(Distortion, ImportCurveFileFixtures) {
  struct Case {
    const char* file;
    bool accepted;
  };
  const Case cases[] = {
      {"curve_511_values.csv", false}, {"curve_600_values.csv", true}, {"curve_line_break.csv", true},
      {"curve_nan.csv", false},        {"curve_inf.csv", false},       {"curve_overflow.csv", false},
      {"curve_empty.csv", false},      {"no_such_file.csv", false},
  };
  for (const Case& c : cases) {
    BuiltDistortion d;
    d.SetType(7 / 41.0);
    const std::vector<double> before = PointsOf(d.CurrentCurve());
    EXPECT_EQ(d.ImportCurveFile(CurveFile(c.file)), c.accepted) << c.file;
    if (!c.accepted) {
      EXPECT_EQ(PointsOf(d.CurrentCurve()), before) << c.file;
    }
  }
  BuiltDistortion d;
  ASSERT_TRUE(d.ImportCurveFile(CurveFile("curve_600_values.csv")));
  // The first 512 values of the 600-value fixture follow FixtureValue exactly.
  for (int i = 0; i < 512; ++i) ASSERT_NEAR(d.CurrentCurve()->points.data[i], FixtureValue(i), 1e-15) << i;
  // The first two numbers of this file are one piece, so the second one is skipped.
  ASSERT_TRUE(d.ImportCurveFile(CurveFile("curve_line_break.csv")));
  EXPECT_NEAR(d.CurrentCurve()->points.data[0], FixtureValue(0), 1e-15);
  // Because one piece swallows two numbers, every later point is shifted by one: point 1 holds
  // fixture value 2, and point 511 holds value 512.
  EXPECT_NEAR(d.CurrentCurve()->points.data[1], FixtureValue(2), 1e-15);
  EXPECT_NEAR(d.CurrentCurve()->points.data[511], FixtureValue(512), 1e-15);
}

TEST(Distortion, RenderPreview) {
  BuiltDistortion d;
  d.SetInterpolation(1.0 / 3);
  double transfer[128];
  double signal[120];
  d.RenderPreview(transfer, signal);
  EXPECT_EQ(transfer[0], -1.0);
  // 128 inputs from -1 to 1 in steps of 2/127, read back unchanged through the straight type 0
  // curve with linear interpolation.
  for (int i = 0; i < 128; ++i) EXPECT_NEAR(transfer[i], i * 0.015748031496062992 - 1.0, 1e-15) << i;
  for (int j = 0; j < 120; ++j) EXPECT_EQ(signal[j], Sin(j / 120.0 * 6.283185307179586)) << j;  // amount 0

  d.SetType(18 / 41.0);  // "Full-Clip"
  d.SetAmount(1.0);
  d.RenderPreview(transfer, signal);
  // Unlike in DynShaper's preview, this preview advances the amount smoother.
  EXPECT_GT(d.AmountSmoother().state, 0.9);  // the preview moves the smoother
  // Sample 20 is sin(pi/3), about 0.866, and Full-Clip pushes it above the dry sine.
  EXPECT_GT(signal[20], Sin(20 / 120.0 * 6.283185307179586));
}

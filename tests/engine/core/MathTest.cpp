/*
 * Measures the engine's own math functions against the C runtime's long double versions and
 * against fixed tables. UlpError gives distances in units of the last place, Spread supplies
 * dense, slightly jittered inputs, and the table tests require every worst error to stay under one
 * ulp. Further tests pin huge-argument trigonometry to precomputed values and special inputs to
 * the C standard's results bit for bit. They also check BesselI0 and ComplexSqrt on known values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "tests/support/NonFinite.h"

using namespace Quillfen;

namespace {

// The distance of a double from a reference in units of the last place of the reference's double.
double UlpError(double value, long double reference) {
  // A value equal to the reference rounded to double counts as zero error, even though the long
  // double reference lies a fraction of an ulp away from it.
  const double rounded = static_cast<double>(reference);
  if (value == rounded) return 0.0;
  // The ulp is 2^(exponent - 52), with the exponent held at -1022 or above. Subnormal and zero
  // references thus use the fixed spacing 2^-1074: a reference of 2^-1074 has ilogb -1074, which
  // is raised to -1022.
  const int exponent = std::max(std::ilogb(rounded), -1022);
  // The difference is taken in long double, so it keeps the reference's extra bits before being
  // divided by the ulp.
  return static_cast<double>(std::fabs(static_cast<long double>(value) - reference)) /
         std::ldexp(1.0, exponent - 52);
}

// Inputs spread over [lo, hi]: an even grid, each point moved by a pseudo-random part of its step,
// so both regular and irregular bit patterns come up.
std::vector<double> Spread(double lo, double hi, int count, bool logarithmic = false) {
  std::vector<double> xs;
  // A fixed seed, so each run tests the same inputs.
  uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    // A linear congruential step modulo 2^32 through unsigned wraparound. Its top 24 bits times
    // 2^-24 give a jitter in [0, 1) of one grid step.
    state = state * 1664525u + 1013904223u;
    const double t = (i + (state >> 8) * 0x1p-24) / count;
    // Logarithmic spreading needs lo and hi both positive. For Spread(1e-8, 3e4, n, true), t = 0.5
    // lands near sqrt(3e-4), about 0.0173.
    xs.push_back(logarithmic ? lo * std::pow(hi / lo, t) : lo + (hi - lo) * t);
  }
  return xs;
}

// Whether the C runtime's long double sin, cos and tan can serve as references: some runtimes hand
// them to the x87's own instructions, whose pi of 66 bits leaves errors of thousands of ulps near
// multiples of pi / 2 (mingw's under Wine). sin(pi rounded to a double) tells them apart.
bool TrigReferenceIsExact() {
  // volatile keeps the compiler from folding sinl of the constant at build time, so the runtime's
  // own sinl is what gets tried.
  volatile long double nearPi = 0x1.921fb54442d18p+1L;
  // The sine of that double is almost exactly its small distance from pi, which a runtime using a
  // 66-bit pi misses by far more than 1e-32.
  return std::fabs(sinl(nearPi) - 1.2246467991473531772e-16L) < 1e-32L;
}

// One function under test, with its long double reference and the inputs to check it on.
struct UnaryCase {
  const char* name;
  double (*ours)(double);
  long double (*reference)(long double);
  std::vector<double> inputs;
};

// The long double functions of the C runtime carry 11 more bits than a double: enough to measure
// an error of a fraction of an ulp.
TEST(Math, WithinOneUlpOverDenseTables) {
  // Without at least 64 significand bits the reference is no finer than the result, so fractions
  // of an ulp cannot be measured.
  if (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "no extended precision here";
  auto join = [](std::vector<std::vector<double>> parts) {
    std::vector<double> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // Each function gets a broad even range plus ranges where errors tend to gather. These are tiny
  // and large arguments, arguments near pi/2 for Tan and near 1 for Log, and arguments up to both
  // ends of Exp's finite range.
  const std::vector<UnaryCase> cases = {
      {"Sin", Sin, [](long double x) { return sinl(x); },
       join({Spread(-10.0, 10.0, 200000), Spread(1e-8, 3e4, 100000, true), Spread(-1e-3, 1e-3, 20000)})},
      {"Cos", Cos, [](long double x) { return cosl(x); },
       join({Spread(-10.0, 10.0, 200000), Spread(1e-8, 3e4, 100000, true)})},
      {"Tan", Tan, [](long double x) { return tanl(x); },
       join({Spread(-10.0, 10.0, 200000), Spread(1e-8, 3e4, 100000, true), Spread(1.5707, 1.5709, 20000)})},
      {"Atan", Atan, [](long double x) { return atanl(x); },
       join({Spread(-4.0, 4.0, 200000), Spread(1e-9, 1e12, 100000, true)})},
      {"Exp", Exp, [](long double x) { return expl(x); },
       join({Spread(-1.0, 1.0, 100000), Spread(-708.0, 709.7, 200000)})},
      {"Log", Log, [](long double x) { return logl(x); },
       join({Spread(0.5, 2.0, 200000), Spread(0.999, 1.001, 50000), Spread(1e-300, 1e300, 100000, true)})},
      {"Sinh", Sinh, [](long double x) { return sinhl(x); },
       join({Spread(-1.0, 1.0, 100000), Spread(-30.0, 30.0, 100000), Spread(1e-9, 700.0, 50000, true)})},
      {"Cosh", Cosh, [](long double x) { return coshl(x); },
       join({Spread(-1.0, 1.0, 100000), Spread(-30.0, 30.0, 100000), Spread(1e-9, 700.0, 50000, true)})},
      {"Asinh", Asinh, [](long double x) { return asinhl(x); },
       join({Spread(-2.0, 2.0, 100000), Spread(1e-9, 1e300, 100000, true)})},
  };
  const bool trig = TrigReferenceIsExact();
  for (const UnaryCase& c : cases) {
    // When the runtime's trig references are inexact, only the non-trig functions are measured.
    if (!trig && (c.ours == Sin || c.ours == Cos || c.ours == Tan)) continue;
    double worst = 0.0, worstAt = 0.0;
    for (double x : c.inputs) {
      // Keeps the largest error and the input it came from, for the report and the failure
      // message.
      const double e = UlpError(c.ours(x), c.reference(x));
      if (e > worst) worst = e, worstAt = x;
    }
    // Printed even on success, so the margin left under one ulp shows in the log.
    std::printf("%-6s max error %.3f ulp (at %a) over %zu inputs\n", c.name, worst, worstAt, c.inputs.size());
    EXPECT_LT(worst, 1.0) << c.name << " at " << worstAt;
  }
}

TEST(Math, PowAndAtan2WithinOneUlp) {
  if (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "no extended precision here";
  // 700 log-spread bases times 700 exponents make 490,000 pairs.
  const std::vector<double> xs = Spread(1e-3, 1e3, 700, true), ys = Spread(-60.0, 60.0, 700);
  double worstPow = 0.0, worstAtan2 = 0.0;
  for (double x : xs) {
    for (double y : ys) {
      worstPow = std::max(worstPow, UlpError(Pow(x, y), powl(x, y)));
      // a carries y's sign and b is 7y, so both arguments are positive or both negative, over
      // ratios from tiny to large.
      const double a = x * (y < 0 ? -1.0 : 1.0), b = y * 7.0;
      worstAtan2 = std::max(worstAtan2, UlpError(Atan2(a, b), atan2l(a, b)));
    }
  }
  // The bases and exponents the engine uses most: semitone ratios, decibels, powers of two.
  for (double y : Spread(-48.0, 48.0, 100000)) {
    // y / 12 turns -48..48 into exponents -4..4: for the semitone ratio, four octaves of semitones
    // either way.
    for (double x : {1.0594630943592953, 10.0, 2.0})
      worstPow = std::max(worstPow, UlpError(Pow(x, y / 12.0), powl(x, y / 12.0)));
  }
  std::printf("Pow    max error %.3f ulp\nAtan2  max error %.3f ulp\n", worstPow, worstAtan2);
  EXPECT_LT(worstPow, 1.0);
  EXPECT_LT(worstAtan2, 1.0);
}

// Arguments far beyond the reach of a short reduction, against values computed to 3000 bits.
TEST(Math, HugeArgumentsReduceExactly) {
  struct Huge {
    double x, sin, cos, tan;
  };
  // Each row gives an argument and then its sine, cosine and tangent rounded to double.
  const Huge table[] = {
      {0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1, -0x1.a0f79c1b6b257p+0},
      {0x1.7e43c8800759cp+996, -0x1.a2c16b010e385p-1, -0x1.2699022adc4c1p-1, 0x1.6be411f37ac77p+0},
      {0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1, -0x1.4530cfe729484p-8},
      {0x1.0000000000000p+1000, -0x1.460b8ae1c886ep-3, 0x1.f9785160c8815p-1, -0x1.4a41d560c08ccp-3},
      {0x1.d6f3454000000p+26, 0x1.faf0521c8dc5cp-1, 0x1.1f4077c91589fp-3, 0x1.c3c92fa621ffcp+2},
      {0x1.24f8000000000p+18, 0x1.b6885f8d1df45p-4, -0x1.fd0e9ec921065p-1, -0x1.b911615bdd6c4p-4},
      {0x1.8cccccccccccdp+17, 0x1.c51183936ae6dp-1, 0x1.dcf615859779bp-2, 0x1.e65a177f7f57dp+0},
      // The double nearest 2^20 pi: the result is the tiny difference.
      {0x1.921fb54442d18p+20, -0x1.1a62633145c07p-34, 0x1.0000000000000p+0, -0x1.1a62633145c07p-34},
      {-0x1.8de76816d8000p+52, -0x1.9d7e2a33ba5a8p-1, -0x1.2df09a963ed84p-1, 0x1.5e948e3ae96cbp+0},
  };
  // EXPECT_LE allows exactly one ulp here, where the dense tables require strictly less.
  for (const Huge& h : table) {
    EXPECT_LE(UlpError(Sin(h.x), h.sin), 1.0) << h.x;
    EXPECT_LE(UlpError(Cos(h.x), h.cos), 1.0) << h.x;
    EXPECT_LE(UlpError(Tan(h.x), h.tan), 1.0) << h.x;
  }
}

TEST(Math, SpecialValuesAreThoseOfTheCStandard) {
  // Bit patterns must be equal, so the sign of a zero counts, while any two NaNs match whatever
  // their payload or sign.
  auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
  };
  // pi/2 and pi rounded to double, the values that atan and atan2 return at their limits.
  const double halfPi = 0x1.921fb54442d18p+0, pi = 0x1.921fb54442d18p+1;
  struct UnaryValue {
    double (*f)(double);
    const char* name;
    double x, expected;
  };
  // Covers signed zeros through odd functions, infinities and NaN, overflow at Exp(710) and
  // underflow at Exp(-746). A few ordinary values are pinned to their correctly rounded double.
  const UnaryValue unary[] = {
      {Sin, "Sin", 0.0, 0.0},
      {Sin, "Sin", -0.0, -0.0},
      {Sin, "Sin", kInf, kNaN},
      {Sin, "Sin", -kInf, kNaN},
      {Sin, "Sin", kNaN, kNaN},
      {Sin, "Sin", 0x1p-1074, 0x1p-1074},
      {Cos, "Cos", 0.0, 1.0},
      {Cos, "Cos", -0.0, 1.0},
      {Cos, "Cos", kInf, kNaN},
      {Cos, "Cos", kNaN, kNaN},
      {Tan, "Tan", -0.0, -0.0},
      {Tan, "Tan", kInf, kNaN},
      {Atan, "Atan", -0.0, -0.0},
      {Atan, "Atan", kInf, halfPi},
      {Atan, "Atan", -kInf, -halfPi},
      {Atan, "Atan", 1.0, 0x1.921fb54442d18p-1},
      {Atan, "Atan", kNaN, kNaN},
      {Exp, "Exp", 0.0, 1.0},
      {Exp, "Exp", -0.0, 1.0},
      {Exp, "Exp", kInf, kInf},
      {Exp, "Exp", -kInf, 0.0},
      {Exp, "Exp", 710.0, kInf},
      {Exp, "Exp", -746.0, 0.0},
      {Exp, "Exp", kNaN, kNaN},
      {Exp, "Exp", 1.0, 0x1.5bf0a8b145769p+1},
      {Log, "Log", 1.0, 0.0},
      {Log, "Log", 0.0, -kInf},
      {Log, "Log", -0.0, -kInf},
      {Log, "Log", -1.0, kNaN},
      {Log, "Log", kInf, kInf},
      {Log, "Log", kNaN, kNaN},
      {Log, "Log", 0x1p-1074, -0x1.74385446d71c3p+9},
      {Log, "Log", 2.0, 0x1.62e42fefa39efp-1},
      {Sinh, "Sinh", -0.0, -0.0},
      {Sinh, "Sinh", -kInf, -kInf},
      {Sinh, "Sinh", 800.0, kInf},
      {Cosh, "Cosh", -0.0, 1.0},
      {Cosh, "Cosh", -kInf, kInf},
      {Cosh, "Cosh", kNaN, kNaN},
      {Asinh, "Asinh", -0.0, -0.0},
      {Asinh, "Asinh", -kInf, -kInf},
      {Asinh, "Asinh", kNaN, kNaN},
  };
  for (const UnaryValue& u : unary)
    EXPECT_TRUE(same(u.f(u.x), u.expected)) << u.name << "(" << u.x << ") = " << u.f(u.x);

  struct BinaryValue {
    double (*f)(double, double);
    const char* name;
    double x, y, expected;
  };
  // A zero exponent gives 1 even for a NaN base, and base 1 gives 1 even for a NaN exponent. -1 to
  // an infinite or huge even power is 1. A zero or infinite negative base keeps its sign only for
  // odd integer exponents. 2^-1074 is the least subnormal, while 2^-1080 underflows to 0. For
  // Atan2, a -0 second argument counts as negative.
  const BinaryValue binary[] = {
      {Pow, "Pow", kNaN, 0.0, 1.0},
      {Pow, "Pow", kNaN, -0.0, 1.0},
      {Pow, "Pow", 1.0, kNaN, 1.0},
      {Pow, "Pow", kNaN, 1.0, kNaN},
      {Pow, "Pow", 2.0, kNaN, kNaN},
      {Pow, "Pow", -1.0, kInf, 1.0},
      {Pow, "Pow", -1.0, -kInf, 1.0},
      {Pow, "Pow", 0.5, kInf, 0.0},
      {Pow, "Pow", 0.5, -kInf, kInf},
      {Pow, "Pow", 2.0, kInf, kInf},
      {Pow, "Pow", 2.0, -kInf, 0.0},
      {Pow, "Pow", 0.0, -3.0, kInf},
      {Pow, "Pow", -0.0, -3.0, -kInf},
      {Pow, "Pow", -0.0, -2.0, kInf},
      {Pow, "Pow", -0.0, -0.5, kInf},
      {Pow, "Pow", -0.0, 3.0, -0.0},
      {Pow, "Pow", -0.0, 2.0, 0.0},
      {Pow, "Pow", 0.0, 0.5, 0.0},
      {Pow, "Pow", -kInf, -3.0, -0.0},
      {Pow, "Pow", -kInf, -2.0, 0.0},
      {Pow, "Pow", -kInf, 3.0, -kInf},
      {Pow, "Pow", -kInf, 0.5, kInf},
      {Pow, "Pow", kInf, -1.0, 0.0},
      {Pow, "Pow", kInf, 0.5, kInf},
      {Pow, "Pow", -2.0, 0.5, kNaN},
      {Pow, "Pow", -2.0, 3.0, -8.0},
      {Pow, "Pow", -2.0, 2.0, 4.0},
      {Pow, "Pow", -1.0, 0x1p60, 1.0},
      {Pow, "Pow", -1.0, 3.0, -1.0},
      {Pow, "Pow", 2.0, 1024.0, kInf},
      {Pow, "Pow", 2.0, -1074.0, 0x1p-1074},
      {Pow, "Pow", 2.0, -1080.0, 0.0},
      {Pow, "Pow", 10.0, 2.0, 100.0},
      {Pow, "Pow", 2.0, 0.5, 0x1.6a09e667f3bcdp+0},
      {Pow, "Pow", 7.0, 1.0, 7.0},
      {Atan2, "Atan2", 0.0, 1.0, 0.0},
      {Atan2, "Atan2", -0.0, 1.0, -0.0},
      {Atan2, "Atan2", 0.0, -0.0, pi},
      {Atan2, "Atan2", -0.0, -1.0, -pi},
      {Atan2, "Atan2", 1.0, 0.0, halfPi},
      {Atan2, "Atan2", -1.0, -0.0, -halfPi},
      {Atan2, "Atan2", kInf, kInf, 0x1.921fb54442d18p-1},
      {Atan2, "Atan2", kInf, -kInf, 0x1.2d97c7f3321d2p+1},
      {Atan2, "Atan2", -1.0, kInf, -0.0},
      {Atan2, "Atan2", 1.0, -kInf, pi},
      {Atan2, "Atan2", kNaN, 1.0, kNaN},
      {Atan2, "Atan2", 1e300, 1e-300, halfPi},
      {Atan2, "Atan2", 1e-300, -1e300, pi},
  };
  for (const BinaryValue& b : binary)
    EXPECT_TRUE(same(b.f(b.x, b.y), b.expected))
        << b.name << "(" << b.x << ", " << b.y << ") = " << b.f(b.x, b.y);
}

TEST(Math, BesselAndComplexRoot) {
  // I0 at 0, 1 and 7 (the Kaiser window's beta), to 30 digits: 1, 1.26606587775200833559824462521,
  // 168.593908510289698857326627187.
  EXPECT_EQ(BesselI0(0.0), 1.0);
  // Both tolerances are about two ulps of the expected value: 4e-16 near 1.27, and 4e-16 scaled by
  // 168.6 for I0(7).
  EXPECT_NEAR(BesselI0(1.0), 1.26606587775200833559824462521, 4e-16);
  EXPECT_NEAR(BesselI0(7.0), 168.593908510289698857326627187, 168.6 * 4e-16);
  // Each pair is an input and its principal root: real part nonnegative, imaginary part taking the
  // input's sign. So -4-0i gives -2i, and the last pair is checked against std::sqrt.
  const std::complex<double> roots[][2] = {
      {{4.0, 0.0}, {2.0, 0.0}},    {{-4.0, 0.0}, {0.0, 2.0}},
      {{-4.0, -0.0}, {0.0, -2.0}}, {{0.0, 2.0}, {1.0, 1.0}},
      {{3.0, -4.0}, {2.0, -1.0}},  {{-3.0, 4.0}, {1.0, 2.0}},
      {{0.0, 0.0}, {0.0, 0.0}},    {{1e300, 1e300}, std::sqrt(std::complex<double>(1e300, 1e300))},
  };
  for (const auto& r : roots) {
    const std::complex<double> got = ComplexSqrt(r[0]);
    EXPECT_NEAR(got.real(), r[1].real(), 1e-15 * std::abs(r[1])) << r[0];
    EXPECT_NEAR(got.imag(), r[1].imag(), 1e-15 * std::abs(r[1])) << r[0];
    // EXPECT_NEAR cannot tell -0 from +0, so the sign of the imaginary part is checked on its own;
    // for example, the root of 4+0i must have +0.
    EXPECT_EQ(std::signbit(got.imag()), std::signbit(r[1].imag())) << r[0];
  }
}

}  // namespace

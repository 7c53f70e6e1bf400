/*
 * Builds the distortion provider's transfer curves: most from formulas over an input ramp, a few
 * from the runtime random generator, some from hand-edited tables, and two resampled from stored
 * tables. GenerateInto seeds the generator with a fixed value and runs the builders in a fixed
 * order, so the draws, and with them the points, come out the same each time. The points are made
 * once per process into a shared block that each provider borrows; the constructor then sets the
 * thread's generator to the state that making them left. GenerateCurves and LoadStoredCurves first
 * give every curve its own copy, then write.
 */
#include "engine/curves/DistortionDataProvider.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/DspHelpers.h"
#include "engine/core/Math.h"
#include "engine/curves/StoredCurveTables.h"
#include "engine/curves/TransferCurve.h"
#include "platform/runtime/Random.h"

namespace Quillfen {

namespace {

constexpr double kFourPi = 12.566370614359172;
constexpr double kEightPi = 25.132741228718345;
constexpr int kHalf = DistortionDataProvider::kPointCount / 2;
constexpr int kPoints = DistortionDataProvider::kPointCount;

// Most curves are built from their upper half: step k writes position 256 + k (U) and its mirror
// position 255 - k (L). The input of step k is the ramp's value at position 256 + k.
double Input(int k) { return 2.0 / 511 * (kHalf + k) - 1.0; }
// Step k = 0 writes positions 256 and 255 with Input(0) = 1/511; step 255 writes positions 511 and
// 0 with input 1.
void SetUpper(CurveArray& c, int k, double v) { c.data[kHalf + k] = v; }
void SetLower(CurveArray& c, int k, double v) { c.data[kHalf - 1 - k] = v; }
// Writing v and -v makes the curve odd about its centre.
void SetOdd(CurveArray& c, int k, double v) {
  SetUpper(c, k, v);
  SetLower(c, k, -v);
}
template <class F>
void FillOdd(CurveArray& c, F upper) {
  for (int k = 0; k < kHalf; ++k) SetOdd(c, k, upper(k, Input(k)));
}

double Draw() { return runtime::rand() / 32767.0; }
double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

void BuildSimpleCurves(CurveArray* c) {
  c[0].FillLinear();
  // Slope 1 below 0.6 and 0.25 above, so x = 1 maps to 0.7.
  FillOdd(c[1], [](int, double x) { return x < 0.6 ? x : (x - 0.6) * 0.25 + 0.6; });
  FillOdd(c[2], [](int, double x) {
    if (x < 0.6) return x;
    // The quadratic section meets the upper line: at 0.8 it gives 0.8 - 0.75 * 0.04 / 0.4 = 0.725,
    // as does 0.1 * 0.25 + 0.7.
    if (x < 0.7999999999999999) {
      const double e = (x - 0.7) + 0.1;
      return e * (-0.75) * e / 0.4 + x;
    }
    return (x - 0.7) * 0.25 + 0.7;
  });
  FillOdd(c[3], [](int, double x) { return x < 0.5 ? x : 0.5; });
  DistortionDataProvider::BuildKneeCurve(c[4], 0.5, 0.2, 4.0);
  FillOdd(c[5], [](int, double x) { return Sin(x * kHalfPi); });
  // The argument is capped at 1, so c[6] reaches 1 from x of about 0.563 on.
  FillOdd(c[6], [](int, double x) { return Atan(std::min(std::max(x * 1.777, -1.0), 1.0)) / Atan(1.0); });
  // At x = 1 the numerator and the denominator are equal, so c[7] ends at 1; its slope at 0 is
  // about 70.7.
  FillOdd(c[7],
          [](int, double x) { return x * 70.68609865470853 / (std::fabs(x) * 69.68609865470853 + 1.0); });
  FillOdd(c[8], [](int k, double) { return k < 2 ? 0.0 : 1.0; });
  // g is ln 256, so c[9] runs from 0 at x = 1/256 to 1 at x = 1; step 0, whose input of 1/511
  // would give a negative value, is set to 0.
  const double g = std::fabs(Log(0.00390625));
  FillOdd(c[9], [g](int k, double x) { return k == 0 ? 0.0 : (Log(x) + g) / g; });
}

void BuildWobbleCurves(CurveArray* c) {
  // Adds a sawtooth with a period of 179 steps, faded by 1 - x so that the end stays at 1.
  FillOdd(c[13], [](int k, double x) { return ((k % 179) / 179.0 - 0.288) * (1.0 - x) + x; });
  c[13].Smooth();

  FillOdd(c[14], [](int k, double x) {
    double m = x - Sin(x * 2.5 * std::numbers::pi) * 0.4777;
    m += Sin(x * 25 * std::numbers::pi) * 0.144;
    m -= Cos(x * 77.7 * std::numbers::pi) * 0.1777;
    // The bump is added only over the first 25 steps.
    if (k <= 24) {
      const double s = Sin(k / 25.0 * std::numbers::pi);
      m += s * s;
    }
    return Clamp01(m);
  });
  c[14].Smooth();

  for (int k = 0; k < kHalf; ++k) {
    const double x = Input(k);
    const double v = Sin(x * kFourPi) * 0.35777 + x;
    SetOdd(c[15], k, v);
    SetUpper(c[16], k, v);
    // c[16] shares c[15]'s upper half, but its lower half subtracts a cosine term, so c[16] is not
    // odd.
    SetLower(c[16], k, -(v - Cos(x * 3 * std::numbers::pi) * 0.1777));
  }
  c[15].Smooth();
  c[16].Smooth();

  FillOdd(c[17], [](int k, double x) {
    // At k = 128 the second branch gives 0.2425 + 0.7275 = 0.97, then it falls to about 0.729 at k
    // = 255.
    return k < 128 ? (x + x) * 0.97 : (1.0 - (k - 128) * 0.0078125) * 0.2425 + 0.7275;
  });
  FillOdd(c[18], [](int, double x) { return Sin(x * std::numbers::pi) * (1.0 - x) + x; });

  for (int k = 0; k < kHalf; ++k) {
    const double x = Input(k);
    double f = Sin(x * 7.77 * std::numbers::pi) * 0.1 * (1.0 - x);
    f += Sin(x * kTwoPi) * 0.4 + x;
    f += Cos(x * 21 * std::numbers::pi) * 0.2 * (1.0 - x);
    SetOdd(c[19], k, Clamp01(f));
    double o = Cos(x * 7 * std::numbers::pi) * 0.3 * (1.0 - x);
    o += Sin(x * kTwoPi - 1.0084512418023237) * 0.3777 + x;
    o -= Sin(x * 17 * std::numbers::pi) * 0.15 * (1.0 - x);
    SetOdd(c[20], k, o);
  }
  // c[21] takes c[19]'s upper half and c[20]'s lower half before they are smoothed, then the loop
  // smooths and normalises all three.
  std::copy(c[19].data + kHalf, c[19].data + kPoints, c[21].data + kHalf);
  std::copy(c[20].data, c[20].data + kHalf, c[21].data);
  for (int a = 19; a <= 21; ++a) {
    c[a].Smooth();
    PeakNormalize(c[a].data, kPoints, 1.0);
  }
}

// The only curves that draw random numbers; the draw order, the unused fourth draw of each step
// included, fixes their shape.
void BuildRandomCurves(CurveArray* c) {
  // Steps with k % 4 == 0 draw four times, other even steps three and odd steps two, so this loop
  // draws 704 times and the second loop 384; changing any count moves every later draw.
  double s = 0.0;
  double t = 0.0;
  for (int k = 0; k < kHalf; ++k) {
    const double x = Input(k);
    if (k % 4 == 0) t = 2.0 * Draw() - 1.0;
    if (k % 2 == 0) s = 2.0 * Draw() - 1.0;
    const double g = Draw();
    Draw();
    // s and t carry over from step to step, and each is replaced by a fresh draw only on its own
    // steps.
    s = s * 0.6 + x;
    t = t * 0.5 + x;
    double o = (2.0 * g - 1.0) * 0.7 + x;
    if (k < 25) t += Sin(k / 25.0 * std::numbers::pi * 3) * 0.5;
    if (k < 32) {
      const double w = Sin(k / 32.0 * std::numbers::pi * 2);
      s += w * 0.5 * w;
    }
    s = s * (1.0 - x);
    o += Sin(x * std::numbers::pi * 10) * 0.5 * (1.0 - x);
    // c[23], c[24] and c[25] each pair two of the three signals, the upper half from one and the
    // lower half from another, so none of them is odd.
    SetUpper(c[23], k, t);
    SetLower(c[23], k, -s);
    SetUpper(c[24], k, s);
    SetLower(c[24], k, -o);
    SetUpper(c[25], k, o);
    SetLower(c[25], k, -t);
  }
  for (int a = 23; a <= 25; ++a) {
    ClampBuffer(c[a].data, kPoints);
    c[a].Smooth();
  }

  double a = 0.0;
  for (int k = 0; k < kHalf; ++k) {
    const double x = Input(k);
    const double y = 1.0 - x;
    double e = 2.0 * Draw() - 1.0;
    // a is redrawn and scaled by x on odd steps, and it shrinks by a factor of 0.777 every step.
    if (k % 2 == 1) a = (2.0 * Draw() - 1.0) * x;
    a = a * 0.777;
    e = e * 0.44;
    const double f = Sin(2 * x * std::numbers::pi);
    const double g = Sin(x * kFourPi);
    const double h = Cos(x * 10 * std::numbers::pi);
    const double l = f > 0.0 ? f * 1.25 * f * y + e : 0.0;
    const double m = g > 0.0 ? g * y + x * 0.75 : x * 0.75;
    const double o = h * 0.25 + (m + l);
    const double t2 = o - Sin(x * 12 * std::numbers::pi) * (y * 0.4) + a;
    const double u = Sin(x * kEightPi) * 0.25 + e + (g + x);
    SetOdd(c[27], k, u);
    SetOdd(c[28], k, t2);
  }
  for (int n = 27; n <= 28; ++n) {
    ClampBuffer(c[n].data, kPoints);
    c[n].Smooth();
  }
}

void BuildSawtoothCurves(CurveArray* c) {
  for (int k = 0; k < kHalf; ++k) {
    const double x = Input(k);
    // (k % 32 - 15.5) / 31 runs from -0.5 to 0.5 over each 32 steps and fades as x nears 1.
    const double v = ((k % 32) - 15.5) / 31 * (1.0 - x) + x;
    SetOdd(c[29], k, v);
  }
  PeakNormalize(c[29].data, kPoints, 1.0);

  double s = 0.5;
  for (int k = 0; k < kHalf; ++k) {
    const double x = Input(k);
    SetUpper(c[30], k, x + 0.2 + (1.0 - x) * s);
    SetLower(c[30], k, -((1.0 - x) * s + x));
    // s flips after the point is written, so step 0 uses 0.5, and from step 1 on each run of 32
    // steps alternates in sign.
    if (k % 32 == 0) s = -s;
  }
  PeakNormalize(c[30].data, kPoints, 1.0);

  double q = 1.0;
  for (int k = 0; k < kHalf; ++k) {
    const double x = Input(k);
    SetUpper(c[31], k, Sin(x * kHalfPi) + (1.0 - x) * q * (1.0 - x));
    SetLower(c[31], k, -((1.0 - x) * q * (1.0 - x) + x));
    // q also changes after writing: step 0 uses 1, steps 1 to 25 use -1, k = 25 resets it to 1 for
    // steps 26 to 50, and each later multiple of 25 flips it.
    if (k == 25)
      q = 1.0;
    else if (k % 25 == 0)
      q = -q;
  }
  PeakNormalize(c[31].data, kPoints, 1.0);

  for (int k = 0; k < kHalf; ++k) {
    const double x = Input(k);
    SetUpper(c[32], k, Sin(x * kFourPi) * 1.25 * (1.0 - x) + x);
    SetLower(c[32], k, -(Sin(x * kEightPi) * 1.5 * (1.0 - x) * (1.0 - x) + x));
  }
  ClampBuffer(c[32].data, kPoints);

  FillOdd(c[34], [](int, double x) {
    // At 0.8 both branches give 0.8 because the sine term is 0 there; above 0.8 the slope is 0.2.
    if (x >= 0.8) return x - (x - 0.8) * 0.8;
    const double s3 = Sin(x / 0.8 * std::numbers::pi);
    return x - s3 * s3 * s3 * 0.2;
  });
  // 1 - k/255 falls from 1 beside the centre to 0 at the ends, so the curve jumps from -1 to 1
  // across the centre.
  FillOdd(c[38], [](int k, double) { return 1.0 - k * 0.00392156862745098; });
}

// Each harmonic sum is faded by 1 - x or its square, so every curve equals 1 at x = 1 before peak
// normalising.
void BuildHarmonicCurves(CurveArray* c) {
  FillOdd(c[41], [](int, double x) {
    const double y = 1.0 - x;
    return (Cos(x * 8 * std::numbers::pi) * 0.5 + Sin(2 * x * 8 * std::numbers::pi) * 0.5) * y + x;
  });
  FillOdd(c[42], [](int, double x) {
    const double y = 1.0 - x;
    return (Cos(x * 6 * std::numbers::pi) * 0.5 + Sin(2 * x * 6 * std::numbers::pi) * 0.5 +
            Cos(4 * x * 6 * std::numbers::pi) * 0.5) *
               y +
           x;
  });
  FillOdd(c[43], [](int, double x) {
    const double y = 1.0 - x;
    return (Sin(3 * x * 5 * std::numbers::pi) * 0.5 + Cos(5 * x * std::numbers::pi) * 0.5 +
            Sin(5 * x * 5 * std::numbers::pi) * 0.5) *
               y * y +
           x;
  });
  FillOdd(c[44], [](int, double x) {
    const double y = 1.0 - x;
    return (Sin(3 * x * 4 * std::numbers::pi) * 0.5 + Cos(4 * x * std::numbers::pi) * 0.5 +
            Cos(4 * x * 4 * std::numbers::pi) * 0.5 + Cos(5 * x * 4 * std::numbers::pi) * 0.5) *
               y * y +
           x;
  });
  for (int a = 41; a <= 44; ++a) PeakNormalize(c[a].data, kPoints, 1.0);
}

// Four curves whose halves come from eight tables on their own input k / 256, edited by hand.
void BuildTableCurves(CurveArray* c) {
  // tab[t][k] uses z = k / 256, which runs from 0 to 255/256, not the Input ramp; each curve takes
  // its upper half from an even table and its lower half, negated, from the next table.
  double tab[8][kHalf];
  double sign = -1.0;
  for (int k = 0; k < kHalf; ++k) {
    const double z = k * 0.00390625;
    const double e = 1.0 - z;
    const double f = Sin(z * std::numbers::pi);
    const double g = f * 0.2;
    const double h = g + z;
    const double m = f * 0.25 + z;
    tab[0][k] = std::fabs(Sin(z * 4 * std::numbers::pi)) * 0.1 + h;
    tab[1][k] = std::fabs(Sin(z * 6 * std::numbers::pi)) * 0.15 + m;
    tab[2][k] = std::fabs(Sin(z * 10 * std::numbers::pi)) * 0.15 + m;
    tab[3][k] = std::fabs(Sin(z * 8 * std::numbers::pi)) * 0.25 + h;
    if (k % 42 == 0) sign = -sign;
    const double v = (k % 42) / 42.0 * sign * 1.5 * e;
    tab[4][k] = z - g + v;
    tab[5][k] = z - f * 0.1 + v;
    const double w = Sin(z * kTwoPi);
    const double b = (k % 64) * 0.015625 * 1.75 * e;
    tab[6][k] = w * 0.1 + z + b;
    tab[7][k] = w * 0.2 + z + b;
  }
  // fill is inclusive at both ends: fill(0, 100, 116, 1.0) sets 17 entries.
  auto fill = [&tab](int t, int from, int to, double v) { std::fill(tab[t] + from, tab[t] + to + 1, v); };
  double d = 0.0;
  // Later edits overwrite earlier ones where they overlap, so the order fixes the shape; the next
  // loop replaces tab[2][25..74] and tab[0][5..54].
  for (int j = 0; j < 100; ++j) {
    tab[2][55 + j] = tab[2][74] - d;
    tab[0][55 + j] = tab[0][74];
    d += -0.01;
  }
  double q = 0.0;
  for (int j = 0; j < 50; ++j) {
    tab[2][25 + j] = q;
    q += 0.01;
    tab[0][5 + j] = 0.0;
  }
  fill(0, 100, 116, 1.0);
  fill(0, 200, 216, 1.0);
  fill(1, 200, 216, 0.0);
  // tab[1][180..196] is set to 0 here and back to 1 by the 150..199 fill two calls later.
  fill(1, 180, 196, 0.0);
  fill(3, 150, 199, 0.0);
  fill(1, 150, 199, 1.0);
  fill(1, 7, 43, 0.0);
  fill(0, 7, 43, 1.0);
  for (int n = 17; n <= 53; ++n) {
    tab[2][n] = tab[2][n] * 0.1;
    tab[3][n] = 1.0;
  }
  for (int a = 0; a < 4; ++a) {
    for (int k = 0; k < kHalf; ++k) {
      SetUpper(c[45 + a], k, tab[2 * a][k]);
      SetLower(c[45 + a], k, -tab[2 * a + 1][k]);
    }
  }
  // Only c[45] and c[46] are clamped, only c[47] and c[48] are normalised, and only c[48] is
  // smoothed.
  ClampBuffer(c[45].data, kPoints);
  ClampBuffer(c[46].data, kPoints);
  PeakNormalize(c[47].data, kPoints, 1.0);
  PeakNormalize(c[48].data, kPoints, 1.0);
  c[48].Smooth();
}

void BuildBouncingCurve(CurveArray& c) {
  double s1 = 0.0;
  double s2 = 0.0;
  double d1 = 0.00025;
  double d2 = 0.0108025;
  for (int k = 0; k < kHalf; ++k) {
    const double x = Input(k);
    // Each offset's step flips sign once the offset has passed ±0.2 and falls by a fixed amount on
    // every step; the check comes before the move, so an offset can overshoot.
    if (s2 > 0.2 || s2 < -0.2) d2 = -d2;
    if (s1 > 0.2 || s1 < -0.2) d1 = -d1;
    s2 = s2 + d2;
    d2 = d2 - 0.00525;
    s1 = s1 - d1;
    d1 = d1 - 0.0005;
    SetUpper(c, k, x + s2);
    SetLower(c, k, -(x + s1));
  }
  auto scaleUpper = [&c](int from, int to, double f) {
    for (int k = from; k <= to; ++k) c.data[kHalf + k] *= f;
  };
  auto scaleLower = [&c](int from, int to, double f) {
    for (int k = from; k <= to; ++k) c.data[kHalf - 1 - k] *= f;
  };
  scaleUpper(75, 174, 0.25);
  scaleLower(25, 74, 0.1);
  // The ranges overlap: upper steps 100 to 116 are scaled twice, to 0.0625.
  scaleUpper(100, 116, 0.25);
  scaleLower(200, 216, 0.25);
  ClampBuffer(c.data, kPoints);
}

void BuildSaturatorCurves(CurveArray* c) {
  // c[79] reaches its cap of 1 wherever sin(πx/2) is at least 1/1.16.
  FillOdd(c[79], [](int, double x) { return std::min(Sin(x * kHalfPi) * 1.16, 1.0); });
  FillOdd(c[81], [](int, double x) {
    double e = Sin(x * kTwoPi) * (1.0 - x) + x;
    e -= Cos(x * 3 * std::numbers::pi) * x;
    return e - Cos(x * 6 * std::numbers::pi) * (x * x);
  });
  PeakNormalize(c[81].data, kPoints, 1.0);
}

}  // namespace

namespace {

// The generated curves, made once per process: every provider holds the same points.
struct MadeCurves {
  // Curve i occupies the kPointCount doubles that start at i * kPointCount.
  std::unique_ptr<double[]> points;
  // Where making them leaves the thread's generator.
  uint32_t randomState = 0;
};

const MadeCurves& SharedCurves() {
  // The local static is initialised once, on the first call, even when threads race; the local
  // arrays borrow the block, so GenerateInto writes straight into it and their destructors leave
  // it alone.
  static const MadeCurves made = [] {
    MadeCurves m;
    // Zeros first: the arrays that no part of the system reads stay so.
    m.points = std::make_unique<double[]>(static_cast<size_t>(DistortionDataProvider::kCurveCount) *
                                          DistortionDataProvider::kPointCount);
    CurveArray curves[DistortionDataProvider::kCurveCount];
    for (int32_t i = 0; i < DistortionDataProvider::kCurveCount; ++i)
      curves[i].Borrow(m.points.get() + static_cast<size_t>(i) * DistortionDataProvider::kPointCount,
                       DistortionDataProvider::kPointCount);
    DistortionDataProvider::GenerateInto(curves);
    // Recorded so that every provider can hand the thread's generator this same state.
    m.randomState = runtime::RandState();
    return m;
  }();
  return made;
}

}  // namespace

DistortionDataProvider::DistortionDataProvider() {
  // Every provider reads the points made once per process; only GenerateCurves and LoadStoredCurves
  // give it copies of its own first.
  const MadeCurves& made = SharedCurves();
  for (int32_t i = 0; i < kCurveCount; ++i)
    curves[i].Borrow(made.points.get() + static_cast<size_t>(i) * kPointCount, kPointCount);
  // Only the first construction runs GenerateInto and its draws; restoring the recorded state
  // leaves the generator alike whether or not this construction made the curves.
  runtime::srand(made.randomState);
}

DistortionDataProvider::~DistortionDataProvider() {
  // Free deletes only copies made by MakeOwn; borrowed curves are let go, so the shared block
  // stays.
  for (CurveArray& c : curves) c.Free();
}

void DistortionDataProvider::GenerateCurves() {
  // Copying first makes regenerating write into the copies, never into the block that other
  // providers read.
  for (CurveArray& c : curves) c.MakeOwn();
  GenerateInto(curves);
}

void DistortionDataProvider::GenerateInto(CurveArray* c) {
  // With a fixed seed, each run of GenerateInto draws the same numbers and makes the same points.
  runtime::srand(1600);
  BuildSimpleCurves(c);
  BuildWobbleCurves(c);
  BuildRandomCurves(c);
  BuildSawtoothCurves(c);
  BuildHarmonicCurves(c);
  BuildTableCurves(c);
  BuildBouncingCurve(c[49]);
  LoadStoredCurvesInto(c);
  BuildSaturatorCurves(c);
}

void DistortionDataProvider::LoadStoredCurves() {
  for (CurveArray& c : curves) c.MakeOwn();
  LoadStoredCurvesInto(curves);
}

void DistortionDataProvider::LoadStoredCurvesInto(CurveArray* c) {
  ResampleStoredCurve(c[60], kStoredCurveTable2);
  ResampleStoredCurve(c[77], kStoredCurveTable19);
}

void DistortionDataProvider::BuildKneeCurve(CurveArray& out, double centre, double width, double ratio) {
  const double h = width * 0.5;
  double held = 0.0;
  // held relies on FillOdd walking k upwards: points above the knee repeat the last knee value, or
  // 0 if no point fell inside the knee. With centre 0.5, width 0.2 and ratio 4, the knee spans 0.4
  // to 0.6 and flattens near 0.6 - 0.75 * 0.04 / 0.4 = 0.525.
  FillOdd(out, [&](int, double x) {
    if (x < centre - h) return x;
    if (x < centre + h) {
      const double inKnee = (x - centre) + h;
      held = (1.0 / ratio - 1.0) * (inKnee * inKnee) / (2.0 * width) + x;
      return held;
    }
    return held;
  });
}

void ResampleStoredCurve(CurveArray& out, const double* table) {
  TransferCurve curve;
  curve.interpolation = kCurveInterpolationCubic;
  std::copy(table, table + curve.count, curve.points.data);
  // Reads out.count points from -1 in steps of about 2/511, so point 511 sits at about 1; the
  // curve sampled is made from the table's first curve.count values, with cubic interpolation
  // selected.
  for (uint16_t i = 0; i < out.count; ++i)
    out.data[i] = curve.ValueAt(i * 0.003913894324853229 - 1.0, curve.points.data);
}

}  // namespace Quillfen

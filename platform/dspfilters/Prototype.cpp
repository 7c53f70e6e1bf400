/*
 * Builds the analog low-pass prototype and maps it to digital sections. The constructor caches the
 * pole angles for every order. SetButterworth or SetChebyshevI places the poles and skips the work
 * when the inputs are unchanged, and SetShelfZeros must follow one of them because it scales the
 * current poles. MapLowOrHighPass and MapBand turn each stored root into sections with BilinearZ,
 * and they are fed prewarped edges from BandEdges or PrewarpedCorner.
 */
#include "platform/dspfilters/Prototype.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Math.h"
#include "platform/dspfilters/Params.h"

namespace Dsp {

Prototype::Prototype() {
  for (int n = 1; n <= kMaxOrder; ++n) {
    // The angles are (2k+1)π/(2n) for the ceil(n/2) upper roots. For n = 3 they are π/6 and π/2,
    // where the second lies on the real axis.
    for (int k = 0; k < (n + 1) / 2; ++k) {
      const double phi = (2 * k + 1) * std::numbers::pi / (2.0 * n);
      sinPhi[n][k] = Quillfen::Sin(phi);
      cosPhi[n][k] = Quillfen::Cos(phi);
    }
  }
  // Starts as a valid first-order design.
  SetButterworth(1);
}

void Prototype::PlacePoles(double realScale, double imagScale) {
  for (int k = 0; k < PairCount(); ++k)
    poles[k] = Complex(-realScale * sinPhi[order][k], imagScale * cosPhi[order][k]);
  // An odd order's last pole is real and is placed explicitly rather than read from its angle.
  if (HasRealRoot()) poles[PairCount()] = Complex(-realScale, 0.0);
}

void Prototype::SetButterworth(int n) {
  // Cleared before the cache check, so zeros from an earlier shelf are dropped even when the poles
  // are reused.
  zerosAtInfinity = true;
  if (n == cachedOrder && !cachedChebyshev) return;
  order = std::clamp(n, 1, kMaxOrder);
  PlacePoles(1.0, 1.0);
  cachedOrder = n;
  cachedChebyshev = false;
}

void Prototype::SetChebyshevI(int n, double rippleDb) {
  zerosAtInfinity = true;
  if (n == cachedOrder && cachedChebyshev && rippleDb == cachedRipple) return;
  order = std::clamp(n, 1, kMaxOrder);
  // For example, 3 dB of ripple gives 10^0.3 - 1 ≈ 0.995 and epsilon ≈ 0.998.
  const double epsilon = std::sqrt(Quillfen::Pow(10.0, rippleDb / 10.0) - 1.0);
  const double v0 = Quillfen::Asinh(1.0 / epsilon) / order;
  // Sinh and cosh of v0 scale the Butterworth angles onto the Chebyshev ellipse.
  PlacePoles(Quillfen::Sinh(v0), Quillfen::Cosh(v0));
  cachedOrder = n;
  cachedRipple = rippleDb;
  cachedChebyshev = true;
}

void Prototype::SetShelfZeros(double gainDb) {
  zerosAtInfinity = false;
  // The cache is keyed on the gain and the order, since the radius depends on both.
  if (gainDb == cachedGain && order == cachedGainOrder) return;
  cachedGain = gainDb;
  cachedGainOrder = order;
  // The product of the zero-to-pole ratios over all order roots is radius^order = 10^(gain/20) at
  // s = 0. For example, 12 dB at order 2 gives a radius of 10^0.3 ≈ 1.995.
  const double radius = Quillfen::Pow(10.0, gainDb / (20.0 * order));
  for (int k = 0; k < RootCount(); ++k) zeros[k] = radius * poles[k];
}

void MapLowOrHighPass(const Prototype& proto, bool highPass, double k, Complex reference, double gain,
                      Cascade& out) {
  // Low-pass scales a root by k, and high-pass inverts it as k/q; the bilinear step follows.
  auto map = [&](Complex q) { return BilinearZ(highPass ? Divide(k, q) : q * k); };
  // Zeros at infinity land at Nyquist (z = -1) for low-pass and at DC (z = 1) for high-pass.
  const Complex infinityZero = highPass ? 1.0 : -1.0;
  for (int i = 0; i < proto.RootCount(); ++i) {
    const bool pair = i < proto.PairCount();
    const Complex pole = map(proto.Pole(i));
    const Complex zero = proto.ZerosAtInfinity() ? infinityZero : map(proto.Zero(i));
    // Only the first section carries the overall gain, and the rest stay at unity at the
    // reference.
    const double stageGain = i == 0 ? gain : 1.0;
    if (pair)
      out.SetStage(i, pole, std::conj(pole), zero, std::conj(zero), reference, stageGain);
    else
      out.SetStage(i, Complex(pole.real(), 0.0), 0.0, Complex(zero.real(), 0.0), 0.0, reference, stageGain);
  }
  out.SetStageCount(proto.RootCount());
}

void MapBand(const Prototype& proto, BandZeros zerosAtInfinity, double k1, double k2, Complex reference,
             double gain, Cascade& out) {
  // centreSquared and width are the coefficients of the low-pass-to-band-pass substitution.
  const double centreSquared = k1 * k2;
  const double width = k2 - k1;
  // The two roots of s^2 - q w s + c^2 = 0, the band image of a prototype root q.
  auto split = [&](Complex q, Complex& z1, Complex& z2) {
    const Complex root = Quillfen::ComplexSqrt(q * q * width * width - 4.0 * centreSquared);
    z1 = BilinearZ((q * width + root) * 0.5);
    z2 = BilinearZ((q * width - root) * 0.5);
  };
  // Band-stop zeros from infinity sit on the unit circle at the centre frequency.
  const Complex stopZero = UnitPoint(std::sqrt(centreSquared));
  int stage = 0;
  for (int i = 0; i < proto.RootCount(); ++i) {
    Complex p1, p2, z1, z2;
    split(proto.Pole(i), p1, p2);
    if (!proto.ZerosAtInfinity()) {
      split(proto.Zero(i), z1, z2);
    } else if (zerosAtInfinity == BandZeros::PassBand) {
      // Band-pass zeros from infinity land at DC and Nyquist.
      z1 = 1.0;
      z2 = -1.0;
    } else {
      z1 = stopZero;
      z2 = std::conj(stopZero);
    }
    if (i < proto.PairCount()) {
      // A complex prototype pair gives two sections, each with conjugate poles; shelf zeros split the
      // same way, zeros from infinity are the same for both.
      const bool shelf = !proto.ZerosAtInfinity();
      // Shelf zeros pair each root with its conjugate so every section stays real. Zeros from
      // infinity already form a real pair and go unchanged into both sections.
      const Complex a1 = z1, a2 = shelf ? std::conj(z1) : z2;
      const Complex b1 = shelf ? z2 : z1, b2 = shelf ? std::conj(z2) : z2;
      out.SetStage(stage, p1, std::conj(p1), a1, a2, reference, stage == 0 ? gain : 1.0);
      ++stage;
      out.SetStage(stage, p2, std::conj(p2), b1, b2, reference, 1.0);
      ++stage;
    } else {
      // A real prototype root splits into a real or conjugate pair, which fits one section.
      out.SetStage(stage, p1, p2, z1, z2, reference, stage == 0 ? gain : 1.0);
      ++stage;
    }
  }
  // Order 3 gives 2 + 1 = 3 stages, and order 4 gives 4, which kMaxStages allows.
  out.SetStageCount(stage);
}

void BandEdges(double centre, double width, double sampleRate, double& k1, double& k2) {
  const double top = kMaxNormalizedFrequency * sampleRate;
  // A lower edge near 0 Hz puts a pole so close to z = 1 that the band's memories take seconds to
  // settle, and a glide of the centre then throws them out as a burst; the edge stays at the lowest
  // design frequency instead.
  const double bottom = ParamInfoOfKind(ParamKind::CenterFrequency).minValue;
  // For example, at 44100 Hz the minimum width is 0.0441 Hz and the top is about 22041.2 Hz.
  const double gap = 1e-6 * sampleRate;
  const double high = std::clamp(centre + 0.5 * width, bottom + gap, top);
  // Clamping the low edge against the high edge minus the gap keeps k1 < k2. For example, a centre
  // of 2000 with a width of 1720 gives 1140 to 2860 Hz.
  const double low = std::clamp(centre - 0.5 * width, bottom, high - gap);
  k1 = Quillfen::Tan(std::numbers::pi * low / sampleRate);
  k2 = Quillfen::Tan(std::numbers::pi * high / sampleRate);
}

double PrewarpedCorner(double frequency, double sampleRate) {
  // Limiting first keeps the tangent finite below Nyquist.
  return Quillfen::Tan(std::numbers::pi * LimitFrequency(frequency, sampleRate) / sampleRate);
}

}  // namespace Dsp

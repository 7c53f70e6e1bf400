/*
 * Evaluates biquad sections and builds them from poles and zeros. SetStage turns root pairs into
 * real coefficients and scales each section to a chosen magnitude at a reference point, and
 * Response multiplies the section responses of the active count.
 */
#include "platform/dspfilters/Cascade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Math.h"

namespace Dsp {

Complex BiquadStage::Response(Complex z) const {
  // The transfer function is written in powers of z^-1, which matches the difference equation's
  // delays.
  const Complex zi = Divide(1.0, z);
  const Complex zi2 = zi * zi;
  return Divide(b0 + b1 * zi + b2 * zi2, 1.0 + a1 * zi + a2 * zi2);
}

double BiquadStage::Magnitude(Complex z) const {
  const Complex zi = Divide(1.0, z);
  const Complex zi2 = zi * zi;
  // A ratio of squared norms needs a single square root and no complex division.
  return std::sqrt(std::norm(b0 + b1 * zi + b2 * zi2) / std::norm(1.0 + a1 * zi + a2 * zi2));
}

void Cascade::SetIdentity() {
  // The default stage has b0 = 1 and every other coefficient 0, so it passes the signal unchanged.
  stages[0] = BiquadStage{};
  count = 1;
}

void Cascade::SetStage(int i, const BiquadStage& stage) { stages[i] = stage; }

void Cascade::SetStage(int i, Complex pole1, Complex pole2, Complex zero1, Complex zero2, Complex reference,
                       double gain) {
  BiquadStage s;
  // These come from expanding (1 - p1 z^-1)(1 - p2 z^-1). Conjugate or real roots make the terms
  // real. For example, poles 0.5 and 0 give a1 = -0.5 and a2 = 0, a first-order section.
  s.a1 = -(pole1 + pole2).real();
  s.a2 = (pole1 * pole2).real();
  s.b1 = -(zero1 + zero2).real();
  s.b2 = (zero1 * zero2).real();
  // The magnitude is measured with b0 = 1, before any scaling.
  const double magnitude = s.Magnitude(reference);
  // A zero sitting on the reference point cannot be normalised there; keep the raw gain.
  const double scale = magnitude > 0.0 && std::isfinite(magnitude) ? gain / magnitude : gain;
  s.b0 = scale;
  s.b1 *= scale;
  s.b2 *= scale;
  stages[i] = s;
}

Complex Cascade::Response(double normalizedFrequency) const {
  // This is z = e^(jw); for example, 0.25 gives z = j, a quarter of the sample rate.
  const double w = 2.0 * std::numbers::pi * normalizedFrequency;
  const Complex z(Quillfen::Cos(w), Quillfen::Sin(w));
  Complex h = 1.0;
  for (int i = 0; i < count; ++i) h *= stages[i].Response(z);
  return h;
}

double LimitFrequency(double frequency, double sampleRate) {
  // For example, 30000 Hz at 44100 Hz becomes 0.4998 × 44100 ≈ 22041.2 Hz.
  return std::min(frequency, kMaxNormalizedFrequency * sampleRate);
}

}  // namespace Dsp

#pragma once

#include <complex>

namespace Dsp {

using Complex = std::complex<double>;

// Enough second-order sections for a fourth-order band design.
constexpr int kMaxStages = 4;

// y = b0 x + b1 x[-1] + b2 x[-2] - a1 y[-1] - a2 y[-2]; a first-order section has b2 = a2 = 0.
struct BiquadStage {
  double b0 = 1.0;
  double b1 = 0.0;
  double b2 = 0.0;
  double a1 = 0.0;
  double a2 = 0.0;

  Complex Response(Complex z) const;
  double Magnitude(Complex z) const;
};

// The sections of one design, run in series.
class Cascade {
 public:
  int StageCount() const { return count; }
  const BiquadStage& Stage(int i) const { return stages[i]; }

  void SetIdentity();
  void SetStage(int i, const BiquadStage& stage);
  // A section from its two poles and two zeros (complex-conjugate or real; a root of 0 drops that
  // order), scaled so that its magnitude at the point `reference` on the unit circle is `gain`.
  void SetStage(int i, Complex pole1, Complex pole2, Complex zero1, Complex zero2, Complex reference,
                double gain);
  void SetStageCount(int n) { count = n; }

  // Response at a frequency given as a fraction of the sample rate.
  Complex Response(double normalizedFrequency) const;

 private:
  BiquadStage stages[kMaxStages];
  int count = 1;
};

// Highest design frequency as a fraction of the sample rate: just below Nyquist, where the bilinear
// warping runs off to infinity.
constexpr double kMaxNormalizedFrequency = 0.4998;

// Limits a design frequency to just below Nyquist; leaves anything under that limit alone.
double LimitFrequency(double frequency, double sampleRate);

// a / b by the plain formula: a glide redesigns every sample, and the library division's care for
// infinities costs several times more; our operands are always finite.
inline Complex Divide(Complex a, Complex b) {
  const double d = b.real() * b.real() + b.imag() * b.imag();
  return {(a.real() * b.real() + a.imag() * b.imag()) / d, (a.imag() * b.real() - a.real() * b.imag()) / d};
}

// The bilinear map of an s-plane root, with s already prewarped (s = j tan(pi f / fs) on the axis).
inline Complex BilinearZ(Complex s) { return Divide(1.0 + s, 1.0 - s); }

}  // namespace Dsp

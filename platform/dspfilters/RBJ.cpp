#include "platform/dspfilters/RBJ.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Dsp::RBJ::Design {

namespace {

// A wide band near Nyquist overflows sinh and drives both poles onto the unit circle; this bound
// keeps them inside with room to spare and is far beyond any audible width.
constexpr double kMaxAlpha = 1e4;

struct Angle {
  double w0, sn, cs;
};

Angle AngleOf(double frequency, double sampleRate) {
  const double w0 = 2.0 * std::numbers::pi * LimitFrequency(frequency, sampleRate) / sampleRate;
  return {w0, std::sin(w0), std::cos(w0)};
}

double AlphaFromOctaves(const Angle& a, double octaves) {
  const double x = 0.5 * std::numbers::ln2 * octaves * a.w0 / a.sn;
  return std::min(a.sn * std::sinh(std::min(x, 700.0)), kMaxAlpha);
}

void SetNormalized(Cascade& out, double b0, double b1, double b2, double a0, double a1, double a2) {
  out.SetStage(0, BiquadStage{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0});
  out.SetStageCount(1);
}

}  // namespace

LowPass::LowPass() {
  AddParameter(ParamKind::SampleRate);
  AddParameter(ParamKind::CutoffFrequency);
  AddParameter(ParamKind::Q);
}

void LowPass::Compute(const Params& params, Cascade& out) {
  const Angle a = AngleOf(Value(params, 1), Value(params, 0));
  const double alpha = a.sn / (2.0 * Value(params, 2));
  SetNormalized(out, (1.0 - a.cs) / 2.0, 1.0 - a.cs, (1.0 - a.cs) / 2.0, 1.0 + alpha, -2.0 * a.cs,
                1.0 - alpha);
}

HighPass::HighPass() {
  AddParameter(ParamKind::SampleRate);
  AddParameter(ParamKind::CutoffFrequency);
  AddParameter(ParamKind::Q);
}

void HighPass::Compute(const Params& params, Cascade& out) {
  const Angle a = AngleOf(Value(params, 1), Value(params, 0));
  const double alpha = a.sn / (2.0 * Value(params, 2));
  SetNormalized(out, (1.0 + a.cs) / 2.0, -(1.0 + a.cs), (1.0 + a.cs) / 2.0, 1.0 + alpha, -2.0 * a.cs,
                1.0 - alpha);
}

BandPass1::BandPass1() {
  AddParameter(ParamKind::SampleRate);
  AddParameter(ParamKind::CenterFrequency);
  AddParameter(ParamKind::BandwidthOctaves);
}

void BandPass1::Compute(const Params& params, Cascade& out) {
  const Angle a = AngleOf(Value(params, 1), Value(params, 0));
  const double alpha = AlphaFromOctaves(a, Value(params, 2));
  SetNormalized(out, a.sn / 2.0, 0.0, -a.sn / 2.0, 1.0 + alpha, -2.0 * a.cs, 1.0 - alpha);
}

BandStop::BandStop() {
  AddParameter(ParamKind::SampleRate);
  AddParameter(ParamKind::CenterFrequency);
  AddParameter(ParamKind::BandwidthOctaves);
}

void BandStop::Compute(const Params& params, Cascade& out) {
  const Angle a = AngleOf(Value(params, 1), Value(params, 0));
  const double alpha = AlphaFromOctaves(a, Value(params, 2));
  SetNormalized(out, 1.0, -2.0 * a.cs, 1.0, 1.0 + alpha, -2.0 * a.cs, 1.0 - alpha);
}

}  // namespace Dsp::RBJ::Design

#include "platform/dspfilters/RBJ.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Math.h"

namespace Dsp::RBJ::Design {

namespace {

// A wide band near Nyquist overflows sinh and drives both poles onto the unit circle; this bound
// keeps them inside with room to spare and is far beyond any audible width.
constexpr double kMaxAlpha = 1e4;

}  // namespace

DesignOfKind::DesignOfKind(Kind kind_) : kind(kind_) {
  const bool band = kind == Kind::BandPass1 || kind == Kind::BandStop;
  AddParameter(ParamKind::SampleRate);
  AddParameter(band ? ParamKind::CenterFrequency : ParamKind::CutoffFrequency);
  AddParameter(band ? ParamKind::BandwidthOctaves : ParamKind::Q);
}

void DesignOfKind::Compute(const Params& params, Cascade& out) {
  const double sampleRate = Value(params, 0);
  const double w0 = 2.0 * std::numbers::pi * LimitFrequency(Value(params, 1), sampleRate) / sampleRate;
  const double sn = Quillfen::Sin(w0), cs = Quillfen::Cos(w0);
  double alpha = 0.0;
  if (kind == Kind::LowPass || kind == Kind::HighPass) {
    alpha = sn / (2.0 * Value(params, 2));
  } else {
    const double x = 0.5 * std::numbers::ln2 * Value(params, 2) * w0 / sn;
    alpha = std::min(sn * Quillfen::Sinh(std::min(x, 700.0)), kMaxAlpha);
  }
  double b0 = 1.0, b1 = -2.0 * cs, b2 = 1.0;  // band-stop
  switch (kind) {
    case Kind::LowPass:
      b0 = b2 = (1.0 - cs) / 2.0;
      b1 = 1.0 - cs;
      break;
    case Kind::HighPass:
      b0 = b2 = (1.0 + cs) / 2.0;
      b1 = -(1.0 + cs);
      break;
    case Kind::BandPass1:
      b0 = sn / 2.0;
      b1 = 0.0;
      b2 = -sn / 2.0;
      break;
    case Kind::BandStop:
      break;
  }
  const double a0 = 1.0 + alpha;
  out.SetStage(0, BiquadStage{b0 / a0, b1 / a0, b2 / a0, -2.0 * cs / a0, (1.0 - alpha) / a0});
  out.SetStageCount(1);
}

}  // namespace Dsp::RBJ::Design

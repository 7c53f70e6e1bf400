/*
 * Adds a shaped bump to each sample whose level falls inside a window set by the amount. The
 * setters ignore input that is not finite and store limited values. Process steps the smoothed
 * amount toward its target once per sample and scales it by the crossfade mix and the optional
 * envelope. In modes 2 and 3 it then boosts and clamps each sample before calling Shape on each
 * channel. RenderPreview feeds Shape the unsmoothed target instead.
 */
#include "engine/effects/DynShaper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Math.h"

namespace Quillfen {

namespace {}  // namespace

void DynShaper::SetAmount(double x) {
  if (!std::isfinite(x)) return;
  x = LimitSetting(x);
  // The target is the limited setting squared, so a setting of 0.5 gives 0.25.
  amountTarget = x * x;
}

void DynShaper::SetInvert(double x) {
  if (std::isfinite(x)) invert = x != 0.0;
}

void DynShaper::SetWaveform(double x) {
  if (std::isfinite(x)) waveform = ChoiceIndex(x, 3);
}

void DynShaper::SetMode(double x) {
  if (std::isfinite(x)) mode = ChoiceIndex(x, 4);
}

void DynShaper::SetPolarity(double x) {
  if (std::isfinite(x)) polarity = ChoiceIndex(x, 3);
}

double DynShaper::Shape(double x, double amount) const {
  if (width == 0.0 || amount == 0.0) return x;
  if (x < 0.0 && polarity == kShaperPolarityPositive) return x;
  if (x >= 0.0 && polarity == kShaperPolarityNegative) return x;
  const double a = std::fabs(x);
  const double s = x < 0.0 ? -1.0 : 1.0;
  const double h = width * 0.5;
  const double z = h + (1.0 - amount) * (1.0 - 2.0 * h);
  // f is the level's place inside the window, 0..1; outside the window f is 0, and every waveform
  // then gives 0. With width 0.25, an amount of 0.5 gives z 0.5 and a window of 0.375..0.625,
  // while an amount of 1 moves the window to 0..0.25.
  const double f = z - h < a && a < z + h ? (a - (z - h)) / width : 0.0;
  double l = 0.0;
  switch (waveform) {
    case kShaperSineBump:
      l = Sin(f * std::numbers::pi);
      break;
    case kShaperTriangleBump:
      l = f < 0.5 ? 2.0 * f : 1.0 - (f - 0.5) * 2.0;
      break;
    case kShaperPulse:
      l = 0.0 < f && f < 0.5 ? 1.0 : 0.0;
      break;
    default:
      break;
  }
  l = l * amount * 0.777;
  if (invert) l = -l;
  if (mode == kShaperModeSatShaper || mode == kShaperModeBoostSatShaper)
    return s * (std::min(1.0, 4.0 * amount * l) + a);
  return s * (l + a);
}

void DynShaper::Process(StereoBuffer& io, const double* envelope, int32_t n) {
  if (FullyBypassed() || amountTarget == 0.0) return;
  n = std::min(n, io.size);
  const bool boost = mode == kShaperModeBoostShaper || mode == kShaperModeBoostSatShaper;
  for (int32_t i = 0; i < n; ++i) {
    double d = amountSmoother.Step(amountTarget) * mix;
    if (envelope != nullptr) d *= envelope[i];
    double left = io.left[i];
    double right = io.right[i];
    if (boost) {
      left = std::clamp(5.0 * d * left, -1.0, 1.0);
      right = std::clamp(5.0 * d * right, -1.0, 1.0);
    }
    io.left[i] = Shape(left, d);
    io.right[i] = Shape(right, d);
    StepMix();
  }
}

void DynShaper::RenderPreview(double transfer[kPreviewCurveSize], double signal[kPreviewSignalSize]) const {
  for (int32_t i = 0; i < kPreviewCurveSize; ++i)
    transfer[i] = Shape((i * 0.0078125 - 0.5) * 2.0, amountTarget);
  // One sine period spread over the 120 points.
  for (int32_t j = 0; j < kPreviewSignalSize; ++j) signal[j] = Shape(Sin(j / 120.0 * kTwoPi), amountTarget);
}

void DynShaper::EndGlides() {
  amountSmoother.Arrive(amountTarget);
  EndFade();
}

}  // namespace Quillfen

/*
 * Shapes a stereo block through a copied transfer curve, scales it by smoothed drive times
 * smoothed amount, clamps it to ±1 and, while the amount is below the blend threshold, crossfades
 * it with the dry input. LoadCurve installs the curve and the smoother poles; SetBlockSize sizes
 * the work buffer that bounds Process.
 */
#include "engine/effects/Saturator.h"

#include <algorithm>
#include <cmath>

#include "engine/curves/DistortionDataProvider.h"

namespace Quillfen {

namespace {

constexpr int32_t kSourceCurves[] = {79, 81};  // by curve source

}  // namespace

Saturator::Saturator(int32_t curveSource_) : curveSource(curveSource_) {}

void Saturator::LoadCurve(const DistortionDataProvider& provider) {
  // The filter input source reads index 1 of kSourceCurves, any other source index 0.
  const int32_t source = curveSource == kCurveSourceFilterInput ? 1 : 0;
  const CurveArray& from = provider.curves[kSourceCurves[source]];
  // A missing curve, or one of fewer than two points, leaves the previous curve in place.
  if (from.data != nullptr && from.count >= 2) {
    curve.Resize(from.count);
    std::copy_n(from.data, from.count, curve.points.data);
  }
  curve.interpolation = kCurveInterpolationLinear;
  // With these defaults the weight m = amount × 2 reaches 1 exactly at 0.5: amount 0.25 gives m =
  // 0.5, half dry and half shaped.
  SetBlend(0.5, 2.0);
  amountSmoother.SetPole(kSmoothingPole);
  driveSmoother.SetPole(kSmoothingPole);
}

void Saturator::SetBlend(double threshold, double scale) {
  blendThreshold = threshold;
  blendScale = scale;
}

void Saturator::SetAmount(double x) {
  if (std::isfinite(x)) amountTarget = LimitSetting(x);
}

void Saturator::SetBlockSize(int32_t n) {
  work.Resize(n);
  work.Clear();
}

void Saturator::Process(StereoBuffer& io, int32_t n) {
  // An amount of exactly 0 is off: the smoothers stay where they are.
  if (amountTarget == 0.0) return;
  if (n <= 0 || n > work.size || n > io.size) return;
  std::copy_n(io.left, n, work.left);
  std::copy_n(io.right, n, work.right);
  curve.ApplyToBlock(work, n);
  for (int32_t i = 0; i < n; ++i) {
    const double am = amountSmoother.Step(amountTarget);
    const double dr = driveSmoother.Step(driveTarget);
    const double g = dr * am;
    // With drive settled at 5 and amount 0.4, g = 2, so a shaped 0.7 becomes 1.4 and clamps to 1.
    const double yL = std::clamp(g * work.left[i], -1.0, 1.0);
    const double yR = std::clamp(g * work.right[i], -1.0, 1.0);
    if (am < blendThreshold) {
      const double m = am * blendScale;
      io.left[i] = (1.0 - m) * io.left[i] + m * yL;
      io.right[i] = (1.0 - m) * io.right[i] + m * yR;
    } else {
      io.left[i] = yL;
      io.right[i] = yR;
    }
  }
}

void Saturator::EndGlides() {
  amountSmoother.Arrive(amountTarget);
  driveSmoother.Arrive(driveTarget);
}

}  // namespace Quillfen

#pragma once

#include <cstdint>

#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/DspHelpers.h"
#include "engine/core/SampleBuffers.h"
#include "engine/curves/TransferCurve.h"

namespace Quillfen {

struct DistortionDataProvider;

// Waveshaper with a level-dependent blend: below the blend threshold the shaped signal is mixed
// into the dry one in proportion to the smoothed amount, above it the shaped signal stands alone.
// The bypass crossfade of the base is not used: an amount of 0 is the off switch.
class Saturator : public AudioProcessingUnit {
 public:
  // Which provider curve LoadCurve reads.
  enum CurveSource : int32_t {
    kCurveSourceOutput = 0,  // the effect chain's output saturation
    kCurveSourceFilterInput = 1,
  };

  explicit Saturator(int32_t curveSource);

  // Copies the source curve, reads it linearly and switches both smoothers to their working pole.
  void LoadCurve(const DistortionDataProvider& provider);
  // threshold x scale should be 1, so the blend weight reaches 1 exactly at the threshold.
  void SetBlend(double threshold, double scale);
  // A value that is not finite changes nothing.
  void SetAmount(double x);
  void SetBlockSize(int32_t n);
  // Leaves a block longer than the work buffer (or than io) unprocessed.
  void Process(StereoBuffer& io, int32_t n);

  double GetAmount() const { return amountTarget; }
  // Off, a block leaves everything as it is; on, the curve may lift silence, so it never rests.
  bool RestsOnSilence() const { return amountTarget == 0.0; }
  // Before the first sound: the amount and the drive stand at their targets.
  void EndGlides();
  double GetBlendThreshold() const { return blendThreshold; }
  double GetBlendScale() const { return blendScale; }
  const OnePoleSmoother& AmountSmoother() const { return amountSmoother; }
  const OnePoleSmoother& DriveSmoother() const { return driveSmoother; }
  const TransferCurve& Curve() const { return curve; }

 private:
  double amountTarget = 0.0;
  double blendThreshold = 0.5;
  double blendScale = 2.0;
  // Never changed; the drive smoother only rises towards it while blocks are processed.
  double driveTarget = 5.0;
  OnePoleSmoother amountSmoother;
  OnePoleSmoother driveSmoother;
  TransferCurve curve;
  int32_t curveSource;
  StereoBuffer work{1024};
};

}  // namespace Quillfen

#pragma once

#include <cstdint>

#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/DspHelpers.h"
#include "engine/core/SampleBuffers.h"

namespace Quillfen {

enum DynShaperWaveform : int32_t {
  kShaperSineBump = 0,
  kShaperTriangleBump = 1,
  kShaperPulse = 2,  // 1 over the first half of the window, 0 elsewhere
};

enum DynShaperMode : int32_t {
  kShaperModeShaper = 0,          // bump added
  kShaperModeSatShaper = 1,       // bump added through a saturating limit
  kShaperModeBoostShaper = 2,     // input boosted and clamped first
  kShaperModeBoostSatShaper = 3,  // both
};

enum DynShaperPolarity : int32_t {
  kShaperPolarityBoth = 0,
  kShaperPolarityPositive = 1,  // only samples >= 0 are shaped
  kShaperPolarityNegative = 2,  // only samples < 0 are shaped
};

// The dynamic shaper: adds a shaped bump to every sample whose level lies inside a window. The
// window slides from the top of the level range down to zero as the amount rises.
class DynShaper : public AudioProcessingUnit {
 public:
  static constexpr int32_t kPreviewCurveSize = 128;
  static constexpr int32_t kPreviewSignalSize = 120;

  DynShaper() = default;

  // Setters take the parameter's 0..1 value; a value that is not finite is ignored.
  void SetAmount(double x);
  void SetInvert(double x);
  void SetWaveform(double x);
  void SetMode(double x);
  void SetPolarity(double x);

  double Shape(double x, double amount) const;
  // The shaper stage of the distortion section on n samples in place; envelope may be null.
  void Process(StereoBuffer& io, const double* envelope, int32_t n);
  // Before the first sound: the amount and the crossfade end at their targets.
  void EndGlides();
  // Uses the unsmoothed amount, without the boost of modes 2 and 3 and without the crossfade.
  void RenderPreview(double transfer[kPreviewCurveSize], double signal[kPreviewSignalSize]) const;

  double AmountTarget() const { return amountTarget; }
  const OnePoleSmoother& AmountSmoother() const { return amountSmoother; }
  int32_t Waveform() const { return waveform; }
  int32_t Mode() const { return mode; }
  int32_t Polarity() const { return polarity; }
  bool Inverted() const { return invert; }

 private:
  OnePoleSmoother amountSmoother = OnePoleSmoother::WithPole(0.99);
  double amountTarget = 0.0;
  double width = 0.25;
  int32_t waveform = kShaperSineBump;
  bool invert = false;
  int32_t mode = kShaperModeShaper;
  int32_t polarity = kShaperPolarityBoth;
};

}  // namespace Quillfen

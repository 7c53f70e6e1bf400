#pragma once

#include <cstdint>

#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/SampleBuffers.h"

namespace Quillfen {

// The sample-rate reducer: a sample and hold that takes a new sample whenever its position, which
// moves by the kept fraction each sample, passes a whole step. The position runs on across blocks, so
// the held samples and the effective rate are the same whatever the host's block size. Switches
// without a crossfade.
class SmpRateConverter : public AudioProcessingUnit {
 public:
  // The smallest kept fraction: two samples in a block of 512, the fewest the reducer ever held there.
  static constexpr double kLeastFraction = 2.0 / 512.0;

  SmpRateConverter() = default;

  // factor = x^3; a value that is not finite is ignored.
  void SetReduction(double x);
  // The next processed sample is taken, and nothing is held.
  void Reset();
  void Process(StereoBuffer& io, int32_t count);

  double Factor() const { return factor; }
  // The fraction of samples kept: the factor, at least kLeastFraction.
  double KeptFraction() const;

 private:
  double factor = 1.0;
  // Steps since the held sample was taken; at 1 or more the next sample is taken.
  double position = 1.0;
  double heldLeft = 0.0;
  double heldRight = 0.0;
};

}  // namespace Quillfen

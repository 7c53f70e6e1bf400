#pragma once

#include <cstdint>

#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/SampleBuffers.h"

namespace Quillfen {

// The sample-rate reducer: each block is represented by a fraction of its samples, evenly spaced,
// each held until the next. The positions restart with every block, so the effective rate follows
// the host's block size. Switches without a crossfade.
class SmpRateConverter : public AudioProcessingUnit {
 public:
  SmpRateConverter() = default;

  // factor = x^3; a value that is not finite is ignored.
  void SetReduction(double x);
  // Grows the hold buffer to n samples and zero-fills it.
  void SetBlockSize(int32_t n);
  // A block that needs more held samples than the buffer has is left as it is.
  void Process(StereoBuffer& io, int32_t count);

  double Factor() const { return factor; }
  // The hold buffer's length: the largest block size prepared so far.
  int32_t HoldLength() const { return hold.size; }

 private:
  double factor = 1.0;
  StereoBuffer hold{1024};
};

}  // namespace Quillfen

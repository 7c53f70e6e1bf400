#pragma once

#include <cstdint>

#include "engine/DspHelpers.h"

namespace Quillfen {

// Soft-knee limiter of the output stage. Advance once per sample, then Transfer each channel.
class OutputLimiter {
 public:
  void SetThreshold(double x);
  void SetMode(double x);
  void Advance();
  double Transfer(double x) const;

  double threshold = 0.705;
  OnePoleSmoother thresholdSmoother = OnePoleSmoother::WithPole(0.9944, 0.705);
  double kneeWidth = 0.5;
  double ratio = 10.0;
  double kneeStart = 0.0;
  double kneeEnd = 0.0;
  int32_t mode = 1;
};

}  // namespace Quillfen

#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/DspHelpers.h"

namespace Quillfen {

// Soft-knee limiter of the output stage. Advance once per sample, then Transfer each channel.
class OutputLimiter {
 public:
  void SetThreshold(double x);
  void SetMode(double x);
  void Advance();
  // True when Advance leaves the threshold where it is: after one more Advance every further one
  // changes nothing.
  bool Settled() const;
  // Before the first sound: the threshold stands where its glide settles.
  void EndGlide();
  double Transfer(double x) const;

  double threshold = 0.705;
  OnePoleSmoother thresholdSmoother = OnePoleSmoother::WithPole(0.9944, 0.705);
  double kneeWidth = 0.5;
  double ratio = 10.0;
  double kneeStart = 0.0;
  double kneeEnd = 0.0;
  int32_t mode = 1;
};

// Inline: the output stage calls both for every sample.
inline void OutputLimiter::Advance() {
  // A threshold of 0 would otherwise leave the smoother stuck on the smallest subnormal.
  thresholdSmoother.state = FlushDenormal(thresholdSmoother.Step(threshold));
  if (mode != 1) return;
  const double sT = thresholdSmoother.state;
  ratio = 1000.0;
  kneeWidth = std::min(sT, 0.02);
  kneeStart = sT - kneeWidth * 0.5;
  kneeEnd = sT + kneeWidth * 0.5;
}

inline void OutputLimiter::EndGlide() {
  thresholdSmoother.state = threshold;
  for (int i = 0; i < 4 && !Settled(); ++i) Advance();
}

inline bool OutputLimiter::Settled() const {
  const double next =
      FlushDenormal(thresholdSmoother.a * thresholdSmoother.state + thresholdSmoother.b * threshold);
  return std::bit_cast<uint64_t>(next) == std::bit_cast<uint64_t>(thresholdSmoother.state);
}

inline double OutputLimiter::Transfer(double x) const {
  // The curve follows the smoothed threshold like the knee bounds do: with the raw one a jump of
  // the level would throw samples far past full scale, with the wrong sign, until the knee caught up.
  const double t = thresholdSmoother.state;
  const double w = kneeWidth;
  const double r = ratio;
  const double a = std::fabs(x);
  const double s = x < 0.0 ? -1.0 : 1.0;
  if (a < kneeStart) return x;
  if (a < kneeEnd) {
    const double d = a - t + w * 0.5;
    return s * (a + (1.0 / r - 1.0) * (d * d) / (2.0 * w));
  }
  return s * ((a - t) / r + t);
}

}  // namespace Quillfen

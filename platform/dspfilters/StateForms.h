#pragma once

#include <cmath>

#include "platform/dspfilters/Cascade.h"

namespace Dsp {

// Memories below this are flushed at the end of a block, long before a decaying tail turns denormal.
constexpr double kFlushLevel = 1e-20;

inline void Flush(double& v) {
  if (std::fabs(v) < kFlushLevel) v = 0.0;
}

// Direct form I: keeps two inputs and two outputs per section.
struct DirectFormI {
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

  double Process(double in, const BiquadStage& s) {
    const double out = s.b0 * in + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = out;
    return out;
  }
  void Reset() { *this = DirectFormI{}; }
  void FlushDenormals() {
    Flush(x1);
    Flush(x2);
    Flush(y1);
    Flush(y2);
  }
};

// Direct form II: keeps the two values of the recursive part per section.
struct DirectFormII {
  double w1 = 0.0, w2 = 0.0;

  double Process(double in, const BiquadStage& s) {
    const double w = in - s.a1 * w1 - s.a2 * w2;
    const double out = s.b0 * w + s.b1 * w1 + s.b2 * w2;
    w2 = w1;
    w1 = w;
    return out;
  }
  void Reset() { *this = DirectFormII{}; }
  void FlushDenormals() {
    Flush(w1);
    Flush(w2);
  }
};

}  // namespace Dsp

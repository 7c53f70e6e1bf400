#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/ChoiceRounding.h"

namespace Quillfen {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
inline constexpr double kHalfPi = std::numbers::pi / 2.0;

// Two channels side by side in one register. Each lane takes the same operations in the same order
// as a lone double, so both lanes give exactly the scalar results.
using TwoLanes = double __attribute__((vector_size(16)));

// The pole of the engine's parameter smoothers (about 2 ms at 44.1 kHz).
inline constexpr double kSmoothingPole = 0.9777;

// state = a * state + b * target. The engine's smoothers use b = 1 - a computed in float64
// (for 0.9777 that is 0.022299999999999986); the plug-in's own smoothers start from an exact pair.
struct OnePoleSmoother {
  double a = 0.99;
  double b = 1.0 - 0.99;
  double state = 0.0;

  OnePoleSmoother() = default;
  OnePoleSmoother(double a_, double b_, double state_ = 0.0) : a(a_), b(b_), state(state_) {}
  static OnePoleSmoother WithPole(double a_, double state_ = 0.0) { return {a_, 1.0 - a_, state_}; }

  void SetPole(double a_) {
    a = a_;
    b = 1.0 - a_;
  }
  double Step(double target) {
    state = a * state + b * target;
    return state;
  }
  // True when a step towards target gives the state back bit for bit: every further step then does
  // too, so a block may read the state instead of stepping.
  bool Settled(double target) const {
    return std::bit_cast<uint64_t>(a * state + b * target) == std::bit_cast<uint64_t>(state);
  }
  // Stands at target: the state that steps towards it settle on (target itself, or its neighbour when
  // a step rounds away from it), so that stepping from here moves it no further.
  void Arrive(double target) {
    state = target;
    for (int i = 0; i < 4 && !Settled(target); ++i) Step(target);
  }
};

// Four-point cubic interpolation between y1 (t = 0) and y2 (t = 1), exact at both ends.
inline double CubicInterpolate(double y0, double y1, double y2, double y3, double t) {
  if (t == 1.0) return y2;
  if (t == 0.0) return y1;
  const double a0 = y3 - y2 - y0 + y1;
  const double a1 = y0 - y1 - a0;
  const double a2 = y2 - y0;
  const double a3 = y1;
  const double t2 = t * t;
  return a0 * t * t2 + a1 * t2 + a2 * t + a3;
}

// v - trunc(v), the phase wrap of the oscillators. Between 0 and 2 (0 itself excluded, for the sign of
// the result) the truncation is 0 or 1 and is known without working it out, which keeps it off the
// phase's chain from one sample to the next.
inline double Fraction(double v) {
  if (v > 0.0 && v < 2.0) return v < 1.0 ? v : v - 1.0;
  return v - std::trunc(v);
}

// Zeroes values far below hearing, so that a feedback path decaying in silence never drops into the
// slow subnormal range.
inline constexpr double kFlushThreshold = 1e-30;
inline double FlushDenormal(double x) { return std::fabs(x) < kFlushThreshold ? 0.0 : x; }

// A unit's setting limited to its 0..1 range. The host's values come limited; a direct call or a
// stored value beyond the range would scale gains and feedback past what the unit is built for.
inline double LimitSetting(double x) { return std::clamp(x, 0.0, 1.0); }

// Limits each of the n values to [-1, 1].
void ClampBuffer(double* data, int32_t n);

}  // namespace Quillfen

#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/DspHelpers.h"
#include "engine/core/Math.h"
#include "engine/core/VoicingRate.h"

namespace Quillfen {

// Band-limited oscillator of the classic shapes. The caller owns the timing: it reads GetSample and
// then advances `phase` by `increment` itself (fractional part by truncation), and rescales
// `increment` by old rate / new rate when the sample rate changes.
class PolyBLEP {
 public:
  // Waveform numbers; every other number plays silence.
  static constexpr int32_t kSine = 0;
  static constexpr int32_t kTriangle = 2;
  static constexpr int32_t kSquare = 3;
  static constexpr int32_t kRectangle = 4;
  static constexpr int32_t kSawtooth = 5;

  virtual ~PolyBLEP() = default;

  // The corrections' reach in cycles. Above the voicing rate they keep their length in time instead
  // of shrinking to one sample, so the shapes roll off in their top octave as at the voicing rate and
  // sound alike at every rate; up to it the reach is the increment.
  [[gnu::always_inline]] static double CorrectionIncrement(double increment, double sampleRate) {
    return sampleRate > kVoicingRate ? increment * (sampleRate / kVoicingRate) : increment;
  }

  [[gnu::always_inline]] double GetSample() const {
    const double t = phase;
    const double dt = CorrectionIncrement(increment, sampleRate);
    // From a reach of a quarter cycle on the corrections would overlap: every shape becomes a sine.
    if (sampleRate * dt >= sampleRate * 0.25) return amplitude * Sin(kTwoPi * t);
    switch (waveform) {
      case kSine:
        return amplitude * Sin(kTwoPi * t);
      case kTriangle: {
        double y = 4.0 * t;
        if (y >= 3.0) {
          y = y - 4.0;
        } else if (y > 1.0) {
          y = 2.0 - y;
        }
        y = y + 4.0 * dt * (Blamp(Frac(t + 0.25), dt) - Blamp(Frac(t + 0.75), dt));
        return amplitude * y;
      }
      case kSquare: {
        double y = t < 0.5 ? 1.0 : -1.0;
        y = y + Blep(t, dt) - Blep(Frac(t + 0.5), dt);
        return amplitude * y;
      }
      case kRectangle: {
        const double w = pulseWidth;
        double y = -2.0 * w;
        if (t < w) y += 2.0;
        y = y + Blep(t, dt) - Blep(Frac(t + 1.0 - w), dt);
        return amplitude * y;
      }
      case kSawtooth: {
        const double u = Frac(t + 0.5);
        const double y = 2.0 * u - 1.0 - Blep(u, dt);
        return amplitude * y;
      }
      default:
        return 0.0;
    }
  }

  int32_t waveform = kSine;
  double sampleRate = 44100.0;
  double increment = 440.0 / 44100.0;
  double amplitude = 1.0;
  double pulseWidth = 0.5;
  double phase = 0.0;
  double levelOffset = 0.0;  // added by the callers, never by GetSample

 private:
  static double Frac(double v) { return Fraction(v); }

  // Polynomial band-limited step: only the samples within one increment of the jump get a correction.
  static double Blep(double u, double dt) {
    if (u < dt) {
      const double v = u / dt - 1.0;
      return -(v * v);
    }
    if (u > 1.0 - dt) {
      const double v = (u - 1.0) / dt + 1.0;
      return v * v;
    }
    return 0.0;
  }

  // Its integral, which rounds the corners of the triangle.
  static double Blamp(double u, double dt) {
    if (u < dt) {
      const double v = u / dt - 1.0;
      return -(v * v * v) / 3.0;
    }
    if (u > 1.0 - dt) {
      const double v = (u - 1.0) / dt + 1.0;
      return v * v * v / 3.0;
    }
    return 0.0;
  }
};

}  // namespace Quillfen

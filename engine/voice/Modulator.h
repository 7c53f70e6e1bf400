#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/DspHelpers.h"
#include "engine/core/Math.h"

namespace Quillfen {

// Sine generator of the LFOs and of the FM oscillator. The rate is a fraction of `maxFrequency`;
// the output is scaled by depth and sign and then folded by the polarity rule.
class Modulator : public AudioProcessingUnit {
 public:
  enum Polarity : int32_t { kWhole = 0, kPositiveHalf = 1, kNegativeHalf = 2, kAbsolute = 3 };

  Modulator() = default;

  void SetSampleRate(double rate) override;
  // Writes the rate, then the frequency, then the increment.
  void SetRate(double x);
  // An LFO shape 0..4: the polarity rule of the same number; shape 4 is the whole sine inverted.
  void SetShape(int32_t shapeIndex);

  // True when Step gives 0 and changes nothing.
  bool Silent() const { return bypass || rate == 0.0 || depth == 0.0; }

  double Step() {
    if (Silent()) return 0.0;
    value = ValueAt(phase);
    phase = Fraction(phase + increment);
    return value;
  }

  // The value Step gives from phase `at`, with `at` moved on as Step moves the phase; the modulator
  // itself stays as it is. The voice's sample pass runs its LFOs ahead of the render pass this way.
  double StepFrom(double& at) const {
    if (Silent()) return 0.0;
    const double v = ValueAt(at);
    at = Fraction(at + increment);
    return v;
  }

  // Moves on as `count` Steps would, with only the last value computed: for a run whose values
  // nobody reads.
  void Skip(int32_t count) {
    if (count <= 0 || bypass || rate == 0.0 || depth == 0.0) return;
    for (int32_t s = 1; s < count; ++s) {
      phase = Fraction(phase + increment);
    }
    Step();
  }

  double value = 0.0;
  double depth = 0.5;
  double maxFrequency = 20.0;
  double rate = 0.05;
  double frequency = 1.0;
  double phase = 0.0;
  double increment = 1.0 / 44100.0;
  double scale = 1.0;
  int32_t polarity = kWhole;

 private:
  // The sine at phase `at`, scaled and folded by the polarity rule.
  double ValueAt(double at) const {
    double v = Sin(2.0 * std::numbers::pi * at) * (depth * scale);
    switch (polarity) {
      case kAbsolute:
        if (v < 0.0) v = -v;
        break;
      case kPositiveHalf:
        if (v < 0.0) v = 0.0;
        break;
      case kNegativeHalf:
        if (v > 0.0) v = 0.0;
        break;
      default:
        break;
    }
    return v;
  }
};

// The audio-rate sine of the voice's frequency modulation.
class FmModulator : public Modulator {
 public:
  FmModulator();
};

// The short name of LFO shape floor(4x + 0.5): "Sine" ... "Sine(Inv.)", "Unknown" outside.
const char* LfoShapeName(double x);

// The beat factor of a tempo-sync index: 1 to 9 give 1/16 ... 16; every other index gives 1.
double TempoDivisionFactor(int32_t index);

}  // namespace Quillfen

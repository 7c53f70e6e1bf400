#pragma once

#include <cstdint>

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

  double GetSample() const;

  int32_t waveform = kSine;
  double sampleRate = 44100.0;
  double increment = 440.0 / 44100.0;
  double amplitude = 1.0;
  double pulseWidth = 0.5;
  double phase = 0.0;
  double levelOffset = 0.0;  // added by the callers, never by GetSample
};

}  // namespace Quillfen

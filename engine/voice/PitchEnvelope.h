#pragma once

#include <cstdint>

namespace Quillfen {

// The pitch multiplier of a note as a function of the time since it started: a linear rise over a
// fixed attack, a power-curve fall back to 1 over the decay, and a linear downward drift over the
// same time. One object serves every voice; it keeps no state besides its settings.
class PitchEnvelope {
 public:
  static constexpr int32_t kDisplayPoints = 198;

  virtual ~PitchEnvelope() = default;

  double GetValue(double t) const;
  // The editor's curve over the attack plus two seconds; the rise is drawn scaled down by `scale`.
  void FillDisplay(double out[kDisplayPoints]) const;

  bool bypass = false;
  double attack = 0.007;
  double decay = 0.1;
  double amount = 0.0;
  double scale = 20.0;
  double power = 0.002;
  double powerScale = 20.0;
  double pitchDown = 0.0;
};

}  // namespace Quillfen

#include "engine/voice/PitchEnvelope.h"

#include <cmath>

namespace Quillfen {

double PitchEnvelope::GetValue(double t) const {
  if (bypass) return 1.0;
  const double depth = scale * amount;
  const double total = attack + decay;
  double m = 1.0;
  if (t < attack) {
    m = 1.0 + depth * t / attack;
  } else if (t < total) {
    m = 1.0 + depth * std::pow(1.0 - (t - attack) / decay, power * powerScale);
  }
  const double drift = t < total ? t / total * pitchDown : pitchDown;
  return m - drift;
}

void PitchEnvelope::FillDisplay(double out[kDisplayPoints]) const {
  for (int32_t i = 0; i < kDisplayPoints; ++i) {
    const double t = static_cast<double>(i) / kDisplayPoints * (attack + 2.0);
    const double v = GetValue(t) - 1.0;
    out[i] = v >= 0.0 ? v / scale : v;
  }
}

}  // namespace Quillfen

#include "engine/voice/PitchEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Math.h"

namespace Quillfen {

double PitchEnvelope::GetValue(double t) const {
  if (bypass) return 1.0;
  const double depth = scale * amount;
  const double total = attack + decay;
  double m = 1.0;
  if (t < attack) {
    m = 1.0 + depth * t / attack;
  } else if (t < total) {
    m = 1.0 + depth * Pow(1.0 - (t - attack) / decay, power * powerScale);
  }
  const double drift = t < total ? t / total * pitchDown : pitchDown;
  return m - drift;
}

void PitchEnvelope::PrepareTable(double rate) {
  // The longest rise and fall: the attack and a decay of two seconds, and the first constant value.
  constexpr double kLongestSeconds = 2.1;
  const double samples = std::isfinite(rate) && rate > 0.0 ? std::ceil(kLongestSeconds * rate) : 0.0;
  table.assign(static_cast<size_t>(std::min(samples, 4.0e6)), 0.0);
  filled = 0;
}

void PitchEnvelope::Sync(double rate) const {
  const Key now = CurrentKey(rate);
  // Compared by bits, so that a NaN setting or a change of zero's sign also starts afresh.
  if (std::memcmp(&now, &tableKey, sizeof now) == 0) return;
  tableKey = now;
  tableRate = rate;
  filled = 0;
}

void PitchEnvelope::FillDisplay(double out[kDisplayPoints]) const {
  for (int32_t i = 0; i < kDisplayPoints; ++i) {
    const double t = static_cast<double>(i) / kDisplayPoints * (attack + 2.0);
    const double v = GetValue(t) - 1.0;
    out[i] = v >= 0.0 ? v / scale : v;
  }
}

}  // namespace Quillfen

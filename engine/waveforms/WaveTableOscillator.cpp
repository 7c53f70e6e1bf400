#include "engine/waveforms/WaveTableOscillator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DspHelpers.h"

namespace Quillfen {

namespace {

// A phase outside [0, 1) (set from outside, or left by a negative or non-finite increment) would
// read outside the cycle: wrap it back, or restart the cycle when it is not a number at all.
double KeepInCycle(double phase) {
  if (phase >= 0.0 && phase < 1.0) return phase;
  phase -= std::floor(phase);
  return phase >= 0.0 && phase < 1.0 ? phase : 0.0;
}

}  // namespace

double WaveTableOscillator::Next() {
  phase = KeepInCycle(phase);
  double sample = 0.0;
  const int count = table ? std::min<int>(table->levelCount, WaveTable::kMaxLevels) : 0;
  if (count > 0) {
    int i = 0;
    while (i < count - 1 && !(table->levels[i].topFrequency > increment)) ++i;
    const WaveTableLevel& level = table->levels[i];
    const double* s = level.samples.data();
    const double x = level.length * phase;
    const int k = static_cast<int>(x);
    const double next = k + 1 == level.length ? s[0] : s[k + 1];
    sample = s[k] + (next - s[k]) * (x - k);
  }
  const double p = phase + increment;
  phase = KeepInCycle(Fraction(p));
  return sample;
}

}  // namespace Quillfen

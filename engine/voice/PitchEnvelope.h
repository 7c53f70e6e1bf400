#pragma once

#include <cstdint>
#include <vector>

namespace Quillfen {

// The pitch multiplier of a note as a function of the time since it started: a linear rise over a
// fixed attack, a power-curve fall back to 1 over the decay, and a linear downward drift over the
// same time. One object serves every voice; it keeps no state besides its settings.
class PitchEnvelope {
 public:
  static constexpr int32_t kDisplayPoints = 198;

  virtual ~PitchEnvelope() = default;

  double GetValue(double t) const;

  // Room for the values of the first samples of a note at this rate, the whole rise and fall at
  // their longest; stream preparation sizes it, so that the block never allocates.
  void PrepareTable(double rate);
  // Forgets the remembered values when a setting or the rate changed since the last call: once per
  // stretch of samples, since settings change only between blocks.
  void Sync(double rate) const;
  // GetValue(index / rate) for the rate of the last Sync, bit for bit: the values of a note's first
  // samples are remembered as the first note reaches them, so later notes need no power.
  double ValueAt(uint32_t index) const {
    if (index < filled) return table[index];
    if (index >= table.size()) return GetValue(static_cast<double>(index) / tableRate);
    while (filled <= index) {
      table[filled] = GetValue(static_cast<double>(filled) / tableRate);
      ++filled;
    }
    return table[index];
  }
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

 private:
  // The settings and rate the remembered values belong to.
  struct Key {
    double bypass;
    double attack, decay, amount, scale, power, powerScale, pitchDown, rate;
  };
  Key CurrentKey(double rate) const {
    return {bypass ? 1.0 : 0.0, attack, decay, amount, scale, power, powerScale, pitchDown, rate};
  }
  mutable std::vector<double> table;
  mutable uint32_t filled = 0;
  mutable double tableRate = 44100.0;
  mutable Key tableKey{};
};

}  // namespace Quillfen

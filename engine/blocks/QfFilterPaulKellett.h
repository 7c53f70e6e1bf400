#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/blocks/IQfFilter.h"
#include "engine/core/VoicingRate.h"

namespace Quillfen {

// Four one-pole stages in a row with resonance fed back from the first two; low-pass or high-pass.
class QfFilterPaulKellett : public IQfFilter {
 public:
  static constexpr int32_t kLowPass = 0;
  static constexpr int32_t kHighPass = 1;

  double Process(double input, double c, double r) override {
    SetParameters(c, r);
    return Filter(input);
  }
  void SetSampleRate(double rate) override {
    sampleRate = rate;
    feedbackCutoff = -1.0;
    SetParameters(cutoff, resonance);
  }
  void SetMode(int32_t m) override { mode = m; }
  void Reset() override;

  void SetParameters(double c, double r) {
    cutoff = c;
    resonance = r;
    // The feedback needs a division; it is redone only when the clamped cutoff or the resonance's
    // bits differ from the last ones, which gives the same feedback as dividing every sample.
    const double clamped = ClampCutoff(c);
    const uint64_t rBits = std::bit_cast<uint64_t>(r);
    if (clamped == feedbackCutoff && rBits == feedbackResonanceBits) return;
    feedbackCutoff = clamped;
    feedbackResonanceBits = rBits;
    // At another rate than the voicing one the stages take the coefficient that keeps the tone.
    const double a = sampleRate == kVoicingRate ? clamped : RateCoefficient(clamped);
    rateCoefficient = a;
    feedback = r / (1.0 - a) + r;
  }

  double Filter(double x) {
    // Silence leaves the stages alone, so a ringing filter resumes where it stopped.
    if (x == 0.0) return 0.0;
    const double a = Coefficient();
    double* s = stage;
    s[0] = s[0] + a * ((x - s[0]) + feedback * (s[0] - s[1]));
    s[1] = s[1] + a * (s[0] - s[1]);
    s[2] = s[2] + a * (s[1] - s[2]);
    s[3] = s[3] + a * (s[2] - s[3]);
    if (mode == kLowPass) return s[3];
    if (mode == kHighPass) return x - s[3];
    return 0.0;
  }

  // The stages' one-pole coefficient in force.
  double Coefficient() const { return sampleRate == kVoicingRate ? ClampCutoff(cutoff) : rateCoefficient; }
  // True when both filters compute alike (a coefficient, feedback and low- or high-pass mode of the
  // same bits), so that their stages may run side by side.
  bool SameSettings(const QfFilterPaulKellett& other) const {
    return mode == other.mode && (mode == kLowPass || mode == kHighPass) &&
           std::bit_cast<uint64_t>(Coefficient()) == std::bit_cast<uint64_t>(other.Coefficient()) &&
           std::bit_cast<uint64_t>(feedback) == std::bit_cast<uint64_t>(other.feedback);
  }

  int32_t mode = kLowPass;
  double cutoff = 0.99;
  double resonance = 0.0;
  double feedback = 0.0;
  double sampleRate = kVoicingRate;
  double stage[4] = {0.0, 0.0, 0.0, 0.0};

 private:
  // Keeps the one-pole coefficient inside the stable range and the feedback finite.
  static double ClampCutoff(double c) { return std::clamp(c, 0.01, 0.99); }

  // Limited to the coefficients that keep the stages stable and their feedback finite.
  double RateCoefficient(double clamped) const {
    return std::clamp(OnePoleCoefficientAtRate(clamped, sampleRate), 0.001, 0.99);
  }
  // What the feedback was last computed from; a NaN cutoff never matches, so it is always redone.
  double feedbackCutoff = -1.0;
  // The stages' coefficient at a rate other than the voicing one.
  double rateCoefficient = 0.99;
  uint64_t feedbackResonanceBits = 0;
};

}  // namespace Quillfen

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
    // At another rate than the voicing one the stages take the response that keeps the tone, and the
    // feedback follows their pole as it follows the coefficient at the voicing rate.
    double a = clamped;
    if (sampleRate != kVoicingRate) {
      rateStage = OnePoleStageAtRate(clamped, sampleRate);
      a = 1.0 - rateStage.q;
    }
    feedback = r / (1.0 - a) + r;
  }

  double Filter(double x) {
    // Silence leaves the stages alone, so a ringing filter resumes where it stopped.
    if (x == 0.0) return 0.0;
    double* s = stage;
    if (sampleRate == kVoicingRate) {
      const double a = Coefficient();
      s[0] = s[0] + a * ((x - s[0]) + feedback * (s[0] - s[1]));
      s[1] = s[1] + a * (s[0] - s[1]);
      s[2] = s[2] + a * (s[1] - s[2]);
      s[3] = s[3] + a * (s[2] - s[3]);
    } else {
      double in = x + feedback * (s[0] - s[1]);
      for (int i = 0; i < 4; ++i) {
        const double y = rateStage.b0 * in + rateStage.b1 * stageInput[i] + rateStage.q * s[i];
        stageInput[i] = in;
        s[i] = y;
        in = y;
      }
    }
    if (mode == kLowPass) return s[3];
    if (mode == kHighPass) return x - s[3];
    return 0.0;
  }

  // The stages' one-pole coefficient in force at the voicing rate.
  double Coefficient() const { return ClampCutoff(cutoff); }
  // True when both filters compute alike (one-pole stages at the voicing rate, a coefficient, feedback
  // and low- or high-pass mode of the same bits), so that their stages may run side by side.
  bool SameSettings(const QfFilterPaulKellett& other) const {
    return sampleRate == kVoicingRate && other.sampleRate == kVoicingRate && mode == other.mode &&
           (mode == kLowPass || mode == kHighPass) &&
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

  // What the feedback was last computed from; a NaN cutoff never matches, so it is always redone.
  double feedbackCutoff = -1.0;
  // The stages' response at a rate other than the voicing one, and each stage's last input there.
  FirstOrderStage rateStage{0.99, 0.0, 0.01};
  double stageInput[4] = {0.0, 0.0, 0.0, 0.0};
  uint64_t feedbackResonanceBits = 0;
};

}  // namespace Quillfen

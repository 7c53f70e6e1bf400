#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/blocks/IQfFilter.h"
#include "engine/core/VoicingRate.h"

namespace Quillfen {

// Four one-pole stages in a row with resonance fed back from the first two; low-pass or high-pass.
//
// At the voicing rate the low-pass is a^4 / ((1 - p w)^2 (1 - (2p + k) w + (p^2 + k) w^2)) in w = 1/z,
// with p = 1 - a and k = r (1 + p) a: two plain poles and a resonant pair. At any other rate the filter
// is that response carried over: each pole keeps its decay and frequency in seconds and hertz, and a
// numerator of six taps, fitted to the voicing-rate response up to 16 kHz, restores the top end that
// the voicing rate's band limit shapes. The high-pass is the input less the low-pass, so it follows
// only because the low-pass is matched in phase as well as in level.
class QfFilterPaulKellett : public IQfFilter {
 public:
  static constexpr int32_t kLowPass = 0;
  static constexpr int32_t kHighPass = 1;
  static constexpr int kNumeratorTaps = 6;

  // What the fit of the numerator needs at one rate: made once per rate and shared by every filter.
  struct RateFit;

  [[gnu::always_inline]] double Process(double input, double c, double r) override {
    // A setting that moves from sample to sample is taken up at a rate above the voicing one as
    // often per second as there, since working out the response at another rate costs more.
    if (rateFit != nullptr && samplesWaited < SamplesPerUpdate() - 1) {
      ++samplesWaited;
      return Filter(input);
    }
    SetParameters(c, r);
    return Filter(input);
  }
  void SetSampleRate(double rate) override;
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
    samplesWaited = 0;
    feedbackCutoff = clamped;
    feedbackResonanceBits = rBits;
    feedback = FeedbackFor(clamped, r);
    if (rateFit != nullptr) CarryOver(clamped, r);
  }

  double Filter(double x) {
    // Silence leaves the stages alone, so a ringing filter resumes where it stopped.
    if (x == 0.0) return 0.0;
    double* s = stage;
    double out;
    if (rateFit == nullptr) {
      const double a = Coefficient();
      s[0] = s[0] + a * ((x - s[0]) + feedback * (s[0] - s[1]));
      s[1] = s[1] + a * (s[0] - s[1]);
      s[2] = s[2] + a * (s[1] - s[2]);
      s[3] = s[3] + a * (s[2] - s[3]);
      out = s[3];
    } else {
      // The numerator on the last inputs, the two plain poles, then the resonant pair as two complex
      // one-pole stages. Each stage passes DC at unity and shrinks its memory towards its input, so a
      // sudden change of the settings gives no larger jump than at the voicing rate (a direct form of
      // the pair would keep a slope in its memories and wind it up over the poles' long decay).
      double u = numerator[0] * x;
      for (int i = kNumeratorTaps - 1; i > 0; --i) {
        u += numerator[i] * input[i - 1];
        input[i - 1] = i > 1 ? input[i - 2] : x;
      }
      s[0] = s[0] + poleGain * (u - s[0]);
      s[1] = s[1] + poleGain * (s[0] - s[1]);
      // m = zA m + (1 - zA) s[1], then n = zB n + (1 - zB) m, in real and imaginary parts.
      const double mRe = pairA[0] * s[2] - pairA[1] * pairMemory[0] + (1.0 - pairA[0]) * s[1];
      const double mIm = pairA[0] * pairMemory[0] + pairA[1] * s[2] - pairA[1] * s[1];
      const double nRe = pairB[0] * s[3] - pairB[1] * pairMemory[1] + (1.0 - pairB[0]) * mRe + pairB[1] * mIm;
      const double nIm = pairB[0] * pairMemory[1] + pairB[1] * s[3] + (1.0 - pairB[0]) * mIm - pairB[1] * mRe;
      s[2] = mRe;
      pairMemory[0] = mIm;
      s[3] = nRe;
      pairMemory[1] = nIm;
      out = nRe;
    }
    if (mode == kLowPass) return out;
    if (mode == kHighPass) return x - out;
    return 0.0;
  }

  // The resonance feedback for a clamped cutoff.
  static double FeedbackFor(double clamped, double r) { return r / (1.0 - clamped) + r; }
  // Keeps the one-pole coefficient inside the stable range and the feedback finite.
  static double ClampCutoff(double c) { return std::clamp(c, 0.01, 0.99); }

  // What a voicing-rate run of the stages keeps in registers: the four stages and the feedback in
  // force. A renderer that steps the stages itself loads this and stores it back with the cutoff and
  // resonance it last took up through SetParameters (or whose feedback it took from a memo, after
  // which SetParameters brings the filter's own record of them up to date); the feedback stays the
  // filter's own.
  struct Memories {
    double stage[4];
    double feedback;
  };
  Memories Load() const { return {{stage[0], stage[1], stage[2], stage[3]}, feedback}; }
  void Store(const Memories& m, double c, double r) {
    std::copy(m.stage, m.stage + 4, stage);
    cutoff = c;
    resonance = r;
  }

  // The stages' one-pole coefficient in force at the voicing rate.
  double Coefficient() const { return ClampCutoff(cutoff); }
  // True when both filters compute alike (one-pole stages at the voicing rate, a coefficient, feedback
  // and low- or high-pass mode of the same bits), so that their stages may run side by side.
  bool SameSettings(const QfFilterPaulKellett& other) const {
    return rateFit == nullptr && other.rateFit == nullptr && mode == other.mode &&
           (mode == kLowPass || mode == kHighPass) &&
           std::bit_cast<uint64_t>(Coefficient()) == std::bit_cast<uint64_t>(other.Coefficient()) &&
           std::bit_cast<uint64_t>(feedback) == std::bit_cast<uint64_t>(other.feedback);
  }

  int32_t mode = kLowPass;
  double cutoff = 0.99;
  double resonance = 0.0;
  double feedback = 0.0;
  double sampleRate = kVoicingRate;
  // The four stages at the voicing rate; at another rate the two plain poles' memories and the real
  // parts of the resonant pair's.
  double stage[4] = {0.0, 0.0, 0.0, 0.0};

 private:
  // Works out the response at another rate for a clamped cutoff and a resonance.
  void CarryOver(double clamped, double r);
  // At another rate the response is worked out anew at most once in this many samples of Process.
  int SamplesPerUpdate() const;

  // What the feedback was last computed from; a NaN cutoff never matches, so it is always redone.
  double feedbackCutoff = -1.0;
  uint64_t feedbackResonanceBits = 0;
  int samplesWaited = 0;
  // At another rate than the voicing one: the fit's tables, the numerator, the plain poles' input
  // weight (one less the pole), the resonant pair's poles and the last inputs, newest first.
  const RateFit* rateFit = nullptr;
  double numerator[kNumeratorTaps] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  double poleGain = 1.0;
  double pairA[2] = {0.0, 0.0};  // the pair's two poles, real and imaginary part
  double pairB[2] = {0.0, 0.0};
  double pairMemory[2] = {0.0, 0.0};  // the imaginary parts of the pair's memories
  double input[kNumeratorTaps - 1] = {0.0, 0.0, 0.0, 0.0, 0.0};
};

}  // namespace Quillfen

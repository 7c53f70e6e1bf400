#pragma once

#include <cstdint>

#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/DspHelpers.h"
#include "engine/core/SampleBuffers.h"

namespace Quillfen {

struct AllPassStage {
  double coefficient = 0.0;
  double memory = 0.0;
};

// Six first-order all-pass stages per channel, swept together by a sine LFO, with feedback from the
// last stage; the phased signal is added to the dry input.
class Phaser : public AudioProcessingUnit {
 public:
  static constexpr int32_t kStageCount = 6;

  // Keeps the LFO at the same rate in Hz: the increment is recomputed from the last rate value.
  void SetSampleRate(double rate) override;

  void SetDepth(double x);
  void SetFeedback(double x);
  void SetRate(double x);
  void ProcessSample(double out[2], const double in[2]);
  void Process(StereoBuffer& io, int32_t n);
  // True when a block of +0 gives +0 and moves nothing but the LFO (SkipSilence).
  bool RestsOnSilence() const;
  // Before the first sound: every glide and crossfade ends at its target.
  void EndGlides();
  // What a block of n samples of +0 does at rest: the LFO moves on, and the stages take the
  // coefficient of the block's last sample.
  void SkipSilence(int32_t n);
  // Silences the all-pass memories and the feedback.
  void Reset();

  AllPassStage stages[2][kStageCount];
  // The sweep's corners in Hz and as fractions of the Nyquist frequency.
  static constexpr double kSweepMinHz = 440.0;
  static constexpr double kSweepMaxHz = 1600.0;
  double sweepMin = SweepFraction(kSweepMinHz, 44100.0);
  double sweepMax = SweepFraction(kSweepMaxHz, 44100.0);
  double feedback = 0.5;
  double phase = 0.0;
  double rate = 0.1;
  double lfoIncrement = LfoIncrement(0.1, 44100.0);
  double depthTarget = 0.0;
  OnePoleSmoother depthSmoother = OnePoleSmoother::WithPole(kSmoothingPole);
  double maxFeedback = 0.999;
  double lastLeft = 0.0;
  double lastRight = 0.0;

 private:
  // The LFO runs at 20 x Hz.
  static double LfoIncrement(double x, double sampleRate) { return x / sampleRate * kTwoPi * 20.0; }
  static constexpr double SweepFraction(double hz, double sampleRate) { return hz / (sampleRate * 0.5); }
  void AdvancePhase() {
    phase += lfoIncrement;
    if (phase >= kTwoPi) phase -= kTwoPi;
  }
  // One LFO step: the stages take the coefficient of the phase it starts from.
  void Sweep();
};

}  // namespace Quillfen

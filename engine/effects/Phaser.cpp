#include "engine/effects/Phaser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace Quillfen {

namespace {

// Runs x through one channel's stages and returns the last stage's output.
double RunStages(AllPassStage* stage, double x) {
  for (int32_t s = 0; s < Phaser::kStageCount; ++s) {
    const double k = stage[s].coefficient;
    const double y = stage[s].memory - k * x;
    stage[s].memory = FlushDenormal(k * y + x);
    x = y;
  }
  return FlushDenormal(x);
}

}  // namespace

void Phaser::SetSampleRate(double r) {
  if (!(std::isfinite(r) && r > 0.0)) return;
  sampleRate = r;
  lfoIncrement = LfoIncrement(rate, sampleRate);
  // The sweep keeps its corners in Hz, so the phaser sounds the same at every rate.
  sweepMin = SweepFraction(kSweepMinHz, sampleRate);
  sweepMax = SweepFraction(kSweepMaxHz, sampleRate);
}

void Phaser::SetDepth(double x) {
  // NaN would stick in the smoother for good.
  if (std::isfinite(x)) depthTarget = LimitSetting(x);
}

void Phaser::SetFeedback(double x) {
  if (std::isfinite(x)) feedback = LimitSetting(x) * maxFeedback;
}

void Phaser::SetRate(double x) {
  if (!std::isfinite(x)) return;
  rate = LimitSetting(x);
  lfoIncrement = LfoIncrement(rate, sampleRate);
}

void Phaser::Sweep() {
  const double s = Sin(phase);
  AdvancePhase();
  const double d = sweepMin + (s + 1.0) * 0.5 * (sweepMax - sweepMin);
  const double coefficient = (1.0 - d) / (1.0 + d);
  for (auto& channel : stages)
    for (AllPassStage& stage : channel) stage.coefficient = coefficient;
}

void Phaser::ProcessSample(double out[2], const double in[2]) {
  Sweep();
  lastLeft = RunStages(stages[0], in[0] + feedback * lastLeft);
  lastRight = RunStages(stages[1], in[1] + feedback * lastRight);

  const double dp = depthSmoother.Step(depthTarget);
  const double g = mix * dp;
  out[0] = in[0] + g * lastLeft;
  out[1] = in[1] + g * lastRight;
  StepMix();
}

void Phaser::Process(StereoBuffer& io, int32_t n) {
  if (FullyBypassed() || depthTarget == 0.0) return;
  n = std::min(n, io.size);
  for (int32_t i = 0; i < n; ++i) {
    const double in[2] = {io.left[i], io.right[i]};
    double out[2];
    ProcessSample(out, in);
    io.left[i] = out[0];
    io.right[i] = out[1];
  }
  if (io.SilenceIfNotFinite(n)) Reset();
}

bool Phaser::RestsOnSilence() const {
  if (FullyBypassed() || depthTarget == 0.0) return true;
  if (!depthSmoother.Settled(depthTarget) || !(mix == 0.0 || mix == 1.0)) return false;
  if (std::bit_cast<uint64_t>(lastLeft) != 0 || std::bit_cast<uint64_t>(lastRight) != 0) return false;
  if (!(feedback >= 0.0)) return false;
  // All-pass stages holding +0 and fed +0 keep +0 and pass +0 on, whatever their coefficient.
  for (const auto& channel : stages)
    for (const AllPassStage& stage : channel)
      if (std::bit_cast<uint64_t>(stage.memory) != 0) return false;
  return true;
}

void Phaser::SkipSilence(int32_t n) {
  if (FullyBypassed() || depthTarget == 0.0 || n <= 0) return;
  // Only the last step's coefficient is left in the stages.
  for (int32_t i = 0; i + 1 < n; ++i) AdvancePhase();
  Sweep();
}

void Phaser::Reset() {
  for (auto& channel : stages)
    for (AllPassStage& stage : channel) stage.memory = 0.0;
  lastLeft = lastRight = 0.0;
}

void Phaser::EndGlides() {
  depthSmoother.Arrive(depthTarget);
  EndFade();
}

}  // namespace Quillfen

#include "engine/effects/EnvFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DspHelpers.h"

namespace Quillfen {

namespace {

double Coefficient(double rate, double seconds) { return std::exp(-1.0 / (rate * seconds)); }

// std::min keeps its first argument when the other is NaN, so a NaN sample counts as full scale.
double FollowOne(double level, double value, double attackCoef, double releaseCoef) {
  const double in = std::min(1.0, std::fabs(value));
  const double k = in > level ? attackCoef : releaseCoef;
  return FlushDenormal((1.0 - k) * in + k * level);
}

}  // namespace

EnvFollower::EnvFollower()
    : attackCoef(Coefficient(sampleRate, attackTime)), releaseCoef(Coefficient(sampleRate, releaseTime)) {}

void EnvFollower::SetSampleRate(double rate) {
  // A negative or missing rate would give coefficients above 1 and levels that grow without end.
  if (!(std::isfinite(rate) && rate > 0.0)) return;
  sampleRate = rate;
  attackCoef = Coefficient(sampleRate, attackTime);
  releaseCoef = Coefficient(sampleRate, releaseTime);
}

void EnvFollower::Follow(double left, double right) {
  constexpr auto kRelaxed = std::memory_order_relaxed;
  levelLeft.store(FollowOne(levelLeft.load(kRelaxed), left, attackCoef, releaseCoef), kRelaxed);
  levelRight.store(FollowOne(levelRight.load(kRelaxed), right, attackCoef, releaseCoef), kRelaxed);
}

void EnvFollower::FollowBlock(const double* left, const double* right, int n) {
  constexpr auto kRelaxed = std::memory_order_relaxed;
  double levelL = levelLeft.load(kRelaxed);
  double levelR = levelRight.load(kRelaxed);
  for (int i = 0; i < n; ++i) {
    levelL = FollowOne(levelL, left[i], attackCoef, releaseCoef);
    levelR = FollowOne(levelR, right[i], attackCoef, releaseCoef);
  }
  levelLeft.store(levelL, kRelaxed);
  levelRight.store(levelR, kRelaxed);
}

void EnvFollower::Decay(int32_t steps) {
  constexpr auto kRelaxed = std::memory_order_relaxed;
  double left = levelLeft.load(kRelaxed);
  double right = levelRight.load(kRelaxed);
  for (int32_t i = 0; i < steps; ++i) {
    left = FlushDenormal(left * releaseCoef);
    right = FlushDenormal(right * releaseCoef);
  }
  levelLeft.store(left, kRelaxed);
  levelRight.store(right, kRelaxed);
}

}  // namespace Quillfen

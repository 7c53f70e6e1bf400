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
  levelLeft = FollowOne(levelLeft, left, attackCoef, releaseCoef);
  levelRight = FollowOne(levelRight, right, attackCoef, releaseCoef);
}

void EnvFollower::Decay(int32_t steps) {
  for (int32_t i = 0; i < steps; ++i) {
    levelLeft = FlushDenormal(levelLeft * releaseCoef);
    levelRight = FlushDenormal(levelRight * releaseCoef);
  }
}

}  // namespace Quillfen

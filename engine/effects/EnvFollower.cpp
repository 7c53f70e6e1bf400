#include "engine/effects/EnvFollower.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/DspHelpers.h"
#include "engine/core/Math.h"

namespace Quillfen {

namespace {

// The samples a block follows at a time, each stretch with or without the flush (a power of two).
constexpr int kUnflushedStretch = 64;
static_assert((kUnflushedStretch & (kUnflushedStretch - 1)) == 0);

double Coefficient(double rate, double seconds) { return Exp(-1.0 / (rate * seconds)); }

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
  const double a = attackCoef;
  const double r = releaseCoef;
  double levelL = levelLeft.load(kRelaxed);
  double levelR = levelRight.load(kRelaxed);
  // With both coefficients in (0, 1] and inputs of at least 0, a step keeps at least the smaller
  // coefficient times the level (rounded down by no more than one part in 2^53), so a stretch that
  // starts with both levels at or above floor cannot reach the flush threshold: its steps may skip
  // the flush. The factor 4 covers the roundings. Coefficients outside that range, no number, or a
  // fall over a stretch too steep to be a normal number leave floor infinite.
  double floor = std::numeric_limits<double>::infinity();
  if (a > 0.0 && a <= 1.0 && r > 0.0 && r <= 1.0) {
    double fall = std::min(a, r);
    for (int k = 1; k < kUnflushedStretch; k *= 2) fall *= fall;
    if (fall >= std::numeric_limits<double>::min()) floor = 4.0 * kFlushThreshold / fall;
  }
  // The products of the inputs are the same whichever coefficient a step takes.
  const double attackShare = 1.0 - a;
  const double releaseShare = 1.0 - r;
  for (int start = 0; start < n; start += kUnflushedStretch) {
    const int end = std::min(n, start + kUnflushedStretch);
    if (levelL >= floor && levelR >= floor) {
      // The input's share for either coefficient is known before the level is: the chain from one
      // sample's level to the next is one product and one sum, with no subtraction and no flush.
      // Each outcome is FollowOne's expression, so the bits are the same.
      for (int i = start; i < end; ++i) {
        const double inL = std::min(1.0, std::fabs(left[i]));
        const double inR = std::min(1.0, std::fabs(right[i]));
        const double attackL = attackShare * inL + a * levelL;
        const double releaseL = releaseShare * inL + r * levelL;
        const double attackR = attackShare * inR + a * levelR;
        const double releaseR = releaseShare * inR + r * levelR;
        levelL = inL > levelL ? attackL : releaseL;
        levelR = inR > levelR ? attackR : releaseR;
      }
    } else {
      for (int i = start; i < end; ++i) {
        levelL = FollowOne(levelL, left[i], a, r);
        levelR = FollowOne(levelR, right[i], a, r);
      }
    }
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

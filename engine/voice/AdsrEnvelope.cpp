/*
 * Computes the coefficients of an exponential attack-decay-sustain-release envelope and draws the
 * same curve into a fixed-size display array. Segment times are kept as step counts, each the set
 * value times timeScale times sampleRate. Each setter that changes a count, the shape or the rate
 * recomputes the matching multiplier and offset through SegmentCoef. Every segment runs v = v *
 * coef + base, heading toward a target lying targetRatio beyond the segment's end. Non-finite
 * inputs leave the state unchanged.
 */
#include "engine/voice/AdsrEnvelope.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Math.h"

namespace Quillfen {

namespace {

// Per-step multiplier of a segment of `length` steps that aims `ratio` beyond its end.
double SegmentCoef(double length, double ratio) {
  // A zero, negative or NaN length gives 0, so the segment lands on its base value in a single
  // step.
  if (!(length > 0.0)) return 0.0;
  // Shrinks the distance to the aimed target from 1 + ratio down to ratio in exactly length steps.
  return Exp(-Log((1.0 + ratio) / ratio) / length);
}

// A run of points of the display curve, truncated and kept inside the curve whatever the times are.
int32_t DisplayRun(double points, int32_t room) {
  if (!(points > 0.0)) return 0;
  return points >= room ? room : static_cast<int32_t>(points);
}

}  // namespace

AdsrEnvelope::AdsrEnvelope(std::string envelopeName) : name(std::move(envelopeName)) { SetShape(0.3); }

void AdsrEnvelope::UpdateAttack() {
  attackCoef = SegmentCoef(attackRate, targetRatioA);
  attackBase = (1.0 + targetRatioA) * (1.0 - attackCoef);
}

void AdsrEnvelope::UpdateDecay() {
  decayCoef = SegmentCoef(decayRate, targetRatioDR);
  decayBase = (sustainLevel - targetRatioDR) * (1.0 - decayCoef);
}

void AdsrEnvelope::UpdateRelease() {
  releaseCoef = SegmentCoef(releaseRate, targetRatioDR);
  // Release aims at -targetRatioDR, so starting from 1 it reaches zero after releaseRate steps.
  releaseBase = (releaseCoef - 1.0) * targetRatioDR;
}

// A value that is not a number is refused so that the lengths and the display stay defined.
void AdsrEnvelope::SetAttack(double x) {
  if (!std::isfinite(x)) return;
  attackRate = x * timeScale * sampleRate;
  UpdateAttack();
}

void AdsrEnvelope::SetDecay(double x) {
  if (!std::isfinite(x)) return;
  decayRate = x * timeScale * sampleRate;
  UpdateDecay();
}

void AdsrEnvelope::SetRelease(double x) {
  if (!std::isfinite(x)) return;
  releaseRate = x * timeScale * sampleRate;
  UpdateRelease();
}

void AdsrEnvelope::SetSustain(double x) {
  if (!std::isfinite(x)) return;
  sustainLevel = x;
  decayBase = (sustainLevel - targetRatioDR) * (1.0 - decayCoef);
}

void AdsrEnvelope::SetTimeScale(double x) {
  if (!std::isfinite(x)) return;
  const double oldUnit = timeScale * sampleRate;
  const double a = attackRate / oldUnit;
  const double d = decayRate / oldUnit;
  const double r = releaseRate / oldUnit;
  // x = 0.2 gives a timeScale of 1.0. Inputs under 0.001 are raised to it, so the unit never
  // reaches zero.
  timeScale = std::max(0.001, x) * 5.0;
  SetAttack(a);
  SetDecay(d);
  SetRelease(r);
}

void AdsrEnvelope::SetShape(double x) {
  if (!std::isfinite(x)) return;
  shape = x;
  const double cube = x * x * x;
  // Shape 0.3 gives targetRatioA of about 0.54 and targetRatioDR of about 0.108. The floor keeps
  // both positive for SegmentCoef's logarithm.
  targetRatioA = std::max(1e-9, 20.0 * cube + 1.9800523e-6);
  targetRatioDR = std::max(1e-9, 4.0 * cube + 1.9800523e-6);
  UpdateAttack();
  UpdateDecay();
  UpdateRelease();
}

void AdsrEnvelope::SetSampleRate(double rate) {
  if (!(rate > 0.0) || !std::isfinite(rate) || rate == sampleRate) return;
  const double factor = rate / sampleRate;
  sampleRate = rate;
  // Counts scale with the rate, so times in seconds are kept. Going from 44100 to 88200 doubles
  // each count.
  attackRate *= factor;
  decayRate *= factor;
  releaseRate *= factor;
  UpdateAttack();
  UpdateDecay();
  UpdateRelease();
}

void AdsrEnvelope::FillDisplay(double out[kDisplayPoints], double scale) const {
  constexpr int32_t n = kDisplayPoints;
  std::fill(out, out + n, 0.0);
  const double unit = timeScale * sampleRate;
  const double a = attackRate / unit;
  const double d = decayRate / unit;
  const double r = releaseRate / unit;

  // A normalized time of 0.3 takes a tenth of the points.
  const double attackPoints = a / 3.0 * n;
  const double releasePoints = r / 3.0 * n;
  const int32_t nA = DisplayRun(attackPoints, n);
  const int32_t nR = DisplayRun(releasePoints, n - nA);
  const int32_t end = n - nR;
  const double decayPoints = 90.132 / (n - nR - nA) * d * n;

  const double cA = SegmentCoef(attackPoints, targetRatioA);
  const double bA = (1.0 + targetRatioA) * (1.0 - cA);
  const double cD = SegmentCoef(decayPoints, targetRatioDR);
  const double bD = (sustainLevel - targetRatioDR) * (1.0 - cD);
  const double cR = SegmentCoef(releasePoints, targetRatioDR);
  const double bR = (cR - 1.0) * targetRatioDR;

  double v = 0.0;
  for (int32_t i = 0; i < nA; ++i) {
    v = std::min(1.0, v * cA + bA);
    out[i] = v * scale;
  }
  // Decay always starts from full level, and release continues from wherever decay stopped.
  v = 1.0;
  for (int32_t i = nA; i < end; ++i) {
    v = std::max(sustainLevel, v * cD + bD);
    out[i] = v * scale;
  }
  for (int32_t i = end; i < n; ++i) {
    v = std::max(0.0, v * cR + bR);
    out[i] = v * scale;
  }
  out[0] = 0.0;
  out[n - 1] = 0.0;
}

}  // namespace Quillfen

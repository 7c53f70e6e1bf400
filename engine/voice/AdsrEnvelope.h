#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "engine/core/DspHelpers.h"

namespace Quillfen {

// Attack/decay/sustain/release generator with exponential segments. Each segment aims past its end
// (the attack above 1, decay and release below their targets) so it arrives in finite time and is
// clamped there; the aim distance is the curvature, set by one shape value.
//
// Times and levels are normalised 0..1. A time becomes a segment length in samples of
// time x timeScale x sampleRate at the moment it is set.
class AdsrEnvelope {
 public:
  static constexpr int32_t kDisplayPoints = 116;

  enum Stage : int32_t { kIdle = 0, kAttack = 1, kDecay = 2, kSustain = 3, kRelease = 4 };

  explicit AdsrEnvelope(std::string envelopeName);
  AdsrEnvelope(const AdsrEnvelope&) = delete;
  AdsrEnvelope& operator=(const AdsrEnvelope&) = delete;

  void SetAttack(double x);
  void SetDecay(double x);
  void SetRelease(double x);
  void SetSustain(double x);
  void SetTimeScale(double x);
  void SetShape(double x);
  // Keeps the segment durations in seconds: the lengths in samples follow the new rate.
  void SetSampleRate(double rate);

  double Step() {
    switch (stage) {
      case kAttack:
        output = attackCoef * output + attackBase;
        if (output >= 1.0) {
          output = 1.0;
          stage = kDecay;
        }
        break;
      case kDecay:
        output = decayCoef * output + decayBase;
        if (output <= sustainLevel) {
          output = sustainLevel;
          sustainSmoother.state = sustainLevel;
          stage = kSustain;
        }
        break;
      case kSustain:
        // Follows a sustain change during a held note without a step.
        output = sustainSmoother.Step(sustainLevel);
        break;
      case kRelease:
        output = releaseCoef * output + releaseBase;
        if (output <= 0.0) {
          output = 0.0;
          stage = kIdle;
        }
        break;
      default:
        break;
    }
    return output;
  }

  // `count` Steps, each after writing scale x the output it starts from into levels: the values and
  // the state are those of Step in a loop, with the stage looked up once per segment, not per sample.
  void Run(double scale, double* levels, int32_t count) {
    int32_t s = 0;
    while (s < count) {
      double o = output;
      switch (stage) {
        case kAttack: {
          const double coef = attackCoef, base = attackBase;
          for (; s < count && stage == kAttack; ++s) {
            levels[s] = scale * o;
            o = coef * o + base;
            if (o >= 1.0) {
              o = 1.0;
              stage = kDecay;
            }
          }
          break;
        }
        case kDecay: {
          const double coef = decayCoef, base = decayBase, level = sustainLevel;
          for (; s < count && stage == kDecay; ++s) {
            levels[s] = scale * o;
            o = coef * o + base;
            if (o <= level) {
              o = level;
              sustainSmoother.state = level;
              stage = kSustain;
            }
          }
          break;
        }
        case kSustain: {
          OnePoleSmoother smoother = sustainSmoother;
          const double level = sustainLevel;
          for (; s < count; ++s) {
            levels[s] = scale * o;
            o = smoother.Step(level);
          }
          sustainSmoother = smoother;
          break;
        }
        case kRelease: {
          const double coef = releaseCoef, base = releaseBase;
          for (; s < count && stage == kRelease; ++s) {
            levels[s] = scale * o;
            o = coef * o + base;
            if (o <= 0.0) {
              o = 0.0;
              stage = kIdle;
            }
          }
          break;
        }
        default: {
          const double level = scale * o;
          for (; s < count; ++s) levels[s] = level;
          break;
        }
      }
      output = o;
    }
  }

  // True when every further Step leaves the output as it is: idle, or holding a sustain that its
  // smoother has reached.
  bool Holds() const {
    if (stage == kIdle) return true;
    return stage == kSustain && sustainSmoother.Settled(sustainLevel) &&
           std::bit_cast<uint64_t>(output) == std::bit_cast<uint64_t>(sustainSmoother.state);
  }

  // The editor's curve: attack, decay and release over three equal thirds of normalised time.
  void FillDisplay(double out[kDisplayPoints], double scale) const;

  double AttackRate() const { return attackRate; }
  double DecayRate() const { return decayRate; }
  double ReleaseRate() const { return releaseRate; }
  double AttackCoef() const { return attackCoef; }
  double DecayCoef() const { return decayCoef; }
  double ReleaseCoef() const { return releaseCoef; }
  double SustainLevel() const { return sustainLevel; }
  double TargetRatioA() const { return targetRatioA; }
  double TargetRatioDR() const { return targetRatioDR; }
  double SampleRate() const { return sampleRate; }
  double TimeScale() const { return timeScale; }
  double Shape() const { return shape; }
  const std::string& Name() const { return name; }

  // The voice starts the envelope (attack from 0) and releases it by writing these directly.
  int32_t stage = kIdle;
  double output = 0.0;

 private:
  void UpdateAttack();
  void UpdateDecay();
  void UpdateRelease();

  double attackRate = 0.0;
  double decayRate = 0.0;
  double releaseRate = 0.0;
  double attackCoef = 0.0;
  double decayCoef = 0.0;
  double releaseCoef = 0.0;
  double sustainLevel = 1.0;
  double targetRatioA = 0.0;
  double targetRatioDR = 0.0;
  double attackBase = 0.0;
  double decayBase = 0.0;
  double releaseBase = 0.0;
  double sampleRate = 44100.0;
  double timeScale = 0.2;
  double shape = 0.3;
  std::string name;
  // Like every engine smoother its target weight is 1 - 0.99 in float64, not 0.01.
  OnePoleSmoother sustainSmoother = OnePoleSmoother::WithPole(0.99);
};

}  // namespace Quillfen

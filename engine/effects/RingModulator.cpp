#include "engine/effects/RingModulator.h"

#include <algorithm>
#include <cmath>

namespace Quillfen {

namespace {

double ValueOf(const PolyBLEP& carrier) { return carrier.GetSample() + carrier.levelOffset; }

void Advance(PolyBLEP& carrier) { carrier.phase = Fraction(carrier.phase + carrier.increment); }

}  // namespace

void RingModulator::SetSampleRate(double rate) {
  // A rate that is not a positive number would turn every increment into infinity or NaN.
  if (!(std::isfinite(rate) && rate > 0.0)) return;
  sampleRate = rate;
  for (PolyBLEP& c : carriers) c.sampleRate = rate;
  UpdateIncrements();
}

void RingModulator::SetAmount(double x) {
  // NaN would stick in the smoother for good.
  if (std::isfinite(x)) amountTarget = LimitSetting(x);
}

void RingModulator::SetFrequency(double x) {
  if (!std::isfinite(x)) return;
  frequency = LimitSetting(x);
  UpdateIncrements();
}

void RingModulator::SetWaveform(double x) {
  if (std::isnan(x)) return;
  waveform = ChoiceIndex(x, kRingModWaveformCount);
  carriers[0].waveform = kRingModFirstCarrierShapes[waveform];
  carriers[1].waveform = PolyBLEP::kSine;
  carriers[2].waveform = PolyBLEP::kSine;
}

void RingModulator::UpdateIncrements() {
  const double f = frequency * maxFrequency;
  carriers[0].increment = f / carriers[0].sampleRate;
  carriers[1].increment = 2.0 * f / carriers[1].sampleRate;
  carriers[2].increment = 4.0 * f / carriers[2].sampleRate;
}

double RingModulator::NextCarrierValue() {
  if (waveform == kRingModSine2) {
    // Carrier 1 steps twice per sample and carrier 2 once; carrier 3 waits.
    Advance(carriers[0]);
    Advance(carriers[1]);
    const double e = ValueOf(carriers[0]);
    Advance(carriers[0]);
    return e;
  }
  if (waveform == kRingModSine3) {
    const double v1 = ValueOf(carriers[0]);
    Advance(carriers[0]);
    const double v2 = ValueOf(carriers[1]);
    Advance(carriers[1]);
    const double v3 = ValueOf(carriers[2]);
    Advance(carriers[2]);
    return (v3 + v2 - v1) * 0.3;
  }
  const double e = ValueOf(carriers[0]);
  Advance(carriers[0]);
  return e;
}

bool RingModulator::RestsOnSilence() const {
  if (FullyBypassed() || frequency == 0.0 || amountTarget == 0.0) return true;
  // With the amount arrived and the fade at an end, each sample is (1 - g) * +0 plus a zero, g in 0..1.
  return amountSmoother.Settled(amountTarget) && (mix == 0.0 || mix == 1.0);
}

void RingModulator::SkipSilence(int32_t n) {
  if (FullyBypassed() || frequency == 0.0 || amountTarget == 0.0) return;
  // The carriers advance in the order NextCarrierValue advances them; their values are not needed.
  for (int32_t i = 0; i < n; ++i) {
    if (waveform == kRingModSine2) {
      Advance(carriers[0]);
      Advance(carriers[1]);
      Advance(carriers[0]);
    } else if (waveform == kRingModSine3) {
      Advance(carriers[0]);
      Advance(carriers[1]);
      Advance(carriers[2]);
    } else {
      Advance(carriers[0]);
    }
  }
}

void RingModulator::Process(StereoBuffer& io, int32_t n) {
  if (FullyBypassed()) return;
  // At frequency or amount 0 nothing moves at all: carriers, smoother and the bypass fade all wait.
  if (frequency == 0.0 || amountTarget == 0.0) return;
  n = std::min(n, io.size);
  for (int32_t i = 0; i < n; ++i) {
    const double e = NextCarrierValue();
    const double g = amountSmoother.Step(amountTarget) * mix;
    io.left[i] = (1.0 - g) * io.left[i] + g * io.left[i] * e;
    io.right[i] = (1.0 - g) * io.right[i] + g * io.right[i] * e;
    // Twice per sample: the ring modulator fades in and out over 250 samples.
    StepMix();
    StepMix();
  }
}

void RingModulator::EndGlides() {
  amountSmoother.Arrive(amountTarget);
  EndFade();
}

}  // namespace Quillfen

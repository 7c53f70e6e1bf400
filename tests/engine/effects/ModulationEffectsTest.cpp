/*
 * Tests the ring modulator and the phaser by reading their members: carrier increments and
 * waveforms, smoothers, LFO phase, stage coefficients and memories, and the bypass mix.
 * Ring-modulator output is checked bit for bit against carriers rebuilt from copies of the unit's
 * own oscillators, stepped by Advance and mixed in ReferenceCarrier. The phaser's LFO sweep is
 * compared with its limits, and a held sweep with the closed-form all-pass comb response. Noise
 * under full feedback must stay bounded and then decay to exact zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

#include "engine/core/SampleBuffers.h"
#include "engine/effects/Phaser.h"
#include "engine/effects/RingModulator.h"

using namespace Quillfen;

namespace {

// start offsets the phase so that successive blocks continue one tone.
void FillSine(StereoBuffer& b, double cyclesPerSample, int32_t start = 0) {
  for (int32_t i = 0; i < b.size; ++i) {
    b.left[i] = 0.5 * std::sin(2.0 * std::numbers::pi * cyclesPerSample * (start + i));
    b.right[i] = -0.25 * std::cos(2.0 * std::numbers::pi * cyclesPerSample * (start + i));
  }
}

void Advance(PolyBLEP& c) {
  const double p = c.phase + c.increment;
  // Keeps only the fractional part, so a phase of 0.98 plus 0.05 wraps to 0.03.
  c.phase = p - std::trunc(p);
}

// The carrier of one sample, built independently from three reference oscillators.
double ReferenceCarrier(int w, PolyBLEP (&c)[3]) {
  double e = 0.0;
  // This waveform steps the first oscillator twice per sample and reads it between the steps; the
  // second oscillator only advances.
  if (w == 3) {
    Advance(c[0]);
    Advance(c[1]);
    e = c[0].GetSample();
    Advance(c[0]);
  } else if (w == 4) {
    // All three are read before any advances, so each sample mixes the three at the same step.
    const double v1 = c[0].GetSample(), v2 = c[1].GetSample(), v3 = c[2].GetSample();
    for (PolyBLEP& o : c) Advance(o);
    e = (v3 + v2 - v1) * 0.3;
  } else {
    e = c[0].GetSample();
    Advance(c[0]);
  }
  return e;
}

}  // namespace

TEST(RingModulator, IncrementsFollowFrequencyAndRate) {
  RingModulator ring;
  // Until a frequency or rate is set the carriers keep their own 440 Hz, not the unit's 0.1 of 4000 Hz.
  for (const PolyBLEP& c : ring.carriers) {
    EXPECT_EQ(c.increment, 440.0 / 44100.0);
    EXPECT_EQ(c.waveform, PolyBLEP::kSine);
  }
  ring.SetFrequency(0.5);
  // The frequency control is linear over 4000 Hz: 0.5 gives 2000 Hz, and the second and third
  // carriers run at twice and four times the first.
  EXPECT_EQ(ring.carriers[0].increment, 2000.0 / 44100.0);
  EXPECT_EQ(ring.carriers[1].increment, 4000.0 / 44100.0);
  EXPECT_EQ(ring.carriers[2].increment, 8000.0 / 44100.0);
  ring.SetSampleRate(48000.0);
  for (const PolyBLEP& c : ring.carriers) EXPECT_EQ(c.sampleRate, 48000.0);
  EXPECT_EQ(ring.carriers[2].increment, 8000.0 / 48000.0);
  // Rates and frequencies that are not numbers are refused.
  ring.SetSampleRate(0.0);
  ring.SetSampleRate(NAN);
  ring.SetFrequency(NAN);
  EXPECT_EQ(ring.GetSampleRate(), 48000.0);
  EXPECT_EQ(ring.carriers[0].increment, 2000.0 / 48000.0);
}

TEST(RingModulator, SettledFullAmountMultipliesByEachWaveformsCarrier) {
  struct Case {
    double value;
    int waveform;
    int firstShape;
    const char* name;
  };
  // The cases match rounding four times the clamped value: 0.6 gives 2.4 and index 2, 0.37 gives
  // 1.48 and index 1, and -3 and 7 fall to 0 and 4.
  const Case cases[] = {
      {0.0, 0, PolyBLEP::kSine, "Sine"},    {0.25, 1, PolyBLEP::kSquare, "Pulse"},
      {0.6, 2, PolyBLEP::kSawtooth, "Saw"}, {0.75, 3, PolyBLEP::kSine, "Sine2"},
      {1.0, 4, PolyBLEP::kSine, "Sine3"},   {-3.0, 0, PolyBLEP::kSine, "Sine"},
      {7.0, 4, PolyBLEP::kSine, "Sine3"},   {0.37, 1, PolyBLEP::kSquare, "Pulse"},
  };
  for (const Case& c : cases) {
    RingModulator ring;
    ring.SetFrequency(0.05);  // 200 Hz
    ring.SetWaveform(0.25);   // a square first, so that every case must switch back where it says
    ring.SetWaveform(c.value);
    ring.SetAmount(1.0);
    // Forcing the smoother to its goal removes the fade-in, so each output is the input times the
    // carrier alone.
    ring.amountSmoother.state = 1.0;
    EXPECT_EQ(ring.waveform, c.waveform);
    EXPECT_EQ(ring.carriers[0].waveform, c.firstShape);
    EXPECT_EQ(ring.carriers[1].waveform, PolyBLEP::kSine);
    EXPECT_EQ(ring.carriers[2].waveform, PolyBLEP::kSine);
    EXPECT_STREQ(kRingModWaveformNames[c.waveform], c.name);

    PolyBLEP ref[3] = {ring.carriers[0], ring.carriers[1], ring.carriers[2]};
    StereoBuffer io(300);
    FillSine(io, 0.01);
    StereoBuffer in(300);
    FillSine(in, 0.01);
    ring.Process(io, 300);
    for (int32_t i = 0; i < 300; ++i) {
      const double e = ReferenceCarrier(c.waveform, ref);
      // Exact equality means the unit must form each carrier with the same operations, in the same
      // order, as ReferenceCarrier.
      ASSERT_EQ(io.left[i], in.left[i] * e) << c.value << " sample " << i;
      ASSERT_EQ(io.right[i], in.right[i] * e) << c.value << " sample " << i;
    }
  }
}

TEST(RingModulator, AmountGlidesInThroughItsSmoother) {
  RingModulator ring;
  ring.SetAmount(1.0);
  StereoBuffer io(2);
  io.left[0] = io.right[0] = 0.5;
  io.left[1] = io.right[1] = 0.5;
  const double e = ring.carriers[0].GetSample();  // sine at phase 0
  ring.Process(io, 1);
  // g is the amount smoother's first step from 0 toward 1; the sample is the dry input weighted by
  // 1 - g plus the modulated input weighted by g.
  const double g = 0.022299999999999986;
  EXPECT_EQ(ring.amountSmoother.state, g);
  EXPECT_EQ(io.left[0], (1.0 - g) * 0.5 + g * 0.5 * e);
  EXPECT_EQ(io.left[1], 0.5);  // only n samples are touched
}

TEST(RingModulator, ZeroAmountOrFrequencyFreezesEverything) {
  for (const auto& [amount, frequency] : {std::pair{0.0, 0.3}, std::pair{1.0, 0.0}}) {
    RingModulator ring;
    ring.SetAmount(amount);
    ring.SetFrequency(frequency);
    ring.amountSmoother.state = 0.4;
    ring.SetBypass(true);
    StereoBuffer io(64);
    FillSine(io, 0.02);
    StereoBuffer in(64);
    FillSine(in, 0.02);
    // With the amount or the frequency at zero, processing leaves the input untouched and moves
    // neither the carrier phase, the smoother nor the bypass fade.
    ring.Process(io, 64);
    for (int32_t i = 0; i < 64; ++i) ASSERT_EQ(io.left[i], in.left[i]);
    EXPECT_EQ(ring.carriers[0].phase, 0.0);
    EXPECT_EQ(ring.amountSmoother.state, 0.4);
    EXPECT_EQ(ring.GetMix(), 0.998);  // the fade waits too
  }
}

TEST(ModulationEffects, SwitchedOffRingFadesIn250SamplesPhaserIn500) {
  RingModulator ring;
  ring.SetAmount(1.0);
  Phaser phaser;
  phaser.SetDepth(1.0);
  ring.SetBypass(true);
  phaser.SetBypass(true);
  StereoBuffer io(1);
  int ringSamples = 0, phaserSamples = 0;
  // Each call processes one sample, so the counts are the fade lengths in samples.
  while (!ring.FullyBypassed()) {
    ring.Process(io, 1);
    ++ringSamples;
  }
  while (!phaser.FullyBypassed()) {
    phaser.Process(io, 1);
    ++phaserSamples;
  }
  // The switch itself takes the first step, so the phaser's 500-step fade spans 499 processed samples.
  EXPECT_EQ(ringSamples, 250);
  EXPECT_EQ(phaserSamples, 499);
  // Faded out, neither touches the block nor moves.
  io.left[0] = 0.3;
  const double lfo = phaser.phase;
  ring.Process(io, 1);
  phaser.Process(io, 1);
  EXPECT_EQ(io.left[0], 0.3);
  EXPECT_EQ(phaser.phase, lfo);
}

TEST(Phaser, ConstructionAndSetterValues) {
  Phaser p;
  EXPECT_EQ(p.sweepMin, 0.019954648526077097);
  EXPECT_EQ(p.sweepMax, 0.07256235827664399);
  // The rate control times 20 gives Hz, turned into radians per sample: 0.35 is 7 Hz.
  EXPECT_EQ(p.lfoIncrement, 0.1 / 44100.0 * 6.283185307179586 * 20.0);
  p.SetFeedback(1.0);
  EXPECT_EQ(p.feedback, 0.999);
  p.SetRate(0.35);
  EXPECT_EQ(p.lfoIncrement, 0.35 / 44100.0 * 6.283185307179586 * 20.0);
}

TEST(Phaser, RateAndSweepStayInHertzAcrossSampleRates) {
  Phaser p;
  p.SetRate(0.1);  // 2 Hz
  p.SetSampleRate(48000.0);
  EXPECT_EQ(p.lfoIncrement, 0.1 / 48000.0 * 6.283185307179586 * 20.0);
  // The sweep limits are 440 and 1600 Hz as fractions of the Nyquist frequency, which also gives
  // the 44.1 kHz values 440 / 22050 and 1600 / 22050.
  EXPECT_EQ(p.sweepMin, 440.0 / 24000.0);
  EXPECT_EQ(p.sweepMax, 1600.0 / 24000.0);
  p.SetSampleRate(-1.0);
  EXPECT_EQ(p.GetSampleRate(), 48000.0);
  // Back at 44.1 kHz the sweep is the construction's to the bit.
  p.SetSampleRate(44100.0);
  EXPECT_EQ(p.sweepMin, 0.019954648526077097);
  EXPECT_EQ(p.sweepMax, 0.07256235827664399);
}

TEST(Phaser, DepthZeroReturnsAtOnce) {
  Phaser p;
  StereoBuffer io(16);
  FillSine(io, 0.05);
  const double before = io.left[3];
  p.Process(io, 16);
  EXPECT_EQ(io.left[3], before);
  EXPECT_EQ(p.phase, 0.0);
}

TEST(Phaser, TwoHertzLfoSweepsTheCoefficientBetweenItsLimits) {
  Phaser p;
  p.SetRate(0.1);
  double lo = 1.0, hi = 0.0;
  const double in[2] = {0.0, 0.0};
  double out[2];
  for (int i = 0; i < 22050; ++i) {  // one LFO cycle
    p.ProcessSample(out, in);
    lo = std::min(lo, p.stages[0][0].coefficient);
    hi = std::max(hi, p.stages[1][5].coefficient);
  }
  // The coefficient is (1 - d) / (1 + d) of the swept fraction d, as in the next test: d =
  // sweepMax gives 0.8647 and d = sweepMin gives 0.9609.
  EXPECT_NEAR(lo, 0.8647, 5e-5);
  EXPECT_NEAR(hi, 0.9609, 5e-5);
  EXPECT_NEAR(p.phase, 0.0, 1e-9);  // back where it started after 1/2 s
}

// With the LFO held still the phaser is in + H^6 in / (1 - f z^-1 H^6), H the first-order all-pass.
TEST(Phaser, HeldSweepGivesTheAllPassCombResponse) {
  for (double feedback : {0.0, 0.5}) {
    for (int cycles : {20, 150, 600, 2000}) {
      Phaser p;
      p.SetRate(0.0);
      p.SetFeedback(feedback);
      p.SetDepth(1.0);
      p.depthSmoother.state = 1.0;
      // Rate 0 holds the LFO and the forced depth state skips the fade, so the sweep sits at the
      // midpoint of its limits throughout.
      const double d = p.sweepMin + 0.5 * (p.sweepMax - p.sweepMin);
      const double k = (1.0 - d) / (1.0 + d);
      const int32_t n = 4410;
      // Whole cycles per 4410-sample block keep the power ratio over full periods; at 44.1 kHz, 20
      // to 2000 cycles are 200 Hz to 20 kHz.
      const double f = static_cast<double>(cycles) / n;
      StereoBuffer io(n);
      double inPower = 0.0, outPower = 0.0;
      // Two blocks let the memories and feedback settle; only the third is measured.
      for (int block = 0; block < 3; ++block) {
        FillSine(io, f, block * n);
        if (block == 2)
          for (int32_t i = 0; i < n; ++i) inPower += io.left[i] * io.left[i];
        p.Process(io, n);
      }
      for (int32_t i = 0; i < n; ++i) outPower += io.left[i] * io.left[i];
      const std::complex<double> zi = std::polar(1.0, -2.0 * std::numbers::pi * f);
      const std::complex<double> h6 = std::pow((zi - k) / (1.0 - k * zi), 6);
      const double expected = std::abs(1.0 + h6 / (1.0 - p.feedback * zi * h6));
      EXPECT_NEAR(std::sqrt(outPower / inPower), expected, 1e-6) << feedback << " " << cycles;
    }
  }
}

TEST(Phaser, FullFeedbackStaysBoundedAndSilenceDecaysToZero) {
  for (double rate : {22050.0, 32000.0, 44100.0, 48000.0, 96000.0}) {
    Phaser p;
    p.SetSampleRate(rate);
    p.SetRate(1.0);
    p.SetFeedback(1.0);
    p.SetDepth(1.0);
    uint32_t seed = 12345;
    StereoBuffer io(512);
    double peak = 0.0;
    for (int block = 0; block < 400; ++block) {
      for (int32_t i = 0; i < 512; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The generator gives noise in [-1, 1) for 200 blocks, then 200 blocks of silence.
        io.left[i] = io.right[i] = block < 200 ? (seed >> 8) / 8388608.0 - 1.0 : 0.0;
      }
      p.Process(io, 512);
      for (int32_t i = 0; i < 512; ++i) peak = std::max(peak, std::fabs(io.left[i]));
    }
    EXPECT_TRUE(std::isfinite(peak)) << rate;
    EXPECT_LT(peak, 1000.0) << rate;
    // With less feedback the ringing dies out to an exact zero, never through subnormals.
    p.SetFeedback(0.5);
    // Stops early once lastLeft and stage [0][5]'s memory reach zero; the checks after it also
    // require stage [0][0]'s memory to be zero.
    for (int s = 0; s < 2000; ++s) {
      io.Clear();
      p.Process(io, 512);
      if (p.lastLeft == 0.0 && p.stages[0][5].memory == 0.0) break;
    }
    EXPECT_EQ(p.lastLeft, 0.0) << rate;
    EXPECT_EQ(p.stages[0][0].memory, 0.0) << rate;
  }
}

#include <gtest/gtest.h>

#include <cmath>

#include "engine/blocks/PolyBLEP.h"

using namespace Quillfen;

namespace {

PolyBLEP Osc(int waveform, double dt, double phase, double pulseWidth = 0.5, double amplitude = 1.0) {
  PolyBLEP p;
  p.waveform = waveform;
  p.increment = dt;
  p.phase = phase;
  p.pulseWidth = pulseWidth;
  p.amplitude = amplitude;
  return p;
}

}  // namespace

TEST(PolyBLEP, DefaultsAreA440Sine) {
  PolyBLEP p;
  EXPECT_EQ(p.waveform, 0);
  EXPECT_EQ(p.sampleRate, 44100.0);
  EXPECT_EQ(p.increment, 0.009977324263038548);
  EXPECT_EQ(p.amplitude, 1.0);
  EXPECT_EQ(p.pulseWidth, 0.5);
  EXPECT_EQ(p.phase, 0.0);
  EXPECT_EQ(p.levelOffset, 0.0);
}

TEST(PolyBLEP, FromAQuarterOfTheRateEveryShapeIsTheSine) {
  for (int w : {0, 2, 3, 4, 5, 7})
    for (double dt : {0.25, 0.4})
      for (double t : {0.0, 0.1, 0.3, 0.55, 0.9}) {
        const PolyBLEP p = Osc(w, dt, t, 0.25, 0.7);
        EXPECT_EQ(p.GetSample(), 0.7 * std::sin(2.0 * 3.141592653589793 * t)) << w << " " << dt << " " << t;
      }
}

TEST(PolyBLEP, ValuesAtKnownPhases) {
  struct Case {
    int waveform;
    double dt, t, pulseWidth, amplitude, expected;
  };
  const Case cases[] = {
      {3, 0.01, 0.25, 0.5, 1.0, 1.0},   // square between the jumps
      {3, 0.01, 0.25, 0.5, 0.5, 0.5},   // scaled by the amplitude
      {3, 0.01, 0.75, 0.5, 1.0, -1.0},  // square low half
      {3, 0.01, 0.0, 0.5, 1.0, 0.0},    // 1 + blep(0) - blep(0.5): the jump is smoothed to its middle
      {4, 0.01, 0.1, 0.25, 1.0, 1.5},   // quarter pulse rests at 2 - 2w ...
      {4, 0.01, 0.5, 0.25, 1.0, -0.5},  // ... and -2w
      {4, 0.01, 0.5, 0.125, 1.0, -0.25}, {2, 0.001, 0.0, 0.5, 1.0, 0.0},  // triangle starts at 0 rising
      {2, 0.001, 0.5, 0.5, 1.0, 0.0},    {2, 0.001, 0.125, 0.5, 1.0, 0.5},
      {2, 0.001, 0.625, 0.5, 1.0, -0.5}, {5, 0.001, 0.0, 0.5, 1.0, 0.0},  // sawtooth starts at 0 rising
      {5, 0.001, 0.25, 0.5, 1.0, 0.5},   {0, 0.01, 0.25, 0.5, 1.0, 1.0},
      {1, 0.01, 0.25, 0.5, 1.0, 0.0},  // numbers without a shape are silent
      {6, 0.01, 0.25, 0.5, 1.0, 0.0},    {-1, 0.01, 0.25, 0.5, 1.0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Osc(c.waveform, c.dt, c.t, c.pulseWidth, c.amplitude).GetSample(), c.expected)
        << c.waveform << " t=" << c.t;
  EXPECT_NEAR(Osc(5, 0.001, 0.49).GetSample(), 0.98, 1e-15);
}

TEST(PolyBLEP, TriangleCornersAreRounded) {
  const double dt = 0.01;
  const double peak = Osc(2, dt, 0.25).GetSample();
  const double trough = Osc(2, dt, 0.75).GetSample();
  EXPECT_LT(peak, 1.0);
  EXPECT_GT(peak, 0.98);
  EXPECT_GT(trough, -1.0);
  EXPECT_LT(trough, -0.98);
  EXPECT_NEAR(peak, -trough, 1e-12);
  // Away from the corners the straight line is untouched.
  EXPECT_EQ(Osc(2, dt, 0.2).GetSample(), 0.8);
}

TEST(PolyBLEP, RectangleAtHalfWidthIsTheSquare) {
  for (int n = 0; n < 200; ++n) {
    const double t = n / 200.0;
    EXPECT_NEAR(Osc(4, 0.013, t, 0.5).GetSample(), Osc(3, 0.013, t).GetSample(), 1e-12) << t;
  }
}

TEST(PolyBLEP, JumpsAreSpreadOverNeighbouringSamplesAndMeanStaysZero) {
  // Run one cycle the way the callers do and compare the largest step with the naive jump of 2.
  for (int w : {3, 4, 5}) {
    PolyBLEP p = Osc(w, 1.0 / 100.0, 0.0, 0.25);
    double previous = p.GetSample(), largestStep = 0.0, sum = 0.0;
    for (int n = 0; n < 100; ++n) {
      p.phase = p.phase + p.increment;
      p.phase -= std::trunc(p.phase);
      const double y = p.GetSample();
      largestStep = std::max(largestStep, std::fabs(y - previous));
      sum += y;
      previous = y;
    }
    EXPECT_LT(largestStep, 1.1) << w;
    EXPECT_NEAR(sum / 100.0, 0.0, 1e-9) << w;
  }
}

// Above the voicing rate the corrections keep their length in time, so the top harmonics come out
// as they do at 44.1 kHz instead of brighter.
TEST(PolyBLEP, HarmonicsAtHigherRatesMatchTheVoicingRate) {
  const double f0 = 523.25;
  // The level of harmonic k relative to the fundamental, in dB, of 0.2 s under a Hann window.
  auto harmonic = [&](int waveform, double rate, int k) {
    PolyBLEP p = Osc(waveform, f0 / rate, 0.0);
    p.sampleRate = rate;
    const int n = static_cast<int>(0.2 * rate);
    double re[2] = {}, im[2] = {};
    for (int i = 0; i < n; ++i) {
      const double y = p.GetSample() * (0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * i / n));
      p.phase = p.phase + p.increment;
      p.phase -= std::trunc(p.phase);
      for (int h = 0; h < 2; ++h) {
        const double w = 2.0 * 3.141592653589793 * (h == 0 ? 1 : k) * f0 * i / rate;
        re[h] += y * std::cos(w);
        im[h] += y * std::sin(w);
      }
    }
    return 10.0 * std::log10((re[1] * re[1] + im[1] * im[1]) / (re[0] * re[0] + im[0] * im[0]));
  };
  for (int w : {PolyBLEP::kSawtooth, PolyBLEP::kSquare, PolyBLEP::kTriangle})
    for (int k : {9, 15, 23, 29})  // odd harmonics, which every shape has; the highest near 15 kHz
      for (double rate : {48000.0, 96000.0})
        EXPECT_NEAR(harmonic(w, rate, k), harmonic(w, 44100.0, k), 0.1) << w << " " << k << " " << rate;
}

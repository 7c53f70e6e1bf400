/*
 * Tests the voice's filters: the four-stage filter's feedback and cutoff limits, the two biquad
 * Butterworth designs, and the unit that picks one filter per side from a type value and glides a
 * balance between the two sides. The helpers in the anonymous namespace drive any IQfFilter sample
 * by sample, make repeatable noise and measure steady-state sine gain. Many checks compare two
 * filters fed the same input with EXPECT_EQ, so each filter must be deterministic and start from
 * the same state. The last test checks that changing the sample rate keeps the response in hertz
 * close to the 44.1 kHz one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/blocks/BiquadTweakedButterworthHP.h"
#include "engine/blocks/BiquadTweakedButterworthLP.h"
#include "engine/blocks/QfFilterPaulKellett.h"
#include "engine/voice/OscFilterUnit.h"

using namespace Quillfen;

namespace {

// Runs the input through the filter in order with fixed settings, so state carries from one sample
// to the next; two fresh filters given the same input and settings yield equal vectors.
std::vector<double> Filtered(IQfFilter& f, const std::vector<double>& in, double cutoff, double resonance) {
  std::vector<double> out;
  for (double x : in) out.push_back(f.Process(x, cutoff, resonance));
  return out;
}

std::vector<double> Noise(int n) {
  std::vector<double> v;
  // The fixed seed makes every call return the same sequence, which lets the outputs of separate
  // filters be compared exactly.
  uint32_t s = 12345;
  for (int i = 0; i < n; ++i) {
    // Linear congruential step; the unsigned arithmetic wraps modulo 2^32.
    s = s * 1664525u + 1013904223u;
    // The top 24 bits (0..16777215) divided by 2^23 give 0 up to just under 2, so subtracting 1
    // gives -1 up to just under 1.
    v.push_back(static_cast<double>(s >> 8) / 8388608.0 - 1.0);
  }
  return v;
}

// Steady-state amplitude of a sine at `frequency` (fraction of the sample rate) after the filter.
double Gain(IQfFilter& f, double frequency, double cutoff, double resonance) {
  double peak = 0.0;
  for (int n = 0; n < 20000; ++n) {
    // The frequency is in cycles per sample, so 0.5 is the Nyquist limit.
    const double y = f.Process(std::sin(2.0 * std::numbers::pi * frequency * n), cutoff, resonance);
    // The first 10000 samples let the start-up transient die out; only the peak of the last 10000
    // is kept.
    if (n >= 10000) peak = std::max(peak, std::fabs(y));
  }
  return peak;
}

}  // namespace

// The default cutoff is 0.99, and a cutoff of 1.0 is held to it, so it gives the same feedback of
// 101.
TEST(QfFilterPaulKellett, FeedbackAndCutoffClamp) {
  QfFilterPaulKellett f;
  EXPECT_EQ(f.mode, 0);
  EXPECT_EQ(f.cutoff, 0.99);
  f.SetParameters(0.99, 1.0);
  EXPECT_NEAR(f.feedback, 101.0, 1e-9);
  f.SetParameters(1.0, 1.0);
  EXPECT_NEAR(f.feedback, 101.0, 1e-9);
  // The expected values fit feedback = resonance + resonance / (1 - cutoff), with the cutoff held
  // to 0.01..0.99: 1 + 1/0.01 = 101 at the top, and 0.5 + 0.5/0.99 for cutoff 0.
  f.SetParameters(0.0, 0.5);
  EXPECT_EQ(f.feedback, 0.5 / 0.99 + 0.5);

  // Cutoffs beyond 0.01..0.99 sound exactly like the limits.
  const std::vector<double> in = Noise(300);
  // Values below and above the range, negative and far-out ones included, must give output bit for
  // bit equal to the limit's.
  for (auto [outside, limit] : {std::pair{0.0, 0.01}, {-3.0, 0.01}, {1.0, 0.99}, {7.0, 0.99}}) {
    QfFilterPaulKellett a, b;
    EXPECT_EQ(Filtered(a, in, outside, 0.3), Filtered(b, in, limit, 0.3)) << outside;
  }
}

// After five samples of input 1 the stages are charged. An input of exactly 0 must then return 0
// and leave all four stages untouched.
TEST(QfFilterPaulKellett, ExactZerosHoldTheStages) {
  QfFilterPaulKellett f;
  for (int i = 0; i < 5; ++i) f.Process(1.0, 0.3, 0.9);
  double held[4];
  std::copy(f.stage, f.stage + 4, held);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(f.Process(0.0, 0.3, 0.9), 0.0);
  EXPECT_TRUE(std::equal(held, held + 4, f.stage));
  // Ringing resumes where it stopped.
  QfFilterPaulKellett g;
  for (int i = 0; i < 5; ++i) g.Process(1.0, 0.3, 0.9);
  // f, paused for 100 zero samples, and g, never paused, must give the same next sample.
  EXPECT_EQ(f.Process(0.25, 0.3, 0.9), g.Process(0.25, 0.3, 0.9));
}

// Mode 0 (the default) is low-pass, mode 1 high-pass, and mode 2 stays silent here. With resonance
// 0 at cutoff 0.2, the high-pass lets the step's first sample through almost whole.
TEST(QfFilterPaulKellett, ModesOnAStep) {
  QfFilterPaulKellett lp, hp, other;
  hp.SetMode(1);
  other.SetMode(2);
  const double firstHp = hp.Process(1.0, 0.2, 0.0);
  EXPECT_GT(firstHp, 0.99);  // the edge passes
  double y = firstHp, l = 0.0;
  for (int i = 0; i < 2000; ++i) {
    y = hp.Process(1.0, 0.2, 0.0);
    l = lp.Process(1.0, 0.2, 0.0);
    EXPECT_EQ(other.Process(1.0, 0.2, 0.0), 0.0);
  }
  EXPECT_NEAR(y, 0.0, 1e-12);  // then decays away
  EXPECT_NEAR(l, 1.0, 1e-12);  // the low-pass settles at the step
  // Reset must clear the stages, the last one included.
  lp.Reset();
  EXPECT_EQ(lp.stage[3], 0.0);
}

TEST(BiquadTweakedButterworth, ResonanceZeroIsButterworthAtTheCorner) {
  // Cutoff c puts the corner at 0.5 * 0.957 * c of the sample rate, 3 dB down.
  for (double c : {0.05, 0.2, 0.6}) {
    // For example, c = 0.2 puts the corner at 0.0957 cycles per sample, where both designs at
    // resonance 0 must have a gain of sqrt(0.5), about 0.707.
    const double corner = 0.5 * 0.957 * c;
    BiquadTweakedButterworthLP lp;
    BiquadTweakedButterworthHP hp;
    EXPECT_NEAR(Gain(lp, corner, c, 0.0), std::sqrt(0.5), 2e-3) << c;
    EXPECT_NEAR(Gain(hp, corner, c, 0.0), std::sqrt(0.5), 2e-3) << c;
    BiquadTweakedButterworthLP lp2;
    BiquadTweakedButterworthHP hp2;
    // Two octaves above the corner the low-pass must be under 0.2. The test frequency is capped at
    // 0.45 to stay below Nyquist: for c = 0.6 the corner is 0.2871, four times that is 1.1484, so
    // 0.45 is used. Two octaves below the corner the high-pass must be under 0.1.
    EXPECT_LT(Gain(lp2, corner * 4.0 > 0.45 ? 0.45 : corner * 4.0, c, 0.0), 0.2) << c;
    EXPECT_LT(Gain(hp2, corner / 4.0, c, 0.0), 0.1) << c;
  }
}

TEST(BiquadTweakedButterworth, DampingAtFullResonance) {
  BiquadTweakedButterworthHP hp;
  BiquadTweakedButterworthLP lp;
  // Processing one zero sample makes each filter compute its coefficients for cutoff 0.3 and
  // resonance 1.
  hp.Process(0.0, 0.3, 1.0);
  lp.Process(0.0, 0.3, 1.0);
  // High-pass: no damping, so the poles sit on the unit circle.
  EXPECT_NEAR(hp.b2, 1.0, 1e-15);
  // Low-pass: 1 % of the Butterworth damping remains.
  const double c = 1.0 / std::tan(std::numbers::pi * 0.5 * 0.957 * 0.3);
  const double d = (1.414213562373095 - 1.414213562373095 * 0.99) * c;
  EXPECT_NEAR(lp.b2, (1.0 - d + c * c) / (1.0 + d + c * c), 1e-15);
  EXPECT_LT(lp.b2, 1.0);
  // An impulse into the low-pass rings down; into the high-pass it keeps ringing.
  double lpTail = 0.0, hpTail = 0.0;
  // Impulse response over 40000 samples; only the last 1000 are measured for the tails.
  for (int n = 0; n < 40000; ++n) {
    const double in = n == 0 ? 1.0 : 0.0;
    const double l = lp.Process(in, 0.3, 1.0), h = hp.Process(in, 0.3, 1.0);
    if (n >= 39000) {
      lpTail = std::max(lpTail, std::fabs(l));
      hpTail = std::max(hpTail, std::fabs(h));
    }
  }
  EXPECT_LT(lpTail, 1e-6);
  EXPECT_GT(hpTail, 0.1);
}

TEST(BiquadTweakedButterworth, CutoffZeroUsesTheMinimumCorner) {
  const std::vector<double> in = Noise(500);
  // The cutoff whose corner lands at exactly 0.0001 of the sample rate; half of it must behave
  // like cutoff 0, as must 0 and negative values.
  const double atMinimum = 0.0001 / (0.5 * 0.957);
  for (double c : {0.0, -1.0, atMinimum * 0.5}) {
    BiquadTweakedButterworthLP a, b;
    BiquadTweakedButterworthHP h, i;
    EXPECT_EQ(Filtered(a, in, c, 0.4), Filtered(b, in, 0.0, 0.4)) << c;
    EXPECT_EQ(Filtered(h, in, c, 0.4), Filtered(i, in, 0.0, 0.4)) << c;
  }
  BiquadTweakedButterworthHP hp;
  hp.Process(0.0, 0.0, 0.0);
  // At the floor, the high-pass's a0 must equal the Butterworth value 1 / (1 + sqrt(2) k + k²),
  // with k = tan(pi * 0.0001).
  const double k = std::tan(std::numbers::pi * 0.0001);
  EXPECT_EQ(hp.a0, 1.0 / (1.0 + 1.414213562373095 * k + k * k));
}

TEST(BiquadTweakedButterworth, ChangingSettingsMatchAFreshDesign) {
  // The design is kept between samples with equal settings; switching back and forth must give
  // the same samples as filters that only ever saw each setting once per sample.
  const std::vector<double> in = Noise(64);
  BiquadTweakedButterworthLP moving;
  std::vector<double> out;
  // The resonance alternates on every sample and the cutoff is 0.7 on every third, so the settings
  // differ from the previous sample's at each step.
  for (size_t n = 0; n < in.size(); ++n)
    out.push_back(moving.Process(in[n], n % 3 ? 0.4 : 0.7, n % 2 ? 0.0 : 0.9));
  BiquadTweakedButterworthLP reference;
  for (size_t n = 0; n < in.size(); ++n) {
    BiquadTweakedButterworthLP fresh;
    // Each new filter takes over the reference's delay line but designs its coefficients from
    // scratch, so any coefficients left over from a previous setting would show up as a mismatch.
    fresh.x1 = reference.x1, fresh.x2 = reference.x2, fresh.y1 = reference.y1, fresh.y2 = reference.y2;
    EXPECT_EQ(fresh.Process(in[n], n % 3 ? 0.4 : 0.7, n % 2 ? 0.0 : 0.9), out[n]) << n;
    reference = fresh;
  }
  // Reset must zero the delay line.
  moving.Reset();
  EXPECT_EQ(moving.y1, 0.0);
  EXPECT_EQ(moving.x1, 0.0);
}

TEST(OscFilterUnit, ConstructionAndTypeSelection) {
  OscFilterUnit u;
  // A default unit points left at its left bank's low-pass and right at its right bank's
  // Butterworth high-pass.
  EXPECT_EQ(u.leftFilter, &u.leftBank.lowPass);
  EXPECT_EQ(u.rightFilter, &u.rightBank.butterworthHP);
  EXPECT_EQ(u.leftTypeValue, 0.0);
  EXPECT_EQ(u.rightTypeValue, 0.75);
  EXPECT_EQ(u.balanceTarget, 1.0);
  EXPECT_EQ(u.leftBank.highPass.mode, 1);
  EXPECT_EQ(u.rightBank.lowPass.mode, 0);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    int filter;  // 0 low-pass, 1 high-pass, 2 Butterworth high-pass, 3 Butterworth low-pass
  };
  // Type values map in quarters: below 0.25 low-pass, 0.25 up to 0.6 high-pass, 0.75 Butterworth
  // high-pass, and 1.0 and 1.1 Butterworth low-pass. 1.2, negative values, huge magnitudes and NaN
  // all select the low-pass.
  const Case cases[] = {{0.0, 0}, {0.1, 0}, {0.25, 1}, {0.5, 1},  {0.6, 1},   {0.75, 2}, {1.0, 3},
                        {1.1, 3}, {1.2, 0}, {-0.1, 0}, {-0.2, 0}, {1e300, 0}, {nan, 0},  {-1e300, 0}};
  for (const Case& c : cases) {
    u.SetLeftType(c.value);
    u.SetRightType(c.value);
    // Each side is checked against its own bank's members, so each side must choose a filter from
    // its own bank.
    for (auto [bank, chosen] : {std::pair{&u.leftBank, u.leftFilter}, {&u.rightBank, u.rightFilter}}) {
      IQfFilter* expected[] = {&bank->lowPass, &bank->highPass, &bank->butterworthHP, &bank->butterworthLP};
      EXPECT_EQ(chosen, expected[c.filter]) << c.value;
    }
  }
}

TEST(OscFilterUnit, BalanceGlidesFromLeftToRight) {
  OscFilterUnit u;
  u.SetLeftType(0.0);    // low-pass
  u.SetRightType(0.25);  // high-pass
  u.balanceTarget = 0.0;
  QfFilterPaulKellett lp;
  const std::vector<double> in = Noise(400);
  // With balance target 0, the unit must match a lone low-pass sample for sample, so the right
  // side contributes nothing.
  for (int n = 0; n < 100; ++n) EXPECT_EQ(u.Process(in[n], 0.5, 0.2), lp.Process(in[n], 0.5, 0.2));
  u.balanceTarget = 1.0;
  for (int n = 0; n < 100; ++n) u.Process(in[100 + n], 0.5, 0.2);
  // After 100 samples toward 1, the balance sits near 1 - e^-1 ≈ 0.632, which fits a one-pole
  // glide with a time constant of about 100 samples.
  EXPECT_NEAR(u.balanceSmoother.state, 1.0 - std::exp(-1.0), 0.01);  // about 100 samples
  for (int n = 0; n < 200; ++n) u.Process(in[200 + n], 0.5, 0.2);
  // 200 more samples make three time constants in all, and 1 - e^-3 ≈ 0.950.
  EXPECT_GT(u.balanceSmoother.state, 0.95);
  // Resetting the filters keeps the balance for the next note.
  const double balance = u.balanceSmoother.state;
  u.Reset();
  EXPECT_EQ(u.balanceSmoother.state, balance);
  EXPECT_EQ(u.leftBank.lowPass.stage[0], 0.0);
}

TEST(OscFilterUnit, SampleRateReachesAllFiltersAndResets) {
  OscFilterUnit u;
  // Running some samples first gives the filters state that the rate change must clear.
  for (double x : Noise(50)) u.Process(x, 0.5, 0.3);
  u.SetSampleRate(96000.0);
  EXPECT_EQ(u.GetSampleRate(), 96000.0);
  for (OscFilterBank* b : {&u.leftBank, &u.rightBank}) {
    EXPECT_EQ(b->lowPass.sampleRate, 96000.0);
    EXPECT_EQ(b->highPass.sampleRate, 96000.0);
    EXPECT_EQ(b->butterworthHP.sampleRate, 96000.0);
    EXPECT_EQ(b->butterworthLP.sampleRate, 96000.0);
    EXPECT_EQ(b->lowPass.stage[0], 0.0);
    EXPECT_EQ(b->butterworthHP.y1, 0.0);
  }
}

// After copy construction and after assignment, leftFilter and rightFilter must point into the
// copy's own banks. Because the state is copied too, all three units must then give identical
// output.
TEST(OscFilterUnit, CopiesUseTheirOwnFilters) {
  OscFilterUnit a;
  a.SetLeftType(1.0);
  a.SetRightType(0.25);
  for (double x : Noise(20)) a.Process(x, 0.4, 0.5);
  OscFilterUnit b(a);
  OscFilterUnit c;
  c = a;
  EXPECT_EQ(b.leftFilter, &b.leftBank.butterworthLP);
  EXPECT_EQ(b.rightFilter, &b.rightBank.highPass);
  EXPECT_EQ(c.leftFilter, &c.leftBank.butterworthLP);
  EXPECT_EQ(c.rightFilter, &c.rightBank.highPass);
  for (double x : Noise(30)) {
    const double y = a.Process(x, 0.4, 0.5);
    EXPECT_EQ(b.Process(x, 0.4, 0.5), y);
    EXPECT_EQ(c.Process(x, 0.4, 0.5), y);
  }
}

TEST(VoiceFilters, KeepTheVoicingRatesToneAtOtherRates) {
  // The same settings at 48 and 96 kHz shape a sine of the same frequency in Hz as at 44.1 kHz.
  struct Case {
    const char* name;
    int type;  // 0 the four-stage low-pass, 1 the Butterworth low-pass, 2 its high-pass
    double cutoff;
    double resonance;
    // The resonance loop runs through the stages' phase, which differs at other rates where their
    // level does not.
    double tolerance;
  };
  const Case cases[] = {{"open four-stage", 0, 1.0, 0.0, 1.0},
                        {"four-stage at 0.4", 0, 0.4, 0.0, 1.0},
                        {"resonant four-stage at 0.4", 0, 0.4, 0.25, 1.5},
                        {"Butterworth low-pass", 1, 0.5, 0.0, 1.0},
                        {"Butterworth high-pass", 2, 0.3, 0.0, 1.0}};
  // The level as a mean square: sampled peaks read low near the band limit, the more so at lower rates.
  auto gain = [](IQfFilter& f, double frequency, double cutoff, double resonance) {
    double in = 0.0, out = 0.0;
    for (int n = 0; n < 40000; ++n) {
      const double x = std::sin(2.0 * std::numbers::pi * frequency * n);
      const double y = f.Process(x, cutoff, resonance);
      if (n >= 20000) {
        in += x * x;
        out += y * y;
      }
    }
    // Output power over input power in dB, summed over the last 20000 of 40000 samples.
    return 10.0 * std::log10(out / in);
  };
  auto make = [](int type) -> std::unique_ptr<IQfFilter> {
    if (type == 1) return std::make_unique<BiquadTweakedButterworthLP>();
    if (type == 2) return std::make_unique<BiquadTweakedButterworthHP>();
    return std::make_unique<QfFilterPaulKellett>();
  };
  for (const Case& c : cases) {
    for (double hertz : {500.0, 2000.0, 8000.0}) {
      auto reference = make(c.type);
      // Hertz over the rate gives cycles per sample: 2000 Hz is about 0.0454 at 44.1 kHz and
      // 0.0208 at 96 kHz. At each of the other rates the dB must stay within the case's tolerance
      // of this reference.
      const double at44 = gain(*reference, hertz / 44100.0, c.cutoff, c.resonance);
      for (double rate : {48000.0, 96000.0}) {
        auto filter = make(c.type);
        filter->SetSampleRate(rate);
        EXPECT_NEAR(gain(*filter, hertz / rate, c.cutoff, c.resonance), at44, c.tolerance)
            << c.name << " " << hertz << " Hz at " << rate;
      }
    }
  }
}

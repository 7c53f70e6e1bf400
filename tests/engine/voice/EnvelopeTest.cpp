#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/voice/AdsrEnvelope.h"
#include "engine/voice/PitchEnvelope.h"

using namespace Quillfen;

namespace {

void Start(AdsrEnvelope& env) {
  env.stage = AdsrEnvelope::kAttack;
  env.output = 0.0;
}

// Steps until the envelope leaves `stage`; returns the number of steps taken.
int StepsInStage(AdsrEnvelope& env, int32_t stage, int limit = 1000000) {
  int steps = 0;
  while (env.stage == stage && steps < limit) {
    env.Step();
    ++steps;
  }
  return steps;
}

}  // namespace

TEST(AdsrEnvelope, ConstructionAndShapeRatios) {
  AdsrEnvelope env("Volume Envelope");
  EXPECT_EQ(env.Name(), "Volume Envelope");
  EXPECT_EQ(env.stage, AdsrEnvelope::kIdle);
  EXPECT_EQ(env.SampleRate(), 44100.0);
  EXPECT_EQ(env.TimeScale(), 0.2);
  EXPECT_EQ(env.SustainLevel(), 1.0);
  EXPECT_EQ(env.Shape(), 0.3);
  EXPECT_NEAR(env.TargetRatioA(), 0.540001980, 1e-9);
  EXPECT_NEAR(env.TargetRatioDR(), 0.108001980, 1e-9);
  env.SetShape(0.0);
  EXPECT_EQ(env.TargetRatioA(), 1.9800523e-6);
  EXPECT_EQ(env.TargetRatioDR(), 1.9800523e-6);
  EXPECT_EQ(env.Step(), 0.0);  // idle stays idle
}

TEST(AdsrEnvelope, ZeroTimeSegmentsCompleteInOneSample) {
  AdsrEnvelope env("Volume Envelope");
  env.SetSustain(0.4);
  Start(env);
  EXPECT_EQ(env.Step(), 1.0);
  EXPECT_EQ(env.stage, AdsrEnvelope::kDecay);
  EXPECT_EQ(env.Step(), 0.4);
  EXPECT_EQ(env.stage, AdsrEnvelope::kSustain);
  EXPECT_EQ(env.Step(), 0.4);
  env.stage = AdsrEnvelope::kRelease;
  EXPECT_EQ(env.Step(), 0.0);
  EXPECT_EQ(env.stage, AdsrEnvelope::kIdle);
}

TEST(AdsrEnvelope, SegmentsLastTheirLengthInSamples) {
  AdsrEnvelope env("Filter Envelope");
  env.SetAttack(0.5);
  EXPECT_EQ(env.AttackRate(), 4410.0);
  env.SetDecay(0.25);
  env.SetSustain(0.0);
  env.SetRelease(0.1);
  Start(env);
  // Aiming past the end means the end is reached after the segment's length, give or take one.
  EXPECT_NEAR(StepsInStage(env, AdsrEnvelope::kAttack), 4410, 1);
  EXPECT_NEAR(StepsInStage(env, AdsrEnvelope::kDecay), 2205, 1);
  env.SetSustain(1.0);
  for (int i = 0; i < 2000; ++i) env.Step();  // smoothed up to the new sustain level
  EXPECT_NEAR(env.output, 1.0, 1e-6);
  env.stage = AdsrEnvelope::kRelease;
  EXPECT_NEAR(StepsInStage(env, AdsrEnvelope::kRelease), 882, 1);
  EXPECT_EQ(env.output, 0.0);
}

TEST(AdsrEnvelope, ShapeSetsCurvature) {
  // Halfway through the attack: nearly linear for shape 1, almost at the top for shape 0.
  struct Case {
    double shape, low, high;
  };
  for (const Case& c : {Case{1.0, 0.45, 0.55}, Case{0.0, 0.99, 1.0}}) {
    AdsrEnvelope env("Volume Envelope");
    env.SetShape(c.shape);
    env.SetAttack(0.5);
    Start(env);
    for (int i = 0; i < 2205; ++i) env.Step();
    EXPECT_GT(env.output, c.low) << c.shape;
    EXPECT_LT(env.output, c.high) << c.shape;
  }
}

TEST(AdsrEnvelope, ReleaseStartsFromTheCurrentLevel) {
  AdsrEnvelope env("Volume Envelope");
  env.SetDecay(0.5);
  env.SetRelease(0.5);
  env.SetSustain(0.5);
  Start(env);
  env.Step();
  for (int i = 0; i < 100; ++i) env.Step();
  ASSERT_EQ(env.stage, AdsrEnvelope::kDecay);
  const double fromDecay = env.output;
  env.stage = AdsrEnvelope::kRelease;
  const double firstRelease = env.Step();
  EXPECT_LT(firstRelease, fromDecay);
  EXPECT_GT(firstRelease, fromDecay - 0.01);

  // In sustain a changed level is followed by the smoother, and the release leaves from there.
  AdsrEnvelope held("Volume Envelope");
  held.SetSustain(0.95);
  Start(held);
  held.Step();
  held.Step();
  ASSERT_EQ(held.stage, AdsrEnvelope::kSustain);
  held.SetSustain(0.25);
  // The target weight is 1 - 0.99 in float64 (0.010000000000000009): 0.943 with an exact 0.01.
  EXPECT_EQ(held.Step(), 0.9430000000000001);
  const double smoothed = held.output;
  held.SetRelease(0.5);
  held.stage = AdsrEnvelope::kRelease;
  EXPECT_EQ(held.Step(), held.ReleaseCoef() * smoothed + (held.ReleaseCoef() - 1.0) * held.TargetRatioDR());
}

TEST(AdsrEnvelope, TimeScaleKeepsNormalisedTimes) {
  AdsrEnvelope env("Volume Envelope");
  env.SetAttack(0.5);
  env.SetDecay(0.25);
  env.SetRelease(1.0);
  env.SetTimeScale(1.0);
  EXPECT_EQ(env.TimeScale(), 5.0);
  EXPECT_EQ(env.AttackRate(), 0.5 * 5.0 * 44100.0);
  EXPECT_EQ(env.DecayRate(), 0.25 * 5.0 * 44100.0);
  EXPECT_EQ(env.ReleaseRate(), 5.0 * 44100.0);
  env.SetTimeScale(0.0);
  EXPECT_DOUBLE_EQ(env.TimeScale(), 0.005);
  EXPECT_DOUBLE_EQ(env.AttackRate(), 0.5 * 0.005 * 44100.0);
}

TEST(AdsrEnvelope, SampleRateChangeKeepsDurationsInSeconds) {
  AdsrEnvelope env("Volume Envelope");
  env.SetAttack(0.5);
  env.SetRelease(0.25);
  const double coefAt44k = env.AttackCoef();
  env.SetSampleRate(44100.0);  // same rate: nothing moves
  EXPECT_EQ(env.AttackRate(), 4410.0);
  EXPECT_EQ(env.AttackCoef(), coefAt44k);

  env.SetSampleRate(96000.0);
  EXPECT_DOUBLE_EQ(env.AttackRate(), 9600.0);
  EXPECT_DOUBLE_EQ(env.ReleaseRate(), 4800.0);
  env.SetTimeScale(0.04);  // 0.2 s per unit again: the normalised times must survive
  EXPECT_DOUBLE_EQ(env.AttackRate(), 9600.0);
  Start(env);
  EXPECT_NEAR(StepsInStage(env, AdsrEnvelope::kAttack), 9600, 1);

  for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    env.SetSampleRate(bad);
    EXPECT_EQ(env.SampleRate(), 96000.0);
  }
}

TEST(AdsrEnvelope, RefusesValuesThatAreNotNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  AdsrEnvelope env("Volume Envelope");
  env.SetAttack(0.5);
  env.SetSustain(0.3);
  env.SetAttack(nan);
  env.SetSustain(nan);
  env.SetShape(nan);
  env.SetTimeScale(std::numeric_limits<double>::infinity());
  EXPECT_EQ(env.AttackRate(), 4410.0);
  EXPECT_EQ(env.SustainLevel(), 0.3);
  EXPECT_EQ(env.Shape(), 0.3);
  EXPECT_EQ(env.TimeScale(), 0.2);
}

TEST(AdsrEnvelope, DisplayCurve) {
  double out[AdsrEnvelope::kDisplayPoints];
  AdsrEnvelope env("Volume Envelope");
  env.SetSustain(0.5);
  env.FillDisplay(out, 2.0);  // all times 0: a flat sustain between the two end points
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[115], 0.0);
  for (int i = 1; i < 115; ++i) EXPECT_EQ(out[i], 1.0) << i;

  // Longest times: 38 attack points, decay, 38 release points.
  env.SetAttack(1.0);
  env.SetDecay(0.5);
  env.SetRelease(1.0);
  env.FillDisplay(out, 1.0);
  for (int i = 1; i < 38; ++i) EXPECT_GT(out[i], out[i - 1]) << i;
  EXPECT_GT(out[37], 0.95);
  for (int i = 39; i < 78; ++i) {
    EXPECT_LE(out[i], out[i - 1]) << i;
    EXPECT_GE(out[i], 0.5) << i;
  }
  for (int i = 79; i < 115; ++i) EXPECT_LE(out[i], out[i - 1]) << i;
  EXPECT_LT(out[100], out[79]);
  EXPECT_EQ(out[115], 0.0);

  // Times beyond 1 would need more than 116 points; the runs are cut to the curve.
  env.SetAttack(5.0);
  env.SetRelease(5.0);
  env.FillDisplay(out, 1.0);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[115], 0.0);
}

TEST(PitchEnvelope, Values) {
  struct Case {
    double amount, pitchDown, t, expected;
  };
  const Case cases[] = {
      {1.0, 0.0, 0.0, 1.0},        // starts at the note's pitch
      {0.5, 0.0, 0.007, 11.0},     // top of the rise: 1 + 20 x amount
      {1.0, 0.0, 0.0035, 11.0},    // halfway up the linear rise
      {1.0, 0.0, 0.2, 1.0},        // back at 1 after the decay
      {0.0, 0.25, 0.0535, 0.875},  // halfway through the drift
      {0.0, 0.25, 0.5, 0.75},      // the drift stays after the decay
      {0.0, 0.25, 10.0, 0.75},     //
  };
  PitchEnvelope env;
  for (const Case& c : cases) {
    env.amount = c.amount;
    env.pitchDown = c.pitchDown;
    EXPECT_DOUBLE_EQ(env.GetValue(c.t), c.expected) << c.t;
  }
  env.amount = 0.5;
  env.pitchDown = 0.0;
  env.power = 0.05;  // exponent 1: a straight fall
  EXPECT_DOUBLE_EQ(env.GetValue(0.057), 6.0);
  env.power = 1.0;  // exponent 20: most of the fall right after the top
  EXPECT_LT(env.GetValue(0.05), 1.001);
}

TEST(PitchEnvelope, BypassAndDisplay) {
  PitchEnvelope env;
  env.amount = 1.0;
  env.pitchDown = 0.5;
  double out[PitchEnvelope::kDisplayPoints];
  env.FillDisplay(out);
  EXPECT_EQ(out[0], 0.0);
  double top = 0.0;
  for (double v : out) top = std::max(top, v);
  EXPECT_GT(top, 0.5);  // the rise is drawn divided by 20
  EXPECT_LE(top, 1.0);
  EXPECT_DOUBLE_EQ(out[197], -0.5);  // the drift is drawn unscaled

  env.bypass = true;
  for (double t : {0.0, 0.007, 0.05, 3.0}) EXPECT_EQ(env.GetValue(t), 1.0);
  env.FillDisplay(out);
  for (double v : out) EXPECT_EQ(v, 0.0);
}

// The remembered values are those worked out directly, bit for bit, also after a setting or the
// rate changes between two stretches, and for indices past the table.
TEST(PitchEnvelope, RememberedValuesFollowTheSettingsInForce) {
  PitchEnvelope e;
  e.amount = 0.2;
  e.decay = 0.5;
  e.power = 0.75;
  e.PrepareTable(1000.0);
  auto same = [&](double rate, uint32_t from, uint32_t to) {
    e.Sync(rate);
    for (uint32_t i = from; i < to; ++i)
      ASSERT_EQ(std::bit_cast<uint64_t>(e.ValueAt(i)), std::bit_cast<uint64_t>(e.GetValue(i / rate))) << i;
  };
  same(1000.0, 5, 300);  // a note that began before the table was made
  same(1000.0, 0, 400);
  e.decay = 0.1;
  same(1000.0, 0, 400);
  e.pitchDown = 0.3;
  same(1000.0, 100, 150);
  same(1500.0, 0, 5000);
}

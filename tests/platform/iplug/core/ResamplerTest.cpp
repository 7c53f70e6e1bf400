/*
 * Checks the resampler by setting the input length as the input rate and 4096 as the output rate,
 * so any single cycle comes out as exactly 4096 samples. Equal rates copy the input unchanged, and
 * every tested length yields exactly 4096 outputs. A constant holds from the first sample, and a
 * low sine survives both up and down conversion. A tone above the output band is damped, and bad
 * input or rates are refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/iplug/core/Resampler.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kOut = 4096;

// Each entry of cycles is a count of whole periods over the n samples, so the summed signal joins
// up end to start.
std::vector<double> Sines(int n, std::initializer_list<double> cycles) {
  std::vector<double> v(n, 0.0);
  for (int i = 0; i < n; ++i)
    for (double c : cycles) v[i] += std::sin(kTwoPi * c * i / n);
  return v;
}

std::vector<double> ToCycle(const std::vector<double>& in) {
  iplug::Resampler r;
  r.SetRates(static_cast<double>(in.size()), kOut);
  // Eight spare slots filled with 99 let any output past 4096 show in the size, which is cut to
  // the count Resample returns.
  std::vector<double> out(kOut + 8, 99.0);
  out.resize(r.Resample(in.data(), static_cast<int>(in.size()), out.data(), kOut + 8));
  return out;
}

}  // namespace

TEST(Resampler, EqualRatesPassSamplesThrough) {
  const std::vector<double> in = Sines(kOut, {3.0, 17.0});
  EXPECT_EQ(ToCycle(in), in);
}

TEST(Resampler, AnyInputLengthCoversExactlyOneOutputCycle) {
  for (int n : {1, 2, 100, 2048, 5000, 100000})
    EXPECT_EQ(ToCycle(std::vector<double>(n, 0.25)).size(), 4096u) << n;
}

TEST(Resampler, ConstantStaysConstantFromTheFirstSample) {
  for (int n : {7, 50000}) {
    for (double v : ToCycle(std::vector<double>(n, -0.75))) ASSERT_NEAR(v, -0.75, 1e-12) << n;
  }
}

TEST(Resampler, KeepsTheWantedBandUpAndDown) {
  for (int n : {1000, 10000}) {
    const std::vector<double> out = ToCycle(Sines(n, {2.0}));
    const std::vector<double> want = Sines(kOut, {2.0});
    double worst = 0.0;
    // The reference is the same two cycles made directly at 4096 samples. A length of 1000 tests
    // raising the rate, and 10000 tests lowering it.
    for (int i = 0; i < kOut; ++i) worst = std::max(worst, std::fabs(out[i] - want[i]));
    EXPECT_LT(worst, 0.02) << n;
  }
}

TEST(Resampler, DampsWhatWouldFoldBackWhenDecimating) {
  // 8000 cycles cannot exist in 4096 samples; without the low-pass stage they would alias at full level.
  const std::vector<double> out = ToCycle(Sines(40960, {8000.0}));
  double peak = 0.0;
  for (int i = 200; i < kOut; ++i) peak = std::max(peak, std::fabs(out[i]));
  EXPECT_LT(peak, 0.1);
}

TEST(Resampler, RefusesMissingInputAndKeepsValidRates) {
  iplug::Resampler r;
  double out[4] = {};
  const double in[2] = {1.0, 2.0};
  EXPECT_EQ(r.Resample(nullptr, 2, out, 4), 0);
  EXPECT_EQ(r.Resample(in, 0, out, 4), 0);
  EXPECT_EQ(r.Resample(in, 2, nullptr, 4), 0);
  r.SetRates(2.0, 4.0);
  r.SetRates(std::nan(""), 0.0);  // ignored
  // The earlier 2-to-4 rates still hold, so two inputs give four outputs.
  EXPECT_EQ(r.Resample(in, 2, out, 4), 4);
}

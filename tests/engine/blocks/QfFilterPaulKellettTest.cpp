#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/blocks/QfFilterPaulKellett.h"

using namespace Quillfen;

namespace {

// Settled level in dB of a sine through the filter in mode at cutoff c and resonance r.
double GainDb(int32_t mode, double rate, double frequency, double c, double r) {
  QfFilterPaulKellett filter;
  filter.SetMode(mode);
  filter.SetSampleRate(rate);
  filter.Reset();
  const int n = static_cast<int>(rate / 2);
  double in = 0.0, out = 0.0;
  for (int i = 0; i < n; ++i) {
    const double x = std::sin(2.0 * std::numbers::pi * frequency * i / rate);
    const double y = filter.Process(x, c, r);
    if (i >= n / 2) in += x * x, out += y * y;
  }
  return 10.0 * std::log10(out / in);
}

}  // namespace

// Low- and high-pass keep their 44.1 kHz response up to 16 kHz at other rates, with and without
// resonance, also where a closed filter sits tens of dB down near the top of the band and where the
// high-pass of an open filter is only what the stages' top end takes away (levels of the high-pass
// under -60 dB, deep in its stop band, are not compared).
TEST(QfFilterPaulKellett, SoundsAtOtherRatesAsAt44100) {
  constexpr int32_t kLow = QfFilterPaulKellett::kLowPass;
  constexpr int32_t kHigh = QfFilterPaulKellett::kHighPass;
  struct Case {
    int32_t mode;
    double c, r, tolerance;
  };
  const Case cases[] = {
      {kLow, 0.01, 0.0, 1.0},  {kLow, 0.05, 0.0, 1.0}, {kLow, 0.3, 0.0, 0.8},   {kLow, 0.7, 0.0, 0.8},
      {kLow, 0.99, 0.0, 0.2},  {kLow, 0.05, 0.5, 1.0}, {kLow, 0.3, 0.5, 1.0},   {kLow, 0.3, 0.25, 1.0},
      {kLow, 0.7, 0.9, 1.0},   {kLow, 0.99, 0.5, 1.0}, {kHigh, 0.05, 0.0, 1.0}, {kHigh, 0.3, 0.25, 1.0},
      {kHigh, 0.5, 0.75, 1.0}, {kHigh, 0.9, 0.5, 1.0}, {kHigh, 0.99, 0.0, 1.0}, {kHigh, 0.99, 0.5, 1.0}};
  for (double rate : {48000.0, 88200.0, 96000.0}) {
    for (const Case& c : cases) {
      for (double f : {200.0, 500.0, 2000.0, 5000.0, 8000.0, 12000.0, 16000.0}) {
        const double reference = GainDb(c.mode, 44100.0, f, c.c, c.r);
        if (c.mode == kHigh && reference < -60.0) continue;
        EXPECT_NEAR(GainDb(c.mode, rate, f, c.c, c.r), reference, c.tolerance)
            << rate << " Hz, mode " << c.mode << ", cutoff " << c.c << ", resonance " << c.r << ", at " << f
            << " Hz";
      }
    }
  }
}

// Settings that move fast or jump across the whole range (an envelope opening the filter, a new
// program) swing at other rates about as far as at 44.1 kHz, with and without resonance: the
// memories never wind up (an open filter's phase lets a sawtooth's edges overshoot by up to a
// quarter at high rates, where more of its harmonics pass).
TEST(QfFilterPaulKellett, MovingAndJumpingSettingsStayAsTameAsAt44100) {
  auto peak = [](double rate, int32_t mode, double r) {
    QfFilterPaulKellett filter;
    filter.SetMode(mode);
    filter.SetSampleRate(rate);
    filter.Reset();
    double phase = 0.0, highest = 0.0;
    const int n = static_cast<int>(rate);
    for (int i = 0; i < n; ++i) {
      const double t = i / rate;
      // Opens over 10 ms, then jumps between closed and open every 50 ms.
      const double c = t < 0.01 ? 0.6 * t / 0.01 : (static_cast<int>(t / 0.05) % 2 ? 0.0 : 0.99);
      phase += 130.0 / rate;
      phase -= std::floor(phase);
      highest = std::max(highest, std::fabs(filter.Process(2.0 * phase - 1.0, c, r)));
    }
    return highest;
  };
  for (int32_t mode : {QfFilterPaulKellett::kLowPass, QfFilterPaulKellett::kHighPass}) {
    for (double r : {0.0, 0.5, 0.9}) {
      const double reference = peak(44100.0, mode, r);
      for (double rate : {48000.0, 96000.0, 192000.0})
        EXPECT_LT(peak(rate, mode, r), 1.5 * reference)
            << rate << " Hz, mode " << mode << ", resonance " << r;
    }
  }
}

// A reset filter sounds as a fresh one, whatever it took up before: at a rate where settings are
// taken up every few samples, the count to the next update starts again from the first sample.
TEST(QfFilterPaulKellett, AResetFilterSoundsAsAFreshOne) {
  for (double rate : {48000.0, 96000.0}) {
    auto run = [](QfFilterPaulKellett& filter) {
      std::vector<double> out;
      for (int i = 0; i < 200; ++i) out.push_back(filter.Process(std::sin(i * 0.3), 0.6 - i * 0.002, 0.4));
      return out;
    };
    QfFilterPaulKellett fresh;
    fresh.SetSampleRate(rate);
    QfFilterPaulKellett used;
    used.SetSampleRate(rate);
    // Ends on the settings the next run starts with, and part way between two updates.
    for (int i = 0; i < 37; ++i) used.Process(0.5, 0.6, 0.4);
    used.Reset();
    EXPECT_EQ(run(used), run(fresh)) << rate;
  }
}

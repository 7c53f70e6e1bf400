#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/blocks/QfFilterPaulKellett.h"

using namespace Quillfen;

namespace {

// Settled level in dB of a sine through the low-pass at cutoff c and resonance r.
double LowPassGainDb(double rate, double frequency, double c, double r) {
  QfFilterPaulKellett filter;
  filter.SetMode(QfFilterPaulKellett::kLowPass);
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

// All four stages keep their 44.1 kHz response up to 16 kHz at higher rates, also where a closed
// filter sits tens of dB down near the top of the band.
TEST(QfFilterPaulKellett, LowPassSoundsAtHigherRatesAsAt44100) {
  struct Case {
    double c, r, tolerance;
  };
  const Case cases[] = {{0.01, 0.0, 0.8}, {0.05, 0.0, 0.8}, {0.3, 0.0, 0.8}, {0.7, 0.0, 0.8},
                        {0.99, 0.0, 0.2}, {0.05, 0.5, 1.0}, {0.3, 0.5, 2.0}};
  for (double rate : {48000.0, 96000.0}) {
    for (const Case& c : cases) {
      for (double f : {500.0, 2000.0, 8000.0, 12000.0, 16000.0}) {
        EXPECT_NEAR(LowPassGainDb(rate, f, c.c, c.r), LowPassGainDb(44100.0, f, c.c, c.r), c.tolerance)
            << rate << " Hz, cutoff " << c.c << ", resonance " << c.r << ", at " << f << " Hz";
      }
    }
  }
}

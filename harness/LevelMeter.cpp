/*
 * Accumulates the peak and the sum of squares over both channels. Frames always count, even when a
 * sample is skipped as non-finite, so such a sample weighs in the RMS as a zero.
 */
#include "harness/LevelMeter.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace harness {

namespace {

double ToDbfs(double level) {
  return level > 0.0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

}  // namespace

void LevelMeter::Add(const double* left, const double* right, int frames) {
  for (const double* channel : {left, right}) {
    for (int i = 0; i < frames; ++i) {
      const double x = channel[i];
      if (!std::isfinite(x)) {
        nonFinite_ = true;
        continue;
      }
      peak_ = std::fmax(peak_, std::fabs(x));
      sumOfSquares_ += x * x;
    }
  }
  frames_ += frames;
}

double LevelMeter::PeakDbfs() const { return ToDbfs(peak_); }

double LevelMeter::RmsDbfs() const {
  // Both channels share one mean, hence 2 × frames; a full-scale square wave on both channels
  // gives a mean of 1, so the RMS is 0 dBFS.
  return frames_ > 0 ? ToDbfs(std::sqrt(sumOfSquares_ / (2.0 * static_cast<double>(frames_)))) : ToDbfs(0.0);
}

}  // namespace harness

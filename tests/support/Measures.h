#pragma once

// What tests measure of a signal: peak, level in dB, finiteness and frequency, and a unit's gain
// for a sine.

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "engine/core/SampleBuffers.h"

namespace measure {

// The largest magnitude, or infinity when a value is not finite (so no NaN hides under a peak).
double Peak(const double* x, size_t n);
inline double Peak(const std::vector<double>& x, size_t from = 0) {
  return from < x.size() ? Peak(x.data() + from, x.size() - from) : 0.0;
}

// An amplitude as dB (20 log10).
inline double Db(double amplitude) { return 20.0 * std::log10(amplitude); }

bool AllFinite(const double* x, size_t n);
inline bool AllFinite(const std::vector<double>& x) { return AllFinite(x.data(), x.size()); }

// The frequency in Hz of a periodic signal, from the first to the last of its rising zero crossings
// (each placed between its two samples by a straight line); 0 with fewer than two crossings.
double Frequency(const double* x, size_t n, double sampleRate);

// Settled level in dB of a sine through a unit's Process, in blocks of 1024. The first eight blocks
// are skipped: a 20 Hz high-pass takes some 4000 samples to settle after the sine starts, longer
// after a sample-rate glide.
template <class Unit>
double SineGainDb(Unit& unit, double frequency, double rate) {
  Quillfen::StereoBuffer b(1024);
  double in = 0.0, out = 0.0;
  for (int block = 0; block < 16; ++block) {
    for (int i = 0; i < 1024; ++i)
      b.left[i] = b.right[i] = std::sin(2.0 * std::numbers::pi * frequency * (block * 1024 + i) / rate);
    if (block >= 8)
      for (int i = 0; i < 1024; ++i) in += b.left[i] * b.left[i];
    unit.Process(b, 1024);
    if (block >= 8)
      for (int i = 0; i < 1024; ++i) out += b.left[i] * b.left[i];
  }
  return 10.0 * std::log10(out / in);
}

}  // namespace measure

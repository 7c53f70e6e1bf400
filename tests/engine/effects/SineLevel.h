#pragma once

#include <cmath>
#include <numbers>

#include "engine/core/SampleBuffers.h"

namespace unit_test {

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

}  // namespace unit_test

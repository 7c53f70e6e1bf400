#pragma once

#include <cstdint>
#include <vector>

#include "engine/waveforms/FftInPlace.h"

namespace Quillfen {

// One band-limited version of a cycle.
struct WaveTableLevel {
  double topFrequency = 0.0;  // serves increments (cycles per sample) below this value
  int32_t length = 0;
  std::vector<double> samples;
};

// A single cycle as up to 32 band-limited levels an octave apart, richest first. All levels share
// the gain that brings the richest to a peak of 0.999. Built outside the audio path.
struct WaveTable {
  static constexpr int kMaxLevels = 32;

  void Build(const double cycle[kFftSize]);
  void AddLevels(double re[kFftSize], double im[kFftSize]);
  double AddLevel(double re[kFftSize], double im[kFftSize], double scale, double topFrequency);
  void Clear();

  uint16_t levelCount = 0;
  WaveTableLevel levels[kMaxLevels];
};

}  // namespace Quillfen

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/waveforms/FftInPlace.h"

namespace Quillfen {

// One band-limited version of a cycle.
struct WaveTableLevel {
  double topFrequency = 0.0;  // serves increments (cycles per sample) below this value
  int32_t length = 0;
  std::span<const double> samples;
};

// Memory for the levels of many tables at once, written once while they are built and then only
// read: one block for all, which the system backs with large pages where it can, since touching
// fresh memory page by page costs more than computing the levels. The block lives while anything
// holds Memory(). Room is taken from the system as it is written, so the size may be generous.
class WaveTableStore {
 public:
  explicit WaveTableStore(size_t values);
  // Room for `count` values, or null when not that much is left.
  double* Take(size_t count);
  const std::shared_ptr<const void>& Memory() const { return memory_; }

 private:
  std::shared_ptr<const void> memory_;
  double* next_ = nullptr;
  size_t left_ = 0;
};

// A single cycle as up to 32 band-limited levels an octave apart, richest first. All levels share
// the gain that brings the richest to a peak of 0.999. Built outside the audio path.
struct WaveTable {
  static constexpr int kMaxLevels = 32;
  // The most levels one Build adds: one per octave of harmonics below the Nyquist bin.
  static constexpr int kLevelsPerBuild = 11;

  // The levels in memory of the table's own.
  void Build(const double cycle[kFftSize]);
  // The levels in the store's memory (in memory of the table's own should the store run out).
  void Build(const double cycle[kFftSize], WaveTableStore& store);
  // Adds the level of one spectrum (re and im are transformed in place); returns the gain used, which
  // the first level sets when scale is 0, or 0 when the table is full.
  double AddLevel(double re[kFftSize], double im[kFftSize], double scale, double topFrequency);
  void Clear();

  uint16_t levelCount = 0;
  WaveTableLevel levels[kMaxLevels];
  // What keeps the levels' samples alive.
  std::vector<std::shared_ptr<const void>> memory;

 private:
  // Stores the transformed spectrum's level from im into `to` (or into memory of its own when null).
  double StoreLevel(const double im[kFftSize], double scale, double topFrequency, double* to);
};

}  // namespace Quillfen

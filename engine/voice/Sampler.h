#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/AudioProcessingUnit.h"

namespace Quillfen {

// A mono recording read at a time in seconds, linearly interpolated, at the recording's own rate.
// It keeps no playback position: the caller passes the time since the note started.
class Sampler : public AudioProcessingUnit {
 public:
  Sampler() = default;

  // Copies n samples recorded at `rate` samples per second, growing the storage when needed.
  // Refuses (returns false, keeps the old recording) a null array, a negative count or a rate
  // that is not a positive number.
  bool SetData(const double* samples, int32_t n, double rate);
  // Plays n samples that outlive the sampler (the program's constant recordings) where they are,
  // without a copy; refuses what SetData refuses.
  bool UseConstantData(const double* samples, int32_t n, double rate);

  // The recording at t seconds; 0 before the start, at or after the end, and for a t that is
  // not a number.
  double GetSample(double t) const;

  int32_t Count() const { return count; }
  int32_t Capacity() const { return capacity; }
  double Length() const { return length; }
  double PlaybackRate() const { return playbackRate; }

 private:
  // Sets the recording played: the own copy or constant samples.
  bool Play(const double* samples, int32_t n, double rate);

  std::unique_ptr<double[]> data;
  const double* recording = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  double length = 0.0;
  double playbackRate = 44100.0;
};

}  // namespace Quillfen

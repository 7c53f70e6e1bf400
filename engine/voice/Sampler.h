#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/AudioProcessingUnit.h"

namespace Quillfen {

// A mono recording read at a time in seconds, at the recording's own rate. It keeps no playback
// position: the caller passes the time since the note started. Where the unit's sample rate equals
// the recording's, the reads fall on the recording's samples and are linearly interpolated; at any
// other rate a band-limited (windowed sinc) read keeps the recording's top end, which linear
// interpolation between the samples would dull by several decibels.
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

  // The rate at which the sampler is read; a rate that is not a positive number is ignored.
  void SetSampleRate(double rate) override;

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
  // Chooses the read for the two rates: linear where they agree, else the kernel's reach.
  void MatchRates();
  // The recording at position x (in its samples) through the windowed sinc.
  double BandLimitedRead(double x) const;

  std::unique_ptr<double[]> data;
  const double* recording = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  double length = 0.0;
  double playbackRate = 44100.0;
  // 0 where the rates agree; else how far (in recording samples) the kernel reaches either side,
  // and the factor that stretches it when the reading rate is the lower one.
  double kernelReach = 0.0;
  double kernelScale = 1.0;
};

}  // namespace Quillfen

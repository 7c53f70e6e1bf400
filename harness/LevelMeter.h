#pragma once

#include <cstdint>

namespace harness {

// The peak and RMS of a stereo signal over everything added, both channels together, in dBFS
// (full scale 1.0). Silence reads as minus infinity.
class LevelMeter {
 public:
  void Add(const double* left, const double* right, int frames);
  int64_t Frames() const { return frames_; }
  double Peak() const { return peak_; }
  double PeakDbfs() const;
  double RmsDbfs() const;
  // True once a sample that is not finite went by; such samples add nothing to peak or RMS.
  bool SawNonFinite() const { return nonFinite_; }

 private:
  int64_t frames_ = 0;
  double peak_ = 0.0;
  double sumOfSquares_ = 0.0;
  bool nonFinite_ = false;
};

}  // namespace harness

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quillfen {

// The two forms of a user's single-cycle wave file: headerless little-endian float64 samples (raw),
// or a RIFF/WAVE file of 1 or 2 channels. The files are outside input: every size field is checked
// against the bytes that are really there, and what cannot be read is refused, never guessed at.
class UserWaveFile {
 public:
  // Larger RIFF/WAVE files are refused.
  static constexpr int64_t kMaxWavBytes = 10485759;

  // True when the file name (not the folders above it) contains ".wav".
  static bool IsWavName(const std::string& path);

  // The whole file when it is a regular file of at most maxBytes bytes; false otherwise.
  static bool ReadBytes(const std::string& path, int64_t maxBytes, std::vector<uint8_t>& bytes);

  // Decodes RIFF/WAVE bytes into mono frames (a stereo frame is the mean of its two samples), integer
  // samples unscaled. False when the file is refused or holds no frames; frames is then undefined.
  static bool DecodeWav(const uint8_t* bytes, size_t size, std::vector<double>& frames);

  // Stretches m samples (m < cycleLength) to a cycle by linear interpolation, the last sample
  // standing in for the one after it; no samples give silence.
  static void Stretch(const double* samples, int64_t m, double* cycle, int cycleLength);

  // Sets every NaN or infinite value to 0.
  static void ZeroNonFinite(double* values, int64_t n);
};

}  // namespace Quillfen

#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>

namespace harness {

enum class SampleFormat { Float32, Float64, Pcm24 };

// Writes stereo float64 audio to a WAV file block by block, so renders of any length stream to disk.
class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  // False, with a one-line reason in error, when the file cannot be created. A file meant for more
  // frames than a WAV file's 32-bit sizes can count is written as RF64, the 64-bit form of WAV.
  bool Open(const std::string& path, int sampleRate, SampleFormat format, int64_t expectedFrames,
            std::string* error);
  // Appends frames frames of the two channels; false once a write fails, or when a WAV file would
  // grow past what its header can count.
  bool Write(const double* left, const double* right, int frames);
  // Finishes the file; false, with the reason, when a write or the finish failed.
  bool Close(std::string* error);

 private:
  static constexpr int kChunkFrames = 4096;
  SNDFILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
  bool tooLarge_ = false;
  int64_t framesLeft_ = 0;  // before a WAV header's sizes would wrap
  double interleaved_[2 * kChunkFrames] = {};
};

}  // namespace harness

#pragma once

#include <string>
#include <vector>

namespace harness {

enum class SampleFormat { Float32, Float64, Pcm24 };

// Writes interleaved-free stereo float64 audio as a WAV file. Returns false and fills error when the
// file cannot be written.
bool WriteWav(const std::string& path, const std::vector<double>& left, const std::vector<double>& right,
              int sampleRate, SampleFormat format, std::string* error);

}  // namespace harness

#include "harness/WavWriter.h"

#include <algorithm>

namespace harness {

WavWriter::~WavWriter() {
  if (file_ != nullptr) sf_close(file_);
}

bool WavWriter::Open(const std::string& path, int sampleRate, SampleFormat format, std::string* error) {
  if (file_ != nullptr) sf_close(file_);
  file_ = nullptr;
  failed_ = false;
  path_ = path;
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | (format == SampleFormat::Float32   ? SF_FORMAT_FLOAT
                                 : format == SampleFormat::Float64 ? SF_FORMAT_DOUBLE
                                                                   : SF_FORMAT_PCM_24);
  file_ = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file_ == nullptr) {
    if (error) *error = "cannot write '" + path + "': " + sf_strerror(nullptr);
    return false;
  }
  // Float formats keep levels above full scale as they are; PCM clips at full scale.
  sf_command(file_, SFC_SET_CLIPPING, nullptr, format == SampleFormat::Pcm24 ? SF_TRUE : SF_FALSE);
  return true;
}

bool WavWriter::Write(const double* left, const double* right, int frames) {
  if (file_ == nullptr || failed_) return false;
  for (int start = 0; start < frames && !failed_; start += kChunkFrames) {
    const int n = std::min(kChunkFrames, frames - start);
    for (int i = 0; i < n; ++i) {
      interleaved_[2 * i] = left[start + i];
      interleaved_[2 * i + 1] = right[start + i];
    }
    failed_ = sf_writef_double(file_, interleaved_, n) != n;
  }
  return !failed_;
}

bool WavWriter::Close(std::string* error) {
  if (file_ == nullptr) {
    if (error) *error = "no file open";
    return false;
  }
  bool ok = !failed_;
  if (!ok && error) *error = "cannot write '" + path_ + "': " + sf_strerror(file_);
  if (sf_close(file_) != 0 && ok) {
    ok = false;
    if (error) *error = "cannot finish '" + path_ + "'";
  }
  file_ = nullptr;
  return ok;
}

}  // namespace harness

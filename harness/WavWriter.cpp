#include "harness/WavWriter.h"

#include <algorithm>

#include "harness/SoundFile.h"

namespace harness {

WavWriter::~WavWriter() {
  if (file_ != nullptr) sf_close(file_);
}

namespace {

// The data a WAV file can hold: its RIFF size counts the whole file but its first eight bytes in 32
// bits, and the header's chunks take a few hundred bytes of that.
constexpr int64_t kWavDataLimit = int64_t{0xFFFFFFFF} - (int64_t{1} << 16);

int BytesPerFrame(SampleFormat format) {
  return 2 * (format == SampleFormat::Float32 ? 4 : format == SampleFormat::Float64 ? 8 : 3);
}

}  // namespace

bool WavWriter::Open(const std::string& path, int sampleRate, SampleFormat format, int64_t expectedFrames,
                     std::string* error) {
  if (file_ != nullptr) sf_close(file_);
  file_ = nullptr;
  failed_ = false;
  tooLarge_ = false;
  path_ = path;
  const int64_t wavFrames = kWavDataLimit / BytesPerFrame(format);
  // A render that fits stays a plain WAV file, which every reader takes.
  const bool rf64 = expectedFrames > wavFrames;
  framesLeft_ = rf64 ? INT64_MAX : wavFrames;
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format =
      (rf64 ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | (format == SampleFormat::Float32   ? SF_FORMAT_FLOAT
                                                 : format == SampleFormat::Float64 ? SF_FORMAT_DOUBLE
                                                                                   : SF_FORMAT_PCM_24);
  file_ = OpenSoundFile(path, SFM_WRITE, &info);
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
  if (frames > framesLeft_) {
    failed_ = tooLarge_ = true;
    return false;
  }
  framesLeft_ -= frames;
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
  if (!ok && error)
    *error = "cannot write '" + path_ + "': " +
             (tooLarge_ ? std::string("more audio than a WAV file can hold; ask for fewer seconds")
                        : std::string(sf_strerror(file_)));
  if (sf_close(file_) != 0 && ok) {
    ok = false;
    if (error) *error = "cannot finish '" + path_ + "'";
  }
  file_ = nullptr;
  return ok;
}

}  // namespace harness

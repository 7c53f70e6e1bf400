/*
 * Writes two channel vectors as one stereo WAV file through libsndfile in a single call, as 32-bit
 * float, 64-bit float or 24-bit PCM. Frames are interleaved into a scratch buffer 4096 at a time
 * and written chunk by chunk, stopping at the first short write.
 */
#include "harness/WavFile.h"

#include <sndfile.h>

#include <algorithm>

namespace harness {

bool WriteWav(const std::string& path, const std::vector<double>& left, const std::vector<double>& right,
              int sampleRate, SampleFormat format, std::string* error) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | (format == SampleFormat::Float32   ? SF_FORMAT_FLOAT
                                 : format == SampleFormat::Float64 ? SF_FORMAT_DOUBLE
                                                                   : SF_FORMAT_PCM_24);
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    if (error) *error = "cannot write '" + path + "': " + sf_strerror(nullptr);
    return false;
  }
  // Float formats keep levels above full scale as they are; PCM clips at full scale.
  sf_command(file, SFC_SET_CLIPPING, nullptr, format == SampleFormat::Pcm24 ? SF_TRUE : SF_FALSE);
  // Only frames that both channels have are written: with 1000 left and 1200 right samples, the
  // last 200 right samples are dropped.
  const size_t frames = std::min(left.size(), right.size());
  std::vector<double> chunk;
  constexpr size_t kChunk = 4096;
  chunk.resize(kChunk * 2);
  bool ok = true;
  for (size_t start = 0; start < frames && ok; start += kChunk) {
    // For 10000 frames the chunks are 4096, 4096 and 1808.
    const size_t n = std::min(kChunk, frames - start);
    for (size_t i = 0; i < n; ++i) {
      chunk[2 * i] = left[start + i];
      chunk[2 * i + 1] = right[start + i];
    }
    ok = sf_writef_double(file, chunk.data(), static_cast<sf_count_t>(n)) == static_cast<sf_count_t>(n);
  }
  if (!ok && error) *error = "cannot write '" + path + "': " + sf_strerror(file);
  // The file is closed even after a failed write. A close failure replaces error only when every
  // write succeeded, so the first cause is kept.
  if (sf_close(file) != 0 && ok) {
    ok = false;
    if (error) *error = "cannot finish '" + path + "'";
  }
  return ok;
}

}  // namespace harness

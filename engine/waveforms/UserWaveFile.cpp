/*
 * Parses the user's single-cycle wave files from raw bytes into doubles and reshapes short runs of
 * samples into full cycles. The unnamed-namespace helpers read each little-endian field byte by
 * byte, so results do not depend on the host's byte order. ReadBytes loads a file under a size
 * cap. DecodeWav uses those helpers to take the format fields and the data chunk from the header
 * and mix stereo down to mono. Stretch and ZeroNonFinite work on plain arrays of values.
 */
#include "engine/waveforms/UserWaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/waveforms/UserDataFolder.h"
#include "platform/runtime/Files.h"

namespace Quillfen {
namespace {

// Format tag at 20, channel count at 22 and bits per sample at 34; a data chunk that directly
// follows the fmt chunk has its tag at 36.
constexpr size_t kHeaderBytes = 44;  // the canonical header, data size at 40, samples from 44
constexpr uint16_t kFloatFormat = 3;

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool HasTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// For float, bytes is 4 or 8. For integers, 8-bit data is unsigned and centred by subtracting 128,
// so byte 0 gives -128 and 255 gives 127.
double DecodeSample(const uint8_t* p, int bytes, bool isFloat) {
  if (isFloat) {
    if (bytes == 4) {
      const uint32_t bits = U32(p);
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
    const uint64_t bits = static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  switch (bytes) {
    case 1:
      return static_cast<double>(p[0]) - 128.0;
    case 2:
      return static_cast<int16_t>(U16(p));
    // For example, bytes 00 00 80 become 0x80000000, which reads as -2147483648.
    case 3:
      // Unscaled like the other widths, but the three bytes sit at the top of a 32-bit value.
      return static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                  static_cast<uint32_t>(p[2]) << 24);
    default:
      return static_cast<int32_t>(U32(p));
  }
}

}  // namespace

// The match is case-sensitive and may sit anywhere in the name. "a.wav.bak" gives true, while
// "x.wav/a.raw" gives false because only "a.raw" is searched.
bool UserWaveFile::IsWavName(const std::string& path) {
  const size_t slash = path.rfind(kPathSeparator);
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return path.find(".wav", nameStart) != std::string::npos;
}

// An empty regular file gives true with no bytes. Any filesystem error, or a size above maxBytes,
// gives false before the file is opened.
bool UserWaveFile::ReadBytes(const std::string& path, int64_t maxBytes, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > static_cast<uintmax_t>(maxBytes)) return false;
  std::FILE* file = runtime::OpenFile(path, "rb");
  if (file == nullptr) return false;
  bytes.resize(static_cast<size_t>(size));
  const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  // A file that shrank while being read keeps only what was read.
  bytes.resize(got);
  return true;
}

bool UserWaveFile::DecodeWav(const uint8_t* bytes, size_t size, std::vector<double>& frames) {
  if (bytes == nullptr || size < kHeaderBytes) return false;
  if (!HasTag(bytes, "RIFF") || !HasTag(bytes + 8, "WAVE")) return false;
  // The RIFF size bounds the chunks when it is plausible; one that does not even cover the header
  // (left at 0 by streaming writers) is ignored, and none may reach past the end of the file.
  size_t end = size;
  // The 64-bit sum cannot wrap, even for a size field of 0xFFFFFFFF. A field of 0 gives riffEnd 8,
  // which is below the header, so end stays the file size.
  const uint64_t riffEnd = 8 + static_cast<uint64_t>(U32(bytes + 4));
  if (riffEnd >= kHeaderBytes && riffEnd < end) end = static_cast<size_t>(riffEnd);

  const bool isFloat = U16(bytes + 20) == kFloatFormat;
  const int channels = U16(bytes + 22);
  const int bits = U16(bytes + 34);
  if (channels != 1 && channels != 2) return false;
  const bool defined =
      isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!defined) return false;

  size_t start = 0;
  uint64_t declared = 0;
  if (HasTag(bytes + 36, "data")) {
    declared = U32(bytes + 40);
    start = kHeaderBytes;
  } else {
    // The chunk is found by scanning every byte offset for the tag, not by walking the chunk
    // sizes. A match always sets start to at least 52, so 0 still means not found.
    for (size_t p = kHeaderBytes; p + 8 <= end; ++p) {
      if (HasTag(bytes + p, "data")) {
        declared = U32(bytes + p + 4);
        start = p + 8;
        break;
      }
    }
    if (start == 0) return false;
  }
  const int sampleBytes = bits / 8;
  const size_t frameBytes = static_cast<size_t>(sampleBytes) * static_cast<size_t>(channels);
  // For example, 16-bit stereo has 4-byte frames: 10 held bytes give 2 frames, and the last 2
  // bytes are dropped.
  const uint64_t held = std::min<uint64_t>(declared, end - start);
  const size_t count = static_cast<size_t>(held / frameBytes);
  if (count == 0) return false;

  frames.resize(count);
  const uint8_t* p = bytes + start;
  for (size_t i = 0; i < count; ++i, p += frameBytes) {
    const double left = DecodeSample(p, sampleBytes, isFloat);
    frames[i] = channels == 2 ? (left + DecodeSample(p + sampleBytes, sampleBytes, isFloat)) * 0.5 : left;
  }
  return true;
}

// Since i < cycleLength, p stays below m and k is always a valid index. For m 3 and cycleLength 6,
// i 5 gives p 2.5 and k 2, so both points are samples[2].
void UserWaveFile::Stretch(const double* samples, int64_t m, double* cycle, int cycleLength) {
  if (m <= 0) {
    std::fill(cycle, cycle + cycleLength, 0.0);
    return;
  }
  for (int i = 0; i < cycleLength; ++i) {
    const double p = static_cast<double>(m) * i / cycleLength;
    const int64_t k = static_cast<int64_t>(p);
    const double c = p - static_cast<double>(k);
    const double after = k + 1 < m ? samples[k + 1] : samples[m - 1];
    cycle[i] = (1.0 - c) * samples[k] + c * after;
  }
}

void UserWaveFile::ZeroNonFinite(double* values, int64_t n) {
  for (int64_t i = 0; i < n; ++i)
    if (!std::isfinite(values[i])) values[i] = 0.0;
}

}  // namespace Quillfen

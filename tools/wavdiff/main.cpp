// wavdiff: compares two WAV files sample by sample, as float64: prints the frames, the largest
// difference between them and the number of samples that differ, and fails (exit 1) when their
// shapes differ or a difference is larger than the bound. The CI holds renders of the Windows build
// to those of the Linux build with it.
//
//   wavdiff A.wav B.wav [--bound 1e-9]      (bound 0: every bit the same)
#include <sndfile.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool ReadAll(const char* path, SF_INFO* info, std::vector<double>* samples) {
  *info = SF_INFO{};
  SNDFILE* file = sf_open(path, SFM_READ, info);
  if (file == nullptr) {
    std::fprintf(stderr, "wavdiff: cannot read '%s': %s\n", path, sf_strerror(nullptr));
    return false;
  }
  samples->resize(static_cast<size_t>(info->frames) * static_cast<size_t>(info->channels));
  const sf_count_t got = sf_readf_double(file, samples->data(), info->frames);
  sf_close(file);
  if (got != info->frames) {
    std::fprintf(stderr, "wavdiff: '%s' ends early\n", path);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  double bound = 0.0;
  if (argc == 5 && std::strcmp(argv[3], "--bound") == 0) {
    const char* end = argv[4] + std::strlen(argv[4]);
    if (std::from_chars(argv[4], end, bound).ptr != end || !(bound >= 0.0)) argc = 0;
  } else if (argc != 3) {
    argc = 0;
  }
  if (argc == 0) {
    std::fprintf(stderr, "usage: wavdiff A.wav B.wav [--bound B]\n");
    return 2;
  }
  SF_INFO a{}, b{};
  std::vector<double> left, right;
  if (!ReadAll(argv[1], &a, &left) || !ReadAll(argv[2], &b, &right)) return 2;
  if (a.frames != b.frames || a.channels != b.channels || a.samplerate != b.samplerate) {
    std::printf("different shapes: %lld x %d at %d Hz against %lld x %d at %d Hz\n",
                static_cast<long long>(a.frames), a.channels, a.samplerate, static_cast<long long>(b.frames),
                b.channels, b.samplerate);
    return 1;
  }
  double largest = 0.0;
  size_t differing = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    // Bits, not values: -0 against +0 and two NaNs count as they are stored.
    if (std::memcmp(&left[i], &right[i], sizeof(double)) != 0) ++differing;
    const double d = std::fabs(left[i] - right[i]);
    if (!(d <= largest)) largest = std::isnan(d) ? INFINITY : d;
  }
  std::printf("%lld frames, %zu of %zu samples differ, largest difference %.3g\n",
              static_cast<long long>(a.frames), differing, left.size(), largest);
  return (bound == 0.0 ? differing == 0 : largest <= bound) ? 0 : 1;
}

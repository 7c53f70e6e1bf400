#include "engine/waveforms/WaveTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/waveforms/LargePages.h"

namespace Quillfen {

namespace {

constexpr int kNyquist = kFftSize / 2;

}  // namespace

WaveTableStore::WaveTableStore(size_t values) {
  if (values == 0) return;
  const size_t bytes = values * sizeof(double);
  if (bytes >= kLargePage) memory_ = MapLargePages(bytes);
  if (!memory_) memory_ = std::shared_ptr<const void>(std::make_unique_for_overwrite<double[]>(values));
  next_ = static_cast<double*>(const_cast<void*>(memory_.get()));
  left_ = values;
}

double* WaveTableStore::Take(size_t count) {
  if (count > left_) return nullptr;
  double* taken = next_;
  next_ += count;
  left_ -= count;
  return taken;
}

void WaveTable::Build(const double cycle[kFftSize]) {
  WaveTableStore store(static_cast<size_t>(kLevelsPerBuild) * kFftSize);
  Build(cycle, store);
}

void WaveTable::Build(const double cycle[kFftSize], WaveTableStore& store) {
  const int16_t* reversed = BitReversedIndices();
  // The cycle goes in as the imaginary part, in the transform's order; the second transform of each
  // level brings it back there.
  const auto re = std::make_unique_for_overwrite<double[]>(kFftSize);
  const auto im = std::make_unique_for_overwrite<double[]>(kFftSize);
  for (int n = 0; n < kFftSize; ++n) {
    re[n] = 0.0;
    im[n] = cycle[reversed[n]];
  }
  FftOfBitReversed(re.get(), im.get());
  // The constant component and the Nyquist bin never reach a level.
  int h = 0;
  for (int k = kNyquist - 1; k >= 1; --k) {
    if (std::fabs(re[k]) + std::fabs(im[k]) >= 1e-6) {
      h = k;
      break;
    }
  }
  double top = h > 0 ? 0.6666666666666666 / h : 0.0;
  double scale = 0.0;
  const auto workRe = std::make_unique_for_overwrite<double[]>(kFftSize);
  const auto workIm = std::make_unique_for_overwrite<double[]>(kFftSize);
  bool stored = false;
  while (h > 0) {
    // Harmonics 1..h and their mirror images, written straight to their places in the transform's
    // order; everything else is 0.
    std::fill_n(workRe.get(), kFftSize, 0.0);
    std::fill_n(workIm.get(), kFftSize, 0.0);
    for (int k = 1; k <= h; ++k) {
      workRe[reversed[k]] = re[k];
      workIm[reversed[k]] = im[k];
      workRe[reversed[kFftSize - k]] = re[kFftSize - k];
      workIm[reversed[kFftSize - k]] = im[kFftSize - k];
    }
    FftOfBitReversed(workRe.get(), workIm.get());
    double* to = levelCount < kMaxLevels ? store.Take(kFftSize) : nullptr;
    stored = stored || to != nullptr;
    scale = StoreLevel(workIm.get(), scale, top, to);
    h /= 2;
    top *= 2.0;
  }
  if (stored && (memory.empty() || memory.back() != store.Memory())) memory.push_back(store.Memory());
}

double WaveTable::AddLevel(double re[kFftSize], double im[kFftSize], double scale, double topFrequency) {
  FftInPlace(re, im);
  return StoreLevel(im, scale, topFrequency, nullptr);
}

double WaveTable::StoreLevel(const double im[kFftSize], double scale, double topFrequency, double* to) {
  if (scale == 0.0) {
    double peak = 0.0;
    for (int n = 0; n < kFftSize; ++n) peak = std::max(peak, std::fabs(im[n]));
    // A silent spectrum (only a direct call can pass one) keeps the gain open for the next level
    // instead of scaling its zeros by infinity.
    if (peak > 0.0) scale = 0.999 / peak;
  }
  if (levelCount >= kMaxLevels) return 0.0;
  if (to == nullptr) {
    auto own = std::make_unique_for_overwrite<double[]>(kFftSize);
    to = own.get();
    memory.emplace_back(std::move(own));
  }
  // The transform leaves the cycle time-reversed and reading it backwards from the last element
  // starts it one sample early; the tables keep that advance.
  for (int n = 0; n < kFftSize; ++n) to[n] = scale * im[kFftSize - 1 - n];
  WaveTableLevel& level = levels[levelCount];
  level.topFrequency = topFrequency;
  level.length = kFftSize;
  level.samples = std::span<const double>(to, kFftSize);
  levelCount += 1;
  return scale;
}

void WaveTable::Clear() {
  for (WaveTableLevel& level : levels) level = WaveTableLevel{};
  levelCount = 0;
  std::vector<std::shared_ptr<const void>>().swap(memory);
}

}  // namespace Quillfen

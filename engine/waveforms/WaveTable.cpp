#include "engine/waveforms/WaveTable.h"

#include <algorithm>
#include <cmath>

namespace Quillfen {

void WaveTable::Build(const double cycle[kFftSize]) {
  // The cycle goes in as the imaginary part; the second transform in AddLevel brings it back there.
  std::vector<double> re(kFftSize, 0.0);
  std::vector<double> im(cycle, cycle + kFftSize);
  FftInPlace(re.data(), im.data());
  AddLevels(re.data(), im.data());
}

void WaveTable::AddLevels(double re[kFftSize], double im[kFftSize]) {
  constexpr int kNyquist = kFftSize / 2;
  re[0] = im[0] = re[kNyquist] = im[kNyquist] = 0.0;
  int h = 0;
  for (int k = kNyquist - 1; k >= 1; --k) {
    if (std::fabs(re[k]) + std::fabs(im[k]) >= 1e-6) {
      h = k;
      break;
    }
  }
  double top = h > 0 ? 0.6666666666666666 / h : 0.0;
  double scale = 0.0;
  std::vector<double> workRe(kFftSize);
  std::vector<double> workIm(kFftSize);
  while (h > 0) {
    std::fill(workRe.begin(), workRe.end(), 0.0);
    std::fill(workIm.begin(), workIm.end(), 0.0);
    for (int k = 1; k <= h; ++k) {
      workRe[k] = re[k];
      workIm[k] = im[k];
      workRe[kFftSize - k] = re[kFftSize - k];
      workIm[kFftSize - k] = im[kFftSize - k];
    }
    scale = AddLevel(workRe.data(), workIm.data(), scale, top);
    h /= 2;
    top *= 2.0;
  }
}

double WaveTable::AddLevel(double re[kFftSize], double im[kFftSize], double scale, double topFrequency) {
  FftInPlace(re, im);
  if (scale == 0.0) {
    double peak = 0.0;
    for (int n = 0; n < kFftSize; ++n) peak = std::max(peak, std::fabs(im[n]));
    // A silent spectrum (only a direct call can pass one) keeps the gain open for the next level
    // instead of scaling its zeros by infinity.
    if (peak > 0.0) scale = 0.999 / peak;
  }
  if (levelCount >= kMaxLevels) return 0.0;
  WaveTableLevel& level = levels[levelCount];
  level.topFrequency = topFrequency;
  level.length = kFftSize;
  level.samples.resize(kFftSize);
  // The transform leaves the cycle time-reversed and reading it backwards from the last element
  // starts it one sample early; the tables keep that advance.
  for (int n = 0; n < kFftSize; ++n) level.samples[n] = scale * im[kFftSize - 1 - n];
  levelCount += 1;
  return scale;
}

void WaveTable::Clear() {
  for (WaveTableLevel& level : levels) {
    std::vector<double>().swap(level.samples);
    level.topFrequency = 0.0;
    level.length = 0;
  }
  levelCount = 0;
}

}  // namespace Quillfen

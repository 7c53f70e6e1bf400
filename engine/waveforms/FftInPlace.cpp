#include "engine/waveforms/FftInPlace.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Quillfen {

void FftInPlace(double re[kFftSize], double im[kFftSize]) {
  // Decimation in time: bit-reversed order first, then the butterfly stages.
  for (int i = 0, j = 0; i < kFftSize; ++i) {
    if (i < j) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
    int bit = kFftSize >> 1;
    while (j & bit) {
      j ^= bit;
      bit >>= 1;
    }
    j |= bit;
  }
  for (int h = 1; h < kFftSize; h <<= 1) {
    const double stepRe = std::cos(std::numbers::pi / h);
    const double stepIm = -std::sin(std::numbers::pi / h);
    double wRe = 1.0;
    double wIm = 0.0;
    for (int group = 0; group < h; ++group) {
      for (int i = group; i < kFftSize; i += 2 * h) {
        const int k = i + h;
        const double tRe = wRe * re[k] - wIm * im[k];
        const double tIm = wRe * im[k] + wIm * re[k];
        re[k] = re[i] - tRe;
        im[k] = im[i] - tIm;
        re[i] = re[i] + tRe;
        im[i] = im[i] + tIm;
      }
      const double nextRe = wRe * stepRe - wIm * stepIm;
      wIm = wRe * stepIm + wIm * stepRe;
      wRe = nextRe;
    }
  }
}

}  // namespace Quillfen

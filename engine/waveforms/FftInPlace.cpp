#include "engine/waveforms/FftInPlace.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Quillfen {

namespace {

using TwoLanes = double __attribute__((vector_size(16)));

// The twiddle factors of every stage: those of the stage with half-span h at h..2h-1. Each stage
// starts at 1 and multiplies by cos(pi/h) - i sin(pi/h) from one butterfly group to the next, so the
// table holds exactly the values that stepping the factor along the groups produces.
struct Twiddles {
  Twiddles() {
    for (int h = 1; h < kFftSize; h <<= 1) {
      const double stepRe = std::cos(std::numbers::pi / h);
      const double stepIm = -std::sin(std::numbers::pi / h);
      double wRe = 1.0;
      double wIm = 0.0;
      for (int group = 0; group < h; ++group) {
        re[h + group] = wRe;
        im[h + group] = wIm;
        const double nextRe = wRe * stepRe - wIm * stepIm;
        wIm = wRe * stepIm + wIm * stepRe;
        wRe = nextRe;
      }
    }
  }
  double re[kFftSize];
  double im[kFftSize];
};

const Twiddles& StageTwiddles() {
  static const Twiddles twiddles;
  return twiddles;
}

TwoLanes Load(const double* p) {
  TwoLanes v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

void Store(double* p, TwoLanes v) { __builtin_memcpy(p, &v, sizeof v); }

}  // namespace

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
  const Twiddles& w = StageTwiddles();
  // The butterflies of one stage are independent of each other, so each block of 2h values is
  // swept in turn, two groups side by side; every butterfly computes what it always computed.
  for (int i = 0; i < kFftSize; i += 2) {
    const int k = i + 1;
    const double tRe = w.re[1] * re[k] - w.im[1] * im[k];
    const double tIm = w.re[1] * im[k] + w.im[1] * re[k];
    re[k] = re[i] - tRe;
    im[k] = im[i] - tIm;
    re[i] = re[i] + tRe;
    im[i] = im[i] + tIm;
  }
  for (int h = 2; h < kFftSize; h <<= 1) {
    for (int block = 0; block < kFftSize; block += 2 * h) {
      double* const r0 = re + block;
      double* const i0 = im + block;
      double* const r1 = r0 + h;
      double* const i1 = i0 + h;
      for (int group = 0; group < h; group += 2) {
        const TwoLanes wRe = Load(w.re + h + group);
        const TwoLanes wIm = Load(w.im + h + group);
        const TwoLanes xRe = Load(r1 + group);
        const TwoLanes xIm = Load(i1 + group);
        const TwoLanes tRe = wRe * xRe - wIm * xIm;
        const TwoLanes tIm = wRe * xIm + wIm * xRe;
        const TwoLanes aRe = Load(r0 + group);
        const TwoLanes aIm = Load(i0 + group);
        Store(r1 + group, aRe - tRe);
        Store(i1 + group, aIm - tIm);
        Store(r0 + group, aRe + tRe);
        Store(i0 + group, aIm + tIm);
      }
    }
  }
}

}  // namespace Quillfen

#include "engine/waveforms/FftInPlace.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/WideKernels.h"

namespace Quillfen {

namespace {

// The twiddle factors of every stage: those of the stage with half-span h at h..2h-1. Each stage
// starts at 1 and multiplies by cos(pi/h) - i sin(pi/h) from one butterfly group to the next, so the
// table holds exactly the values that stepping the factor along the groups produces.
struct Twiddles {
  Twiddles() {
    for (int h = 1; h < kFftSize; h <<= 1) {
      const double stepRe = Cos(std::numbers::pi / h);
      const double stepIm = -Sin(std::numbers::pi / h);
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

// The index pairs that trade places in the bit-reversed order, each pair once, and the reversed
// index of each index.
struct BitReversal {
  BitReversal() {
    int count = 0;
    for (int i = 0, j = 0; i < kFftSize; ++i) {
      reversed[i] = static_cast<int16_t>(j);
      if (i < j) pairs[count++] = {static_cast<int16_t>(i), static_cast<int16_t>(j)};
      int bit = kFftSize >> 1;
      while (j & bit) {
        j ^= bit;
        bit >>= 1;
      }
      j |= bit;
    }
  }
  // 4096 indices, of which 64 are their own reversal: (4096 - 64) / 2 pairs.
  std::pair<int16_t, int16_t> pairs[(kFftSize - 64) / 2];
  int16_t reversed[kFftSize];
};

const BitReversal& ReversalSwaps() {
  static const BitReversal reversal;
  return reversal;
}

// Each width spelled out: a vector size that depends on a template argument is not taken.
template <int W>
struct LanesOf;
template <>
struct LanesOf<1> {
  using Type = double;
};
template <>
struct LanesOf<2> {
  using Type = double __attribute__((vector_size(16)));
};
template <>
struct LanesOf<4> {
  using Type = double __attribute__((vector_size(32)));
};
template <int W>
using Lanes = typename LanesOf<W>::Type;

// By reference, so that no vector crosses a function boundary.
template <int W>
[[gnu::always_inline]] inline void Load(Lanes<W>& v, const double* p) {
  __builtin_memcpy(&v, p, sizeof v);
}

template <int W>
[[gnu::always_inline]] inline void Store(double* p, const Lanes<W>& v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// t = w x for complex w and x, each part formed as the single butterfly forms it.
template <typename V>
[[gnu::always_inline]] inline void Twiddle(const V& wRe, const V& wIm, const V& xRe, const V& xIm, V& tRe,
                                           V& tIm) {
  tRe = wRe * xRe - wIm * xIm;
  tIm = wRe * xIm + wIm * xRe;
}

// Two stages at once, with half-spans h and 2h, over the 4h values from `block`, W groups at a time
// (h a multiple of W): the butterflies of the first stage on the quarters 0/1 and 2/3, then those of
// the second on the quarters 0/2 and 1/3, the values held in registers in between. Every butterfly
// computes what it computes one stage at a time, whatever the width.
template <int W>
[[gnu::always_inline]] inline void StagePair(double* re, double* im, const Twiddles& w, int h, int block) {
  using V = Lanes<W>;
  double* const r = re + block;
  double* const i = im + block;
  for (int group = 0; group < h; group += W) {
    const int q0 = group, q1 = group + h, q2 = group + 2 * h, q3 = group + 3 * h;
    V aRe[4], aIm[4];
    Load<W>(aRe[0], r + q0);
    Load<W>(aIm[0], i + q0);
    Load<W>(aRe[1], r + q1);
    Load<W>(aIm[1], i + q1);
    Load<W>(aRe[2], r + q2);
    Load<W>(aIm[2], i + q2);
    Load<W>(aRe[3], r + q3);
    Load<W>(aIm[3], i + q3);
    V wRe, wIm, tRe, tIm;
    Load<W>(wRe, w.re + h + group);
    Load<W>(wIm, w.im + h + group);
    Twiddle(wRe, wIm, aRe[1], aIm[1], tRe, tIm);
    const V b1Re = aRe[0] - tRe, b1Im = aIm[0] - tIm, b0Re = aRe[0] + tRe, b0Im = aIm[0] + tIm;
    Twiddle(wRe, wIm, aRe[3], aIm[3], tRe, tIm);
    const V b3Re = aRe[2] - tRe, b3Im = aIm[2] - tIm, b2Re = aRe[2] + tRe, b2Im = aIm[2] + tIm;
    Load<W>(wRe, w.re + 2 * h + group);
    Load<W>(wIm, w.im + 2 * h + group);
    Twiddle(wRe, wIm, b2Re, b2Im, tRe, tIm);
    const V c2Re = b0Re - tRe, c2Im = b0Im - tIm, c0Re = b0Re + tRe, c0Im = b0Im + tIm;
    Load<W>(wRe, w.re + 3 * h + group);
    Load<W>(wIm, w.im + 3 * h + group);
    Twiddle(wRe, wIm, b3Re, b3Im, tRe, tIm);
    const V c3Re = b1Re - tRe, c3Im = b1Im - tIm, c1Re = b1Re + tRe, c1Im = b1Im + tIm;
    Store<W>(r + q0, c0Re);
    Store<W>(i + q0, c0Im);
    Store<W>(r + q1, c1Re);
    Store<W>(i + q1, c1Im);
    Store<W>(r + q2, c2Re);
    Store<W>(i + q2, c2Im);
    Store<W>(r + q3, c3Re);
    Store<W>(i + q3, c3Im);
  }
}

// The stage pairs whose blocks fit the first-level cache run block by block, all of them on one block
// before the next; the widest pair sweeps the whole array.
constexpr int kLocalSpan = 1024;
static_assert(kFftSize == 4 * kLocalSpan, "the stages after the local ones form one pair");

// Every block the stages look at spans a multiple of four values and starts at one, so whether a
// block holds only +0 is known from groups of four.
constexpr int kGroup = 4;
constexpr int kGroups = kFftSize / kGroup;

// The butterfly stages after the bit reversal. `nonZero` counts, up to each group of four, the groups
// with a value that is not +0 in either part: a block of +0 values stays +0 through every stage
// within it (a sum or difference of +0 and a zero product is +0), so it is left as it is, and a
// butterfly of +0 values gives +0 whether it runs or not. The band-limited spectra of the upper
// levels are mostly such blocks in the narrow stages.
template <int W>
[[gnu::always_inline]] inline void Stages(double* re, double* im, const int32_t* nonZero) {
  const Twiddles& w = StageTwiddles();
  auto zero = [nonZero](int from, int size) {
    return nonZero[static_cast<unsigned>(from + size) / kGroup] ==
           nonZero[static_cast<unsigned>(from) / kGroup];
  };
  auto pair = [&](int h, int from, int to) {
    for (int block = from; block < to; block += 4 * h) {
      if (zero(block, 4 * h)) continue;
      if (h == 1) {
        StagePair<1>(re, im, w, 1, block);
      } else if (h < W) {
        StagePair<2>(re, im, w, h, block);
      } else {
        StagePair<W>(re, im, w, h, block);
      }
    }
  };
  for (int local = 0; local < kFftSize; local += kLocalSpan) {
    if (zero(local, kLocalSpan)) continue;
    for (int h = 1; h < kLocalSpan; h <<= 2) pair(h, local, local + kLocalSpan);
  }
  pair(kLocalSpan, 0, kFftSize);
}

void StagesBaseline(double* re, double* im, const int32_t* nonZero) { Stages<2>(re, im, nonZero); }

#if QUILLFEN_WIDE_KERNELS
[[gnu::target(QUILLFEN_WIDE_TARGET), gnu::flatten]] void StagesWide(double* re, double* im,
                                                                    const int32_t* nonZero) {
  Stages<4>(re, im, nonZero);
}

#else
void StagesWide(double* re, double* im, const int32_t* nonZero) { Stages<2>(re, im, nonZero); }

#endif

}  // namespace

void FftInPlace(double re[kFftSize], double im[kFftSize]) {
  // Decimation in time: bit-reversed order first, then the butterfly stages.
  for (const std::pair<int16_t, int16_t>& swap : ReversalSwaps().pairs) {
    std::swap(re[swap.first], re[swap.second]);
    std::swap(im[swap.first], im[swap.second]);
  }
  FftOfBitReversed(re, im);
}

void FftOfBitReversed(double re[kFftSize], double im[kFftSize]) {
  int32_t nonZero[kGroups + 1];
  nonZero[0] = 0;
  for (int g = 0; g < kGroups; ++g) {
    uint64_t bits = 0;
    for (int i = g * kGroup; i < (g + 1) * kGroup; ++i)
      bits |= std::bit_cast<uint64_t>(re[i]) | std::bit_cast<uint64_t>(im[i]);
    nonZero[g + 1] = nonZero[g] + (bits == 0 ? 0 : 1);
  }
  if (WideKernels()) {
    StagesWide(re, im, nonZero);
  } else {
    StagesBaseline(re, im, nonZero);
  }
}

const int16_t* BitReversedIndices() { return ReversalSwaps().reversed; }

}  // namespace Quillfen

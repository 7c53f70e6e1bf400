/*
 * Checks the in-place FFT against a direct DFT and, bit for bit, against a textbook radix-2 loop
 * on both kernel paths; then the wave table built from one cycle (its octave levels, their tops
 * and shared gain, its cap on stored levels and its optional shared store); then the oscillator
 * that picks a level from its phase increment and reads it with linear interpolation. The helpers
 * sample a function of phase into one cycle and measure a level's peak and harmonic magnitudes
 * with the same FFT under test. Kernel choice is global state set through UseWideKernels, so the
 * bit-exact test sets it back to wide at its end.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "engine/core/WideKernels.h"
#include "engine/waveforms/FftInPlace.h"
#include "engine/waveforms/WaveTable.h"
#include "engine/waveforms/WaveTableOscillator.h"

using namespace Quillfen;

namespace {

std::vector<double> Cycle(double (*f)(double)) {
  std::vector<double> c(kFftSize);
  // Phase runs n/kFftSize, from 0 up to just under 1, so sample kFftSize would repeat sample 0 and
  // is left out.
  for (int n = 0; n < kFftSize; ++n) c[n] = f(static_cast<double>(n) / kFftSize);
  return c;
}

double Sine(double t) { return std::sin(2.0 * std::numbers::pi * t); }
double Saw(double t) { return 2.0 * t - 1.0; }  // every harmonic up to the Nyquist bin

double Peak(const WaveTableLevel& level) {
  double p = 0.0;
  for (double s : level.samples) p = std::max(p, std::fabs(s));
  return p;
}

// Magnitudes of the harmonics of one level.
std::vector<double> Spectrum(const WaveTableLevel& level) {
  // The imaginary part starts at zero, and for a real input the upper half of the bins mirrors the
  // lower, so only bins below kFftSize/2 are kept.
  std::vector<double> re(level.samples.begin(), level.samples.end()), im(kFftSize, 0.0);
  FftInPlace(re.data(), im.data());
  std::vector<double> mag(kFftSize / 2);
  for (int k = 0; k < kFftSize / 2; ++k) mag[k] = std::hypot(re[k], im[k]);
  return mag;
}

}  // namespace

TEST(FftInPlace, MatchesTheDiscreteFourierTransform) {
  std::vector<double> re(kFftSize), im(kFftSize);
  for (int n = 0; n < kFftSize; ++n) {
    re[n] = std::sin(0.37 * n) + (n % 7) * 0.1;
    im[n] = std::cos(1.3 * n * n);
  }
  const std::vector<double> re0 = re, im0 = im;
  FftInPlace(re.data(), im.data());
  // Covers the constant bin, low bins, a middle one, the Nyquist bin 2048 and the last bin.
  for (int k : {0, 1, 5, 1000, 2048, 4095}) {
    std::complex<double> sum = 0.0;
    // k*n is reduced modulo kFftSize in long before scaling, which keeps the angle small: k = n =
    // 4095 gives 16769025, which leaves 1.
    for (int n = 0; n < kFftSize; ++n)
      sum += std::complex<double>(re0[n], im0[n]) *
             std::polar(1.0, -2.0 * std::numbers::pi * ((static_cast<long>(k) * n) % kFftSize) / kFftSize);
    EXPECT_NEAR(re[k], sum.real(), 1e-9) << k;
    EXPECT_NEAR(im[k], sum.imag(), 1e-9) << k;
  }
}

namespace {

// The transform as a textbook loop: bit reversal, then each stage over the whole array, every group's
// twiddle stepped along from 1.
void PlainTransform(std::vector<double>& re, std::vector<double>& im) {
  // j counts in bit-reversed order: clearing set bits from the top and then setting the first
  // clear one adds one from the high end. From i = 0, j becomes 2048, so i = 1 swaps with 2048;
  // testing i < j swaps each pair once.
  for (int i = 0, j = 0; i < kFftSize; ++i) {
    if (i < j) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
    int bit = kFftSize >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j |= bit;
  }
  // h is the half-span of a butterfly, and group g's twiddle is exp(-i*pi*g/h), reached by
  // repeated multiplication. The rounding that this stepping accumulates is what FftInPlace must
  // reproduce exactly.
  for (int h = 1; h < kFftSize; h <<= 1) {
    const double stepRe = std::cos(std::numbers::pi / h);
    const double stepIm = -std::sin(std::numbers::pi / h);
    double wRe = 1.0, wIm = 0.0;
    for (int group = 0; group < h; ++group) {
      for (int a = group; a < kFftSize; a += 2 * h) {
        const int b = a + h;
        const double tRe = wRe * re[b] - wIm * im[b];
        const double tIm = wRe * im[b] + wIm * re[b];
        re[b] = re[a] - tRe;
        im[b] = im[a] - tIm;
        re[a] = re[a] + tRe;
        im[a] = im[a] + tIm;
      }
      // The new real part waits in a temporary because the imaginary update still needs the old
      // wRe.
      const double nextRe = wRe * stepRe - wIm * stepIm;
      wIm = wRe * stepIm + wIm * stepRe;
      wRe = nextRe;
    }
  }
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  for (size_t n = 0; n < a.size(); ++n)
    if (std::bit_cast<uint64_t>(a[n]) != std::bit_cast<uint64_t>(b[n])) return false;
  return true;
}

}  // namespace

TEST(FftInPlace, GivesThePlainLoopsBitsOnEveryPathAndInput) {
  // The reordered stages, the skipped blocks of +0 and the four-wide butterflies must change no bit:
  // dense inputs, a purely imaginary cycle, band-limited spectra of every width (a -0 among them, which
  // is not skipped), and a lone value.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<std::pair<std::vector<double>, std::vector<double>>> inputs;
  std::vector<double> re(kFftSize), im(kFftSize);
  for (int n = 0; n < kFftSize; ++n) re[n] = value(random), im[n] = value(random);
  inputs.emplace_back(re, im);
  for (int n = 0; n < kFftSize; ++n) re[n] = 0.0, im[n] = value(random);
  inputs.emplace_back(re, im);
  // h is the highest bin filled, with its mirror kFftSize - h; bin 0 and bin 2048 stay +0. With h
  // = 2047 every other bin is filled; with h = 1 only bins 1 and 4095 are.
  for (int h : {2047, 700, 64, 9, 2, 1}) {
    std::fill(re.begin(), re.end(), 0.0);
    std::fill(im.begin(), im.end(), 0.0);
    for (int k = 1; k <= h; ++k) {
      re[k] = value(random), im[k] = value(random);
      re[kFftSize - k] = value(random), im[kFftSize - k] = k == h ? -0.0 : value(random);
    }
    inputs.emplace_back(re, im);
  }
  std::fill(re.begin(), re.end(), 0.0);
  std::fill(im.begin(), im.end(), 0.0);
  re[3] = 1.0;
  inputs.emplace_back(re, im);
  for (bool wide : {false, true}) {
    if (UseWideKernels(wide) != wide) continue;  // no AVX2 on this machine: the wide path cannot run
    for (size_t c = 0; c < inputs.size(); ++c) {
      std::vector<double> re1 = inputs[c].first, im1 = inputs[c].second;
      std::vector<double> re2 = re1, im2 = im1;
      FftInPlace(re1.data(), im1.data());
      PlainTransform(re2, im2);
      EXPECT_TRUE(SameBits(re1, re2) && SameBits(im1, im2)) << "input " << c << (wide ? " wide" : "");
    }
  }
  // Asks for the wide path again so the tests after this one do not inherit whatever the loop last
  // set.
  UseWideKernels(true);
}

TEST(WaveTable, SineGivesOneLevelAdvancedBySample) {
  WaveTable t;
  t.Build(Cycle(Sine).data());
  ASSERT_EQ(t.levelCount, 1);
  // A sine has one harmonic, so its single level's top is (2/3)/1.
  EXPECT_EQ(t.levels[0].topFrequency, 0.6666666666666666);
  EXPECT_EQ(t.levels[0].length, 4096);
  EXPECT_NEAR(Peak(t.levels[0]), 0.999, 1e-12);
  // Sample n holds the sine at phase (n + 1)/4096, one sample ahead of the input.
  for (int n : {0, 1, 1023, 2047, 4095})
    EXPECT_NEAR(t.levels[0].samples[n], 0.999 * Sine((n + 1) / 4096.0), 1e-12) << n;
}

TEST(WaveTable, FullBandwidthCycleGivesElevenOctaveLevels) {
  WaveTable t;
  t.Build(Cycle(Saw).data());
  ASSERT_EQ(t.levelCount, 11);
  // The saw fills 2047 harmonics, so level 0's top is (2/3)/2047. Each later level doubles the top
  // and keeps 2047 >> i harmonics: 1023 for level 1, 1 for level 10, and none for an eleventh.
  const double first = 0.6666666666666666 / 2047;
  EXPECT_NEAR(Peak(t.levels[0]), 0.999, 1e-12);
  std::vector<double> fundamental;
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(t.levels[i].topFrequency, first * std::ldexp(1.0, i)) << i;
    const std::vector<double> mag = Spectrum(t.levels[i]);
    const int harmonics = 2047 >> i;
    EXPECT_GT(mag[harmonics], 1e-3) << i;
    for (int k = harmonics + 1; k < kFftSize / 2; ++k) ASSERT_LT(mag[k], 1e-9) << i << " " << k;
    EXPECT_LT(mag[0], 1e-9) << i;  // no constant component
    fundamental.push_back(mag[1]);
  }
  // (2/3)*1024/2047: the top follows the doubling, not the count of one harmonic.
  EXPECT_NEAR(t.levels[10].topFrequency, 0.3334962, 1e-7);
  for (double f : fundamental) EXPECT_NEAR(f, fundamental[0], 1e-9);  // one gain for all levels
}

TEST(WaveTable, SilenceGivesNoLevelAndAFullTableStoresNoMore) {
  WaveTable silent;
  std::vector<double> zeros(kFftSize, 0.0);
  silent.Build(zeros.data());
  EXPECT_EQ(silent.levelCount, 0);
  std::vector<double> dc(kFftSize, 0.7);  // only a constant component, which is removed
  silent.Build(dc.data());
  EXPECT_EQ(silent.levelCount, 0);

  WaveTable t;
  const std::vector<double> saw = Cycle(Saw);
  // Build adds levels rather than replacing them: 11 + 11 + 11 would be 33, and only 32 are kept.
  for (int i = 0; i < 3; ++i) t.Build(saw.data());
  EXPECT_EQ(t.levelCount, 32);
  std::vector<double> re(kFftSize, 0.0), im(kFftSize, 0.0);
  re[1] = re[kFftSize - 1] = 1.0;
  EXPECT_EQ(t.AddLevel(re.data(), im.data(), 0.5, 0.1), 0.0);
  EXPECT_EQ(t.levelCount, 32);

  t.Clear();
  EXPECT_EQ(t.levelCount, 0);
  for (const WaveTableLevel& l : t.levels) {
    EXPECT_TRUE(l.samples.empty());
    EXPECT_EQ(l.length, 0);
    EXPECT_EQ(l.topFrequency, 0.0);
  }
}

TEST(WaveTable, LevelsInASharedStoreMatchTheirOwnAndOutliveTheStore) {
  // A store with room for every level, one with room for a few (the rest in memory of the table's
  // own), and the table's own memory alone: the same bits, still readable after the stores are gone.
  const std::vector<double> saw = Cycle(Saw);
  WaveTable own;
  own.Build(saw.data());
  // 12 cycles of room hold all 11 levels; 3 cycles plus 5 doubles hold three, and the 5 left over
  // cannot hold a fourth.
  for (size_t room : {size_t{12} * kFftSize, size_t{3} * kFftSize + 5}) {
    WaveTable stored;
    {
      WaveTableStore store(room);
      // The store is destroyed at the end of this block, before any level is read.
      stored.Build(saw.data(), store);
    }
    ASSERT_EQ(stored.levelCount, own.levelCount) << room;
    for (int i = 0; i < own.levelCount; ++i) {
      EXPECT_EQ(stored.levels[i].topFrequency, own.levels[i].topFrequency) << room << " " << i;
      EXPECT_EQ(std::memcmp(stored.levels[i].samples.data(), own.levels[i].samples.data(),
                            sizeof(double) * kFftSize),
                0)
          << room << " " << i;
    }
  }
}

TEST(WaveTableOscillator, PicksTheLevelForItsIncrement) {
  WaveTable real;
  real.Build(Cycle(Saw).data());
  // Same tops, but every level holds its own index so the output names the level played.
  WaveTable marked;
  marked.levelCount = real.levelCount;
  // The levels view the memory of these vectors, so marks must stay alive while marked is read.
  std::vector<std::vector<double>> marks;
  for (int i = 0; i < real.levelCount; ++i) marks.emplace_back(kFftSize, i);
  for (int i = 0; i < real.levelCount; ++i)
    marked.levels[i] = {real.levels[i].topFrequency, kFftSize, marks[i]};
  struct Case {
    double increment;
    int level;
  };
  // Tops run 0.000326 * 2^i, and the first level whose top reaches the increment is played: 0.001
  // is past level 1's 0.000651 and within level 2's 0.0013. Increments past level 10's 0.333 stay
  // at level 10.
  const Case cases[] = {{0.0, 0}, {0.0003, 0}, {0.001, 2}, {0.01, 5}, {0.2, 10}, {0.5, 10}, {3.0, 10}};
  for (const Case& c : cases) {
    WaveTableOscillator osc;
    osc.table = &marked;
    osc.increment = c.increment;
    EXPECT_EQ(osc.Next(), c.level) << c.increment;
  }
  EXPECT_NEAR(real.levels[5].topFrequency, 0.0104218, 1e-7);
}

TEST(WaveTableOscillator, InterpolatesAndWrapsToTheFirstSample) {
  WaveTable ramp;
  ramp.levelCount = 1;
  std::vector<double> rising(kFftSize);
  for (int n = 0; n < kFftSize; ++n) rising[n] = n;
  ramp.levels[0] = {1.0, kFftSize, rising};
  WaveTableOscillator osc;
  osc.table = &ramp;
  // Index 10.25 lies between the ramp's samples 10 and 11; adding 0.5 moves it by 2048 samples.
  osc.phase = 10.25 / kFftSize;
  osc.increment = 0.5;
  EXPECT_EQ(osc.Next(), 10.25);
  EXPECT_EQ(osc.phase, 2058.25 / kFftSize);
  // 4095.5/4096 + 0.5 passes 1 and wraps to 2047.5/4096.
  osc.phase = 4095.5 / kFftSize;
  EXPECT_EQ(osc.Next(), 2047.5);  // halfway between the last sample and sample 0
  EXPECT_EQ(osc.phase, 2047.5 / kFftSize);
}

TEST(WaveTableOscillator, SilentWithoutLevelsWhilePhaseAdvances) {
  const WaveTable empty;
  for (const WaveTable* table : {static_cast<const WaveTable*>(nullptr), &empty}) {
    WaveTableOscillator osc;
    EXPECT_EQ(osc.sampleRate, 44100.0);
    osc.table = table;
    osc.increment = 0.3;
    EXPECT_EQ(osc.Next(), 0.0);
    EXPECT_EQ(osc.Next(), 0.0);
    // The phase still advances by 0.3 on each call with no levels to play.
    EXPECT_EQ(osc.phase, 0.6);
  }
}

TEST(WaveTableOscillator, BadIncrementsStayInsideTheCycle) {
  WaveTable t;
  t.Build(Cycle(Sine).data());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Negative, tiny, NaN, infinite and huge increments; the sine's peak of 0.999 bounds the output.
  for (double increment : {-0.3, -1e-20, -7.5, nan, inf, 1e300}) {
    WaveTableOscillator osc;
    osc.table = &t;
    osc.increment = increment;
    for (int i = 0; i < 5; ++i) {
      const double y = osc.Next();
      EXPECT_LE(std::fabs(y), 1.0) << increment;
      EXPECT_GE(osc.phase, 0.0);
      EXPECT_LT(osc.phase, 1.0);
    }
  }
}

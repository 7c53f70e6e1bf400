#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/SampleBuffers.h"
#include "engine/effects/TempoDelay.h"
#include "tests/support/NonFinite.h"

using namespace Quillfen;

namespace {

// Index of the first non-zero sample of a channel, or -1.
int32_t FirstNonZero(const double* x, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (x[i] != 0.0) return i;
  return -1;
}

// One sample of the delay as the unit describes its step: the delayed value, fed back through the
// line's filter, and the input with the delayed value added at the wet level.
double PerSampleStep(const TempoDelay& d, std::vector<double>& line, size_t& pos, size_t length,
                     QfFilterPaulKellett& f, double in) {
  const double delayed = line[pos];
  const double x = delayed * d.feedback + in;
  line[pos] = f.Filter(std::fabs(x) < 1e-30 ? 0.0 : x);
  if (++pos >= length) pos = 0;
  return in + delayed * d.wet;
}

}  // namespace

TEST(TempoDelay, ConstructionAndSampleRate) {
  TempoDelay d;
  EXPECT_EQ(d.lineLength, 1024);
  EXPECT_EQ(d.lineLeft.size(), 1024u);
  EXPECT_EQ(d.filterLeft.mode, QfFilterPaulKellett::kLowPass);
  EXPECT_EQ(d.filterRight.cutoff, 0.75);
  EXPECT_EQ(d.filterRight.feedback, 0.0);
  d.posLeft = 700;
  d.SetSampleRate(44100.0);
  EXPECT_EQ(d.lineLength, 176400);
  EXPECT_EQ(d.lineRight.size(), 176400u);
  EXPECT_EQ(d.posLeft, 0);
  // Rates that give no line, or one too long to count, are refused.
  for (double bad : {0.0, -44100.0, 0.5, kNaN, kInf, 1e12}) {
    d.SetSampleRate(bad);
    EXPECT_EQ(d.lineLength, 176400) << bad;
    EXPECT_EQ(d.GetSampleRate(), 44100.0) << bad;
  }
  d.PrepareLines(200000);  // a block longer than four seconds grows the lines
  EXPECT_EQ(d.lineLength, 200000);
  EXPECT_EQ(d.lineLeft.size(), 200000u);
}

TEST(TempoDelay, TempoOnlyChangesForAPositiveNumber) {
  TempoDelay d;
  for (double bad : {0.0, -120.0, kNaN, kInf, -kInf}) {
    d.SetTempo(bad);
    EXPECT_EQ(d.tempo, 120.0);
    EXPECT_EQ(d.beat, 0.5);
  }
  d.SetTempo(100.0);
  EXPECT_EQ(d.tempo, 100.0);
  EXPECT_EQ(d.beat, 1.0 / (100.0 / 60.0));
}

TEST(TempoDelay, DelayLengthsFromTempoSpreadAndRate) {
  struct Case {
    double rate, bpm, spread;
    int32_t left, right;
  };
  const Case cases[] = {
      {44100.0, 120.0, 0.5, 22050, 22050},     // equal sides
      {44100.0, 120.0, 1.0, 24806, 19293},     // 1.125 and 0.875 beats
      {44100.0, 120.0, 0.0, 19293, 24806},     // and the other way round
      {48000.0, 90.0, 0.5, 32000, 32000},      //
      {44100.0, 20.0, 0.5, 132300, 132300},    // three seconds still fit
      {44100.0, 10.0, 0.5, 176400, 176400},    // six seconds are cut to the line
      {44100.0, 1e-300, 1.0, 176400, 176400},  // an enormous beat never overflows the count
      {44100.0, 1e9, 0.5, 0, 0},               // nor does a vanishing one go negative
  };
  for (const Case& c : cases) {
    TempoDelay d;
    d.SetSampleRate(c.rate);
    d.SetTempo(c.bpm);
    d.SetSpread(c.spread);
    EXPECT_EQ(d.DelayLength(d.factorLeft), c.left) << c.bpm << " " << c.spread;
    EXPECT_EQ(d.DelayLength(d.factorRight), c.right) << c.bpm << " " << c.spread;
  }
}

TEST(TempoDelay, ImpulseEchoesAfterEachSidesDelayAndFades) {
  TempoDelay d;
  d.SetSampleRate(44100.0);
  d.SetSpread(1.0);
  d.SetAmount(1.0);
  d.SetFeedback(0.5);
  d.SetDump(1.0);
  StereoBuffer io(60000);
  io.left[0] = 1.0;
  io.right[0] = 1.0;
  d.Process(io, 60000);
  io.left[0] = io.right[0] = 0.0;
  EXPECT_EQ(FirstNonZero(io.left, 60000), 24806);
  EXPECT_EQ(FirstNonZero(io.right, 60000), 19293);
  // Each round trip passes the dump filter once more; between inputs its stages hold still, so each
  // echo is one sample, about the feedback times the one before.
  QfFilterPaulKellett ref;
  ref.SetParameters(1.0, 0.0);
  const double first = ref.Filter(1.0);
  EXPECT_EQ(io.left[24806], first);
  EXPECT_EQ(io.right[19293], first);
  EXPECT_EQ(FirstNonZero(io.left + 24807, 24805), -1);
  EXPECT_EQ(io.left[2 * 24806], ref.Filter(first * 0.5));
  EXPECT_NEAR(io.left[2 * 24806], 0.5, 0.01);
}

TEST(TempoDelay, AtZeroAmountTheLinesStillFill) {
  TempoDelay d;
  d.SetSampleRate(44100.0);
  d.SetFeedback(0.0);
  StereoBuffer io(22050);
  for (int32_t i = 0; i < 22050; ++i) io.left[i] = io.right[i] = 0.25;
  d.Process(io, 22050);
  for (int32_t i = 0; i < 22050; ++i) ASSERT_EQ(io.left[i], 0.25);
  // The next beat plays what was written while the amount was 0.
  d.SetAmount(1.0);
  io.Clear();
  d.Process(io, 22050);
  EXPECT_GT(io.left[22049], 0.2);
  EXPECT_EQ(io.left[22049], io.right[22049]);
}

TEST(TempoDelay, PositionsStayInsideShorterAndReallocatedLines) {
  TempoDelay d;
  d.SetSampleRate(96000.0);
  d.SetTempo(30.0);  // two-second beat
  StereoBuffer io(150000);
  d.Process(io, 150000);
  EXPECT_EQ(d.posLeft, 150000);
  // A shorter delay still reads and writes the position it reached once, then starts over.
  d.SetTempo(240.0);
  d.Process(io, 1);
  EXPECT_EQ(d.posLeft, 0);
  d.SetTempo(30.0);
  d.Process(io, 150000);
  // A lower rate reallocates smaller lines and restarts both positions inside them.
  d.SetSampleRate(32000.0);
  EXPECT_EQ(d.lineLength, 128000);
  EXPECT_EQ(d.posLeft, 0);
  EXPECT_EQ(d.posRight, 0);
  for (int32_t i = 0; i < 150000; ++i) io.left[i] = io.right[i] = 0.1;
  d.SetAmount(1.0);
  d.Process(io, 150000);
  EXPECT_EQ(d.posLeft, 150000 - 64000 * 2);
}

// A delay at rest moves only its positions; woken by signal after a long silence (and a block of
// -0) it gives, bit for bit, what a plain per-sample run of lines and feedback filters gives. The
// spread moves while it rests: first shorter, so that echoes stay beyond the lengths in use, then
// longer, so that they are read again.
TEST(TempoDelay, WakingFromRestMatchesADelayThatNeverSlept) {
  for (const double amount : {0.0, 0.6}) {
    for (const bool moves : {false, true}) {
      TempoDelay d;
      d.SetSampleRate(1000.0);
      d.SetTempo(600.0);
      d.SetAmount(amount);
      d.SetFeedback(amount);
      d.SetDump(0.4);
      d.SetSpread(0.8);
      // The model: one sample at a time, exactly as the unit describes its step.
      std::vector<double> lineL(static_cast<size_t>(d.lineLength)), lineR(lineL);
      QfFilterPaulKellett fl = d.filterLeft, fr = d.filterRight;
      size_t pl = 0, pr = 0;
      auto model = [&](std::vector<double>& line, size_t& pos, size_t length, QfFilterPaulKellett& f,
                       double in) { return PerSampleStep(d, line, pos, length, f, in); };
      constexpr int32_t kBlock = 50;
      StereoBuffer io(kBlock);
      for (int block = 0; block < 400; ++block) {
        if (moves && block == 150) d.SetSpread(0.0);
        if (moves && block == 250) d.SetSpread(1.0);
        const auto lenLeft = static_cast<size_t>(d.DelayLength(d.factorLeft));
        const auto lenRight = static_cast<size_t>(d.DelayLength(d.factorRight));
        const bool loud = block < 2 || block >= 390;
        for (int32_t i = 0; i < kBlock; ++i) {
          io.left[i] = loud ? std::sin(0.05 * (block * kBlock + i)) : (block == 300 ? -0.0 : 0.0);
          io.right[i] = loud ? 0.5 * std::cos(0.07 * (block * kBlock + i)) : 0.0;
        }
        double expectL[kBlock], expectR[kBlock];
        for (int32_t i = 0; i < kBlock; ++i) {
          expectL[i] = model(lineL, pl, lenLeft, fl, io.left[i]);
          expectR[i] = model(lineR, pr, lenRight, fr, io.right[i]);
        }
        d.Process(io, kBlock);
        for (int32_t i = 0; i < kBlock; ++i) {
          ASSERT_EQ(std::bit_cast<uint64_t>(io.left[i]), std::bit_cast<uint64_t>(expectL[i]))
              << moves << " " << block << " " << i;
          ASSERT_EQ(std::bit_cast<uint64_t>(io.right[i]), std::bit_cast<uint64_t>(expectR[i]))
              << moves << " " << block << " " << i;
        }
        ASSERT_EQ(d.posLeft, static_cast<int64_t>(pl));
        ASSERT_EQ(d.posRight, static_cast<int64_t>(pr));
        if (block == 389 && !moves) {
          for (const double v : lineL) ASSERT_EQ(v, 0.0) << "the silence never brought the lines to rest";
          for (const double v : lineR) ASSERT_EQ(v, 0.0) << "the silence never brought the lines to rest";
        }
      }
    }
  }
}

// Filter inputs far out of the signal's range (up to where the stages' differences overflow), and
// values that are not finite, give what the per-sample step gives, with resonance and without; a block
// that comes out not finite is silenced and empties the lines and filters.
TEST(TempoDelay, HugeAndNonFiniteInputsMatchThePerSampleStep) {
  constexpr double kHuge = std::numeric_limits<double>::max();
  const double blocks[][3] = {
      {0.5, -0.25, 0.0},    {1e299, -1e300, 0.0}, {1e301, -1e301, 0.1}, {0.3, 0.2, 0.0},
      {kHuge, -kHuge, 0.0}, {-0.3, 0.1, 0.0},     {kNaN, 0.2, 0.0},     {0.4, -0.4, 0.0},
      {0.1, kInf, 1e-310},  {0.2, 0.1, 0.0},      {1e300, 0.0, -1e300}, {0.25, 0.5, 0.0},
  };
  for (const double resonance : {0.0, 0.6}) {
    TempoDelay d;
    d.SetSampleRate(1000.0);
    d.SetTempo(1500.0);  // 40 samples, shorter than a block
    d.SetAmount(0.5);
    d.SetFeedback(0.7);
    d.SetSpread(0.7);
    d.filterLeft.SetParameters(0.6, resonance);
    d.filterRight.SetParameters(0.6, resonance);
    std::vector<double> lineL(static_cast<size_t>(d.lineLength)), lineR(lineL);
    QfFilterPaulKellett fl = d.filterLeft, fr = d.filterRight;
    size_t pl = 0, pr = 0;
    auto step = [&](std::vector<double>& line, size_t& pos, size_t length, QfFilterPaulKellett& f,
                    double in) { return PerSampleStep(d, line, pos, length, f, in); };
    constexpr int32_t kBlock = 64;
    StereoBuffer io(kBlock);
    for (size_t block = 0; block < std::size(blocks); ++block) {
      const auto lenLeft = static_cast<size_t>(d.DelayLength(d.factorLeft));
      const auto lenRight = static_cast<size_t>(d.DelayLength(d.factorRight));
      double expectL[kBlock], expectR[kBlock];
      bool finite = true;
      for (int32_t i = 0; i < kBlock; ++i) {
        // The block's values in turn, one of them now and then, between samples of a tone.
        const double special = blocks[block][i % 3];
        io.left[i] = i % 5 == 0 ? special : std::sin(0.3 * i);
        io.right[i] = i % 7 == 0 ? -special : 0.5 * std::cos(0.2 * i);
        expectL[i] = step(lineL, pl, lenLeft, fl, io.left[i]);
        expectR[i] = step(lineR, pr, lenRight, fr, io.right[i]);
        finite = finite && std::isfinite(expectL[i]) && std::isfinite(expectR[i]);
      }
      if (!finite) {
        std::fill(std::begin(expectL), std::end(expectL), 0.0);
        std::fill(std::begin(expectR), std::end(expectR), 0.0);
        std::fill(lineL.begin(), lineL.end(), 0.0);
        std::fill(lineR.begin(), lineR.end(), 0.0);
        fl.Reset();
        fr.Reset();
      }
      d.Process(io, kBlock);
      for (int32_t i = 0; i < kBlock; ++i) {
        ASSERT_EQ(std::bit_cast<uint64_t>(io.left[i]), std::bit_cast<uint64_t>(expectL[i]))
            << resonance << " " << block << " " << i;
        ASSERT_EQ(std::bit_cast<uint64_t>(io.right[i]), std::bit_cast<uint64_t>(expectR[i]))
            << resonance << " " << block << " " << i;
      }
      for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(std::bit_cast<uint64_t>(d.filterLeft.stage[k]), std::bit_cast<uint64_t>(fl.stage[k]))
            << resonance << " " << block << " " << k;
        ASSERT_EQ(std::bit_cast<uint64_t>(d.filterRight.stage[k]), std::bit_cast<uint64_t>(fr.stage[k]))
            << resonance << " " << block << " " << k;
      }
      for (size_t j = 0; j < lineL.size(); ++j) {
        ASSERT_EQ(std::bit_cast<uint64_t>(d.lineLeft[j]), std::bit_cast<uint64_t>(lineL[j]))
            << block << " " << j;
        ASSERT_EQ(std::bit_cast<uint64_t>(d.lineRight[j]), std::bit_cast<uint64_t>(lineR[j]))
            << block << " " << j;
      }
    }
  }
}

#include "engine/effects/TempoDelay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/DspHelpers.h"

namespace Quillfen {

namespace {

// One side: read what was written one delay ago, write the filtered feedback plus the input.
inline double Step(double* line, int64_t& pos, int32_t length, QfFilterPaulKellett& filter, double feedback,
                   double wet, double input) {
  const double delayed = line[pos];
  // Tiny inputs go to zero, so the filter stops rather than decaying into subnormals.
  line[pos] = filter.Filter(FlushDenormal(delayed * feedback + input));
  ++pos;
  if (pos >= length) pos = 0;
  return input + delayed * wet;
}

// True when the n values that n steps from `pos` read are +0; `pos` is then where those steps leave
// it. Read in runs up to each wrap, as the steps move.
bool ZeroAlong(const double* line, int64_t& pos, int32_t length, int32_t n) {
  uint64_t bits = 0;
  int64_t p = pos;
  for (int64_t left = n; left > 0;) {
    // A position at or past the end (the line just got shorter) is read once, then the run wraps.
    const int64_t runEnd = p < length ? length : p + 1;
    const int64_t count = std::min(left, runEnd - p);
    for (int64_t k = 0; k < count; ++k) bits |= std::bit_cast<uint64_t>(line[p + k]);
    p += count;
    left -= count;
    if (p >= length) p = 0;
  }
  if (bits != 0) return false;
  pos = p;
  return true;
}

// Where n steps leave a position on a line of `length`: one at or past the end is read once and wraps.
int64_t AdvancePosition(int64_t pos, int32_t length, int32_t n) {
  if (n <= 0) return pos;
  if (pos >= length) {
    pos = 0;
    --n;
  }
  return length > 0 ? (pos + n) % length : 0;
}

// Stages and filter inputs up to this size keep the difference of two stages far from overflowing.
constexpr double kPlainRange = 1e300;

bool InPlainRange(const QfFilterPaulKellett& filter) {
  bool in = true;
  for (const double s : filter.stage) in &= std::fabs(s) <= kPlainRange;
  return in;
}

bool AllZero(const std::vector<double>& line) {
  uint64_t bits = 0;
  for (const double v : line) bits |= std::bit_cast<uint64_t>(v);
  return bits == 0;
}

}  // namespace

TempoDelay::TempoDelay() : lineLeft(static_cast<size_t>(lineLength), 0.0), lineRight(lineLeft) {
  for (QfFilterPaulKellett* f : {&filterLeft, &filterRight}) {
    f->SetMode(QfFilterPaulKellett::kLowPass);
    f->SetParameters(0.75, 0.0);
  }
}

void TempoDelay::SetSampleRate(double rate) {
  // Four seconds must fit an int32 count and hold at least one sample; any other rate is refused.
  const double seconds = std::isfinite(rate) ? std::trunc(rate * lengthFactor) : 0.0;
  if (!(seconds >= 1.0 && seconds <= std::numeric_limits<int32_t>::max() / 4)) return;
  sampleRate = rate;
  lineLength = 4 * static_cast<int32_t>(seconds);
  lineLeft.assign(static_cast<size_t>(lineLength), 0.0);
  lineRight.assign(static_cast<size_t>(lineLength), 0.0);
  posLeft = 0;
  posRight = 0;
  filterLeft.Reset();
  filterRight.Reset();
  linesClear = true;
}

void TempoDelay::PrepareLines(int32_t blockSize) {
  if (blockSize > lineLength) {
    lineLength = blockSize;
    lineLeft.resize(static_cast<size_t>(lineLength));
    lineRight.resize(static_cast<size_t>(lineLength));
  }
  std::fill(lineLeft.begin(), lineLeft.end(), 0.0);
  std::fill(lineRight.begin(), lineRight.end(), 0.0);
  linesClear = true;
}

void TempoDelay::SetTempo(double bpm) {
  // Hosts report 0 when they have no tempo; that, and anything else that is not a positive
  // number, keeps the last beat.
  if (!(std::isfinite(bpm) && bpm > 0.0) || bpm == tempo) return;
  tempo = bpm;
  beat = 1.0 / (bpm / 60.0);
}

void TempoDelay::SetAmount(double x) {
  if (std::isfinite(x)) wet = LimitSetting(x);
}

void TempoDelay::SetFeedback(double x) {
  // NaN would circulate in the lines for good.
  if (std::isfinite(x)) feedback = LimitSetting(x);
}

void TempoDelay::SetDump(double x) {
  if (!std::isfinite(x)) return;
  filterLeft.SetParameters(LimitSetting(x), filterLeft.resonance);
  filterRight.SetParameters(LimitSetting(x), filterRight.resonance);
}

void TempoDelay::SetSpread(double x) {
  if (!std::isfinite(x)) return;
  spread = x = LimitSetting(x);
  const double d = (x - 0.5) * 0.25;
  factorLeft = 1.0 + d;
  factorRight = 1.0 - d;
}

int32_t TempoDelay::DelayLength(double factor) const {
  // Limited in float64 before the conversion, so that no beat or spread can overflow the integer.
  const double samples = beat * factor * sampleRate;
  if (!(samples > 0.0)) return 0;
  if (samples >= lineLength) return lineLength;
  return static_cast<int32_t>(samples);
}

void TempoDelay::Process(StereoBuffer& io, int32_t n) {
  const int32_t lenLeft = DelayLength(factorLeft);
  const int32_t lenRight = DelayLength(factorRight);
  n = std::min(n, io.size);
  if (n <= 0) return;
  if (AtRest(io, n, lenLeft, lenRight)) return;
  // Locals, so that the writes to the block cannot make the compiler reload the filters and settings.
  QfFilterPaulKellett left = filterLeft;
  QfFilterPaulKellett right = filterRight;
  int64_t pl = posLeft;
  int64_t pr = posRight;
  double* lineL = lineLeft.data();
  double* lineR = lineRight.data();
  const double fb = feedback;
  const double w = wet;
  if (left.SameSettings(right)) {
    // Both feedback filters in the two lanes of one register; a side whose filter input is exactly 0
    // takes the one-filter step, which leaves its stages alone.
    const TwoLanes a = {left.Coefficient(), left.Coefficient()};
    const TwoLanes k = {left.feedback, left.feedback};
    const bool lowPass = left.mode == QfFilterPaulKellett::kLowPass;
    // Named registers rather than an array, which the compiler would keep in memory.
    TwoLanes s0 = {left.stage[0], right.stage[0]};
    TwoLanes s1 = {left.stage[1], right.stage[1]};
    TwoLanes s2 = {left.stage[2], right.stage[2]};
    TwoLanes s3 = {left.stage[3], right.stage[3]};
    auto store = [&] {
      left.stage[0] = s0[0], left.stage[1] = s1[0], left.stage[2] = s2[0], left.stage[3] = s3[0];
      right.stage[0] = s0[1], right.stage[1] = s1[1], right.stage[2] = s2[1], right.stage[3] = s3[1];
    };
    // Samples from i on; a run without resonance stops before the first input out of its range and
    // returns where it stopped.
    auto run = [&]<bool kWithoutResonance>(int32_t i) {
      for (; i < n; ++i) {
        const double inL = io.left[i];
        const double inR = io.right[i];
        const double delayedL = lineL[pl];
        const double delayedR = lineR[pr];
        const double xL = FlushDenormal(delayedL * fb + inL);
        const double xR = FlushDenormal(delayedR * fb + inR);
        if (kWithoutResonance && !(std::fabs(xL) <= kPlainRange && std::fabs(xR) <= kPlainRange)) break;
        if (xL == 0.0 || xR == 0.0) [[unlikely]] {
          store();
          lineL[pl] = left.Filter(xL);
          lineR[pr] = right.Filter(xR);
          s0 = TwoLanes{left.stage[0], right.stage[0]};
          s1 = TwoLanes{left.stage[1], right.stage[1]};
          s2 = TwoLanes{left.stage[2], right.stage[2]};
          s3 = TwoLanes{left.stage[3], right.stage[3]};
        } else {
          const TwoLanes x = {xL, xR};
          if constexpr (kWithoutResonance) {
            // The resonance's term, 0 times a finite difference, adds a zero that changes no sum here:
            // x is not 0, so x - s0 is never -0. Leaving it out takes s1 off s0's chain from one
            // sample to the next.
            s0 = s0 + a * (x - s0);
          } else {
            s0 = s0 + a * ((x - s0) + k * (s0 - s1));
          }
          s1 = s1 + a * (s0 - s1);
          s2 = s2 + a * (s1 - s2);
          s3 = s3 + a * (s2 - s3);
          const TwoLanes y = lowPass ? s3 : x - s3;
          lineL[pl] = y[0];
          lineR[pr] = y[1];
        }
        if (++pl >= lenLeft) pl = 0;
        if (++pr >= lenRight) pr = 0;
        io.left[i] = inL + delayedL * w;
        io.right[i] = inR + delayedR * w;
      }
      return i;
    };
    // Each stage moves towards its input, so stages and inputs inside the range keep the stages there
    // and every difference of two stages finite: 0 times it is then a zero.
    int32_t i = 0;
    if (left.feedback == 0.0 && InPlainRange(left) && InPlainRange(right))
      i = run.template operator()<true>(0);
    run.template operator()<false>(i);
    store();
  } else {
    for (int32_t i = 0; i < n; ++i) {
      io.left[i] = Step(lineL, pl, lenLeft, left, fb, w, io.left[i]);
      io.right[i] = Step(lineR, pr, lenRight, right, fb, w, io.right[i]);
    }
  }
  filterLeft = left;
  filterRight = right;
  posLeft = pl;
  posRight = pr;
  linesClear = false;
  restSamples = 0;
  if (io.SilenceIfNotFinite(n)) Reset();
}

bool TempoDelay::AtRest(StereoBuffer& io, int32_t n, int32_t lenLeft, int32_t lenRight) {
  // With silence coming in and silence to be read from both lines, every step writes back the 0 it
  // read, the filters take 0 and keep their stages, and out comes +0: only the positions move.
  for (int32_t i = 0; i < std::min(n, 8); ++i)
    if (io.left[i] != 0.0 || io.right[i] != 0.0) return false;
  bool sound = false;
  uint64_t bits = 0;  // all 0 when every input is +0
  for (int32_t i = 0; i < n; ++i) {
    sound |= (io.left[i] != 0.0) | (io.right[i] != 0.0);
    bits |= std::bit_cast<uint64_t>(io.left[i]) | std::bit_cast<uint64_t>(io.right[i]);
  }
  if (sound) return false;
  if (linesClear) {
    posLeft = AdvancePosition(posLeft, lenLeft, n);
    posRight = AdvancePosition(posRight, lenRight, n);
  } else {
    int64_t pl = posLeft;
    int64_t pr = posRight;
    if (!ZeroAlong(lineLeft.data(), pl, lenLeft, n) || !ZeroAlong(lineRight.data(), pr, lenRight, n))
      return false;
    posLeft = pl;
    posRight = pr;
    // Once the resting steps have been round both lines, every value they can reach is +0; a value
    // beyond a line's present length (it was longer) keeps the lines from counting as clear.
    const int64_t around = std::max(lenLeft, lenRight);
    if (restSamples < around && restSamples + n >= around)
      linesClear = AllZero(lineLeft) && AllZero(lineRight);
    restSamples += n;
  }
  // The input's zeros may be negative; the steps would have added +0 to them.
  if (bits != 0) {
    std::fill(io.left, io.left + n, 0.0);
    std::fill(io.right, io.right + n, 0.0);
  }
  return true;
}

void TempoDelay::Reset() {
  std::fill(lineLeft.begin(), lineLeft.end(), 0.0);
  std::fill(lineRight.begin(), lineRight.end(), 0.0);
  linesClear = true;
  filterLeft.Reset();
  filterRight.Reset();
}

}  // namespace Quillfen

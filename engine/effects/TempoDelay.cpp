#include "engine/effects/TempoDelay.h"

#include <emmintrin.h>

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

// Both sides' steps for `count` samples at once, both feedback filters (of the same settings) in the two
// lanes of one register; the pointers start at the block's sample and at both lines' positions, which do
// not wrap before the last of the steps. Returns the steps taken; a run without resonance stops before the
// first input out of its range. A side whose filter input is exactly 0 takes the one-filter step, which
// leaves its stages alone. Each output x adds x * 0 to `probe`: 0 for every finite x, NaN otherwise.
template <bool kWithoutResonance, bool kLowPass>
int32_t StepSideBySide(QfFilterPaulKellett& left, QfFilterPaulKellett& right, double* ioLeft, double* ioRight,
                       double* lineL, double* lineR, int32_t count, double feedback, double wet,
                       TwoLanes& probe) {
  const TwoLanes a = {left.Coefficient(), left.Coefficient()};
  const TwoLanes k = {left.feedback, left.feedback};
  const TwoLanes fb = {feedback, feedback};
  const TwoLanes w = {wet, wet};
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX));
  const __m128d tiny = _mm_set1_pd(kFlushThreshold);
  const __m128d plain = _mm_set1_pd(kPlainRange);
  // Named registers rather than an array, which the compiler would keep in memory.
  TwoLanes s0 = {left.stage[0], right.stage[0]};
  TwoLanes s1 = {left.stage[1], right.stage[1]};
  TwoLanes s2 = {left.stage[2], right.stage[2]};
  TwoLanes s3 = {left.stage[3], right.stage[3]};
  auto store = [&] {
    left.stage[0] = s0[0], left.stage[1] = s1[0], left.stage[2] = s2[0], left.stage[3] = s3[0];
    right.stage[0] = s0[1], right.stage[1] = s1[1], right.stage[2] = s2[1], right.stage[3] = s3[1];
  };
  const TwoLanes zero = {0.0, 0.0};
  TwoLanes finite = probe;
  int32_t i = 0;
  for (; i < count; ++i) {
    const TwoLanes in = {ioLeft[i], ioRight[i]};
    const TwoLanes delayed = {lineL[i], lineR[i]};
    TwoLanes x = delayed * fb + in;
    // Tiny inputs go to zero, so the filters stop rather than decaying into subnormals.
    const __m128d size = _mm_and_pd(x, magnitude);
    const __m128d flush = _mm_cmplt_pd(size, tiny);
    x = _mm_andnot_pd(flush, x);
    // Any lane out of the range, NaN included, or flushed to (or exactly) 0.
    const __m128d odd = kWithoutResonance ? _mm_or_pd(flush, _mm_cmpnle_pd(size, plain)) : flush;
    if (_mm_movemask_pd(odd) != 0) [[unlikely]] {
      if (kWithoutResonance && _mm_movemask_pd(_mm_cmpnle_pd(size, plain)) != 0) break;
      store();
      lineL[i] = left.Filter(x[0]);
      lineR[i] = right.Filter(x[1]);
      s0 = TwoLanes{left.stage[0], right.stage[0]};
      s1 = TwoLanes{left.stage[1], right.stage[1]};
      s2 = TwoLanes{left.stage[2], right.stage[2]};
      s3 = TwoLanes{left.stage[3], right.stage[3]};
    } else {
      if constexpr (kWithoutResonance) {
        // The resonance's term, 0 times a finite difference, adds a zero that changes no sum here: x is
        // not 0, so x - s0 is never -0. Leaving it out takes s1 off s0's chain from one sample to the
        // next.
        s0 = s0 + a * (x - s0);
      } else {
        s0 = s0 + a * ((x - s0) + k * (s0 - s1));
      }
      s1 = s1 + a * (s0 - s1);
      s2 = s2 + a * (s1 - s2);
      s3 = s3 + a * (s2 - s3);
      const TwoLanes y = kLowPass ? s3 : x - s3;
      lineL[i] = y[0];
      lineR[i] = y[1];
    }
    const TwoLanes out = in + delayed * w;
    ioLeft[i] = out[0];
    ioRight[i] = out[1];
    finite += out * zero;
  }
  store();
  probe = finite;
  return i;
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
  bool finite = true;
  if (left.SameSettings(right)) {
    // Each stage moves towards its input, so stages and inputs inside the range keep the stages there
    // and every difference of two stages finite: 0 times it is then a zero.
    bool withoutResonance = left.feedback == 0.0 && InPlainRange(left) && InPlainRange(right);
    const bool lowPass = left.mode == QfFilterPaulKellett::kLowPass;
    TwoLanes probe = {0.0, 0.0};
    // In runs up to the next wrap of either position, so that no step checks for one; a position at or
    // past the end (the line just got shorter) is read once, then wraps.
    for (int32_t i = 0; i < n;) {
      const int64_t toWrapL = pl < lenLeft ? lenLeft - pl : 1;
      const int64_t toWrapR = pr < lenRight ? lenRight - pr : 1;
      const auto count = static_cast<int32_t>(std::min<int64_t>({n - i, toWrapL, toWrapR}));
      const auto run = withoutResonance
                           ? (lowPass ? &StepSideBySide<true, true> : &StepSideBySide<true, false>)
                           : (lowPass ? &StepSideBySide<false, true> : &StepSideBySide<false, false>);
      const int32_t done =
          run(left, right, io.left + i, io.right + i, lineL + pl, lineR + pr, count, fb, w, probe);
      // A run without resonance stops before an input out of its range; the rest of the block keeps
      // the term.
      if (done < count) withoutResonance = false;
      if (done == 0) continue;
      i += done;
      pl += done;
      pr += done;
      if (pl >= lenLeft) pl = 0;
      if (pr >= lenRight) pr = 0;
    }
    finite = probe[0] == 0.0 && probe[1] == 0.0;
  } else {
    for (int32_t i = 0; i < n; ++i) {
      io.left[i] = Step(lineL, pl, lenLeft, left, fb, w, io.left[i]);
      io.right[i] = Step(lineR, pr, lenRight, right, fb, w, io.right[i]);
    }
    finite = !io.SilenceIfNotFinite(n);
  }
  filterLeft = left;
  filterRight = right;
  posLeft = pl;
  posRight = pr;
  linesClear = false;
  restSamples = 0;
  // A block that comes out not finite is silenced, and nothing that is not finite stays in the unit.
  if (!finite) {
    std::fill(io.left, io.left + n, 0.0);
    std::fill(io.right, io.right + n, 0.0);
    Reset();
  }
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

void TempoDelay::SkipSilence(int32_t n) {
  if (!linesClear || n <= 0) return;
  posLeft = AdvancePosition(posLeft, DelayLength(factorLeft), n);
  posRight = AdvancePosition(posRight, DelayLength(factorRight), n);
}

void TempoDelay::Reset() {
  std::fill(lineLeft.begin(), lineLeft.end(), 0.0);
  std::fill(lineRight.begin(), lineRight.end(), 0.0);
  linesClear = true;
  filterLeft.Reset();
  filterRight.Reset();
}

}  // namespace Quillfen

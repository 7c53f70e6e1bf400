#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/blocks/BiquadTweakedButterworthHP.h"
#include "engine/blocks/BiquadTweakedButterworthLP.h"
#include "engine/blocks/QfFilterPaulKellett.h"
#include "engine/core/Math.h"
#include "engine/core/SampleBuffers.h"
#include "engine/core/VoicingRate.h"
#include "engine/core/WideKernels.h"
#include "engine/voice/Note.h"
#include "engine/voice/NoteRecordKeys.h"
#include "engine/voice/OscFilterDesignMemo.h"
#include "engine/voice/VoiceMemos.h"

// The render pass of the voices: envelopes, then each oscillator's shaping, filter and pan, then the
// mix, in runs of samples.

namespace Quillfen {

namespace {

// Below this, drive never lowers the level: the gain is max(1, 7.77 x saturation).
constexpr double kMinDrive = 0.1287001287001287;
constexpr double kDriveGain = 7.77;
// The drive curve's scale: atan(1), the arctangent at full level.
const double kAtanOne = Atan(1.0);

// W values side by side, one lane each: a plain double for one, a vector of 2 or 4 otherwise. Every
// operation works lane by lane as on a lone double.
// (g++ takes a vector size that depends on a template argument as one double: each width is spelled.)
template <int32_t W>
struct LaneType;
template <>
struct LaneType<1> {
  using Type = double;
};
template <>
struct LaneType<2> {
  using Type = double __attribute__((vector_size(16)));
};
template <>
struct LaneType<4> {
  using Type = double __attribute__((vector_size(32)));
};
template <int32_t W>
using Lanes = typename LaneType<W>::Type;
// The lanes that hold m runs: 3 take a vector of 4.
constexpr int32_t LanesFor(int32_t m) { return m == 1 ? 1 : (m == 2 ? 2 : 4); }

template <class V>
[[gnu::always_inline]] inline double Lane(const V& v, int32_t j) {
  if constexpr (std::is_same_v<V, double>) {
    (void)j;
    return v;
  } else {
    return v[j];
  }
}
template <class V>
[[gnu::always_inline]] inline void SetLane(V& v, int32_t j, double x) {
  if constexpr (std::is_same_v<V, double>) {
    (void)j;
    v = x;
  } else {
    v[j] = x;
  }
}
// Whether lane j of a comparison holds, and whether any lane does.
template <class Mask>
[[gnu::always_inline]] inline bool LaneSet(const Mask& m, int32_t j) {
  if constexpr (std::is_same_v<Mask, bool>) {
    (void)j;
    return m;
  } else {
    return m[j] != 0;
  }
}
template <class Mask>
[[gnu::always_inline]] inline bool Any(const Mask& m) {
  if constexpr (std::is_same_v<Mask, bool>) {
    return m;
  } else {
    int64_t bits = 0;
    for (size_t j = 0; j < sizeof m / sizeof m[0]; ++j) bits |= m[j];
    return bits != 0;
  }
}

// One voice's run added into the block's sums, sample by sample; the pointers start at the run's first
// sample and none of the five sums overlaps another or an input.
[[gnu::always_inline]] inline void MixSamples(int32_t count, double velocity,
                                              const double* __restrict volumeLevel,
                                              const double* __restrict filterLevel,
                                              const double* __restrict left, const double* __restrict right,
                                              const double* __restrict click, const double* __restrict subIn,
                                              double* __restrict mixLeft, double* __restrict mixRight,
                                              double* __restrict sub, double* __restrict volumeSum,
                                              double* __restrict filterSum) {
  for (int32_t s = 0; s < count; ++s) {
    // Velocity counts twice: once in the envelope level and once here.
    const double gain = velocity * volumeLevel[s];
    const double c = click[s];
    mixLeft[s] += left[s] * gain + gain * c;
    mixRight[s] += right[s] * gain + gain * c;
    sub[s] += gain * subIn[s];
    volumeSum[s] += volumeLevel[s];
    filterSum[s] += filterLevel[s];
  }
}

void MixSamplesBaseline(int32_t count, double velocity, const double* volumeLevel, const double* filterLevel,
                        const double* left, const double* right, const double* click, const double* subIn,
                        double* mixLeft, double* mixRight, double* sub, double* volumeSum,
                        double* filterSum) {
  MixSamples(count, velocity, volumeLevel, filterLevel, left, right, click, subIn, mixLeft, mixRight, sub,
             volumeSum, filterSum);
}
#if QUILLFEN_WIDE_KERNELS
// Four samples at a time with AVX2, without fused multiply-add: each sample's value is the same.
[[gnu::target(QUILLFEN_WIDE_TARGET)]] void MixSamplesWide(
    int32_t count, double velocity, const double* volumeLevel, const double* filterLevel, const double* left,
    const double* right, const double* click, const double* subIn, double* mixLeft, double* mixRight,
    double* sub, double* volumeSum, double* filterSum) {
  MixSamples(count, velocity, volumeLevel, filterLevel, left, right, click, subIn, mixLeft, mixRight, sub,
             volumeSum, filterSum);
}
#endif

// A run whose levels stand still: the fade and both envelope levels, and the sums started at 0.
[[gnu::always_inline]] inline void FillRun(int32_t count, double fadeLevel, double volumeLevel,
                                           double filterLevel, double* __restrict fade,
                                           double* __restrict volume, double* __restrict filter,
                                           double* __restrict left, double* __restrict right) {
  for (int32_t s = 0; s < count; ++s) {
    fade[s] = fadeLevel;
    volume[s] = volumeLevel;
    filter[s] = filterLevel;
    left[s] = 0.0;
    right[s] = 0.0;
  }
}

void FillRunBaseline(int32_t count, double fadeLevel, double volumeLevel, double filterLevel, double* fade,
                     double* volume, double* filter, double* left, double* right) {
  FillRun(count, fadeLevel, volumeLevel, filterLevel, fade, volume, filter, left, right);
}
#if QUILLFEN_WIDE_KERNELS
[[gnu::target(QUILLFEN_WIDE_TARGET)]] void FillRunWide(int32_t count, double fadeLevel, double volumeLevel,
                                                       double filterLevel, double* fade, double* volume,
                                                       double* filter, double* left, double* right) {
  FillRun(count, fadeLevel, volumeLevel, filterLevel, fade, volume, filter, left, right);
}
#endif

// A run of one oscillator's samples y added into a voice's run sums at a pan that holds, as the
// oscillator's step adds each sample: beyond 0..1 an inverted share goes to the far side.
[[gnu::always_inline]] inline void AddPanned(int32_t count, double pan, const double* __restrict y,
                                             double* __restrict left, double* __restrict right) {
  if (pan < 0.5) {
    const double share = 2.0 * pan;
    for (int32_t s = 0; s < count; ++s) {
      right[s] += share * y[s];
      left[s] += y[s];
    }
  } else {
    const double share = 1.0 - 2.0 * (pan - 0.5);
    for (int32_t s = 0; s < count; ++s) {
      right[s] += y[s];
      left[s] += share * y[s];
    }
  }
}

// Whether n values from a and n from b share no element.
bool Apart(const double* a, const double* b, int32_t n) {
  const auto x = reinterpret_cast<uintptr_t>(a);
  const auto y = reinterpret_cast<uintptr_t>(b);
  const auto bytes = static_cast<uintptr_t>(n) * sizeof(double);
  return x + bytes <= y || y + bytes <= x;
}

}  // namespace

void Note::ReleaseEnvelopes() {
  releaseAt = kNoRelease;
  if (volumeEnvelope.stage != AdsrEnvelope::kIdle) volumeEnvelope.stage = AdsrEnvelope::kRelease;
  if (filterEnvelope.stage != AdsrEnvelope::kIdle) filterEnvelope.stage = AdsrEnvelope::kRelease;
}

// One voice's part of a render run: what its oscillators read and add into, and what the block
// carries from run to run.
struct Note::RenderRun {
  Note* voice = nullptr;
  int32_t begin = 0;        // where the voice starts in the block: its note's offset, or 0
  uint32_t firstIndex = 0;  // the samples since the note started at `begin`
  int32_t n = 0;            // the end of what this voice renders of the block
  bool on[kOscillatorCount] = {};
  double volumeScale = 0.0;
  double filterScale = 0.0;
  double g0 = 1.0;
  // Whether the run's fade and envelope levels are one value throughout (the envelopes hold).
  bool steady = false;
  double* lfoScope = nullptr;  // null when the voice writes no scope rows
  int32_t scopeEnd = 0;        // the voice's scope rows end here, where a later voice starts
  double fade[kRenderRun];
  double volumeLevel[kRenderRun];
  double filterLevel[kRenderRun];
  double left[kRenderRun];
  double right[kRenderRun];
  double lfoValue[kOscillatorCount][kRenderRun];
};

// One oscillator's share of a run: shapes, filters and pans its raw samples into the voice's run sums
// and writes its LFO values. Its state is copied in and out so that two of them can be stepped side
// by side, each exactly as on its own.
class Note::OscillatorRun {
 public:
  OscillatorRun(RenderRun& r, int32_t n, int32_t from, int32_t count)
      : voice(*r.voice),
        n(n),
        from(from),
        count(count),
        modulator(voice.lfo[n]),
        filter(voice.filterUnits[n]),
        volumeState(voice.volumeSmoother[n]),
        saturationState(voice.saturationSmoother[n]),
        panState(voice.panSmoother[n]),
        raw(voice.oscBuffer[n].data + from),
        fade(r.fade),
        filterLevel(r.filterLevel),
        left(r.left),
        right(r.right),
        steady(r.steady),
        lfoOut(r.lfoScope != nullptr && from < r.scopeEnd ? r.lfoValue[n] : nullptr),
        designs(voice.memos != nullptr ? &voice.memos->highPass : nullptr),
        firstIndex(r.firstIndex + static_cast<uint32_t>(from - r.begin)) {
    // The record does not change during a render pass: its settings are read once per run of samples.
    const SynthParameters& p = *voice.params;
    const OscillatorKeys& keys = kOscillatorKeys[n];
    volume = p.*keys.volume;
    saturation = p.*keys.saturation;
    panCentre = p.*keys.pan;
    lfoPanAmount = p.*keys.lfoPanAmount;
    c = p.*keys.filterCutoff;
    filtModAmount = p.*keys.filtModAmount;
    lfoVolumeAmount = p.*keys.lfoVolumeAmount;
    resonance = p.*keys.filterResonance;
    // An oscillator that starts at phase 0 starts at a zero crossing and needs no fade-in.
    faded = p.*keys.phase != 0.5;
    filter.balanceTarget = p.*keys.filterType;
    // An LFO that reaches neither the sound nor the scope in this run only has to keep its phase; it
    // then counts as 0, which leaves every sum below as it was (x + 0 * y is x).
    lfoHeard = lfoOut != nullptr || lfoPanAmount != 0.0 || filtModAmount != 0.0 || lfoVolumeAmount != 0.0;
    if (!lfoHeard) modulator.Skip(count);
  }

  // Whether oscillator n of a voice's run can run its filters in the lanes themselves: the four-stage
  // filter on the left at the voicing rate, a biquad on the right, and a resonance that is a number.
  // Any other oscillator steps its filter unit sample by sample in its lane.
  static bool FitsLanes(const RenderRun& r, int32_t n) {
    const OscFilterUnit& f = r.voice->filterUnits[n];
    const OscFilterBank& lb = f.leftBank;
    const OscFilterBank& rb = f.rightBank;
    const bool stages = f.leftFilter == &lb.lowPass || f.leftFilter == &lb.highPass;
    const bool biquad = f.rightFilter == &rb.butterworthHP || f.rightFilter == &rb.butterworthLP;
    return stages && biquad && !std::isnan(r.voice->params->*kOscillatorKeys[n].filterResonance) &&
           static_cast<const QfFilterPaulKellett*>(f.leftFilter)->sampleRate == kVoicingRate;
  }

  // What a run of lanes may take as standing still. Moving: everything steps. Held: no LFO is heard and
  // every smoother is where a step gives its state back, so they are read, not stepped. Steady: held,
  // and the fade and filter level are one value each through the run, so that the cutoff and both
  // filters' settings of the first sample hold for it.
  enum class Form { kMoving, kHeld, kSteady };

  // The form M runs of lanes (each one that FitsLanes) can take.
  template <int32_t M>
  static Form FormOf(OscillatorRun* const* runs) {
    bool steady = true;
    for (int32_t j = 0; j < M; ++j) {
      const OscillatorRun& r = *runs[j];
      if (r.lfoHeard || !r.volumeState.Settled(r.volume) || !r.saturationState.Settled(r.saturation) ||
          !r.panState.Settled(r.panCentre + 0.0 * r.lfoPanAmount * 0.5) ||
          !r.filter.balanceSmoother.Settled(r.filter.balanceTarget))
        return Form::kMoving;
      steady = steady && r.steady;
    }
    return steady ? Form::kSteady : Form::kHeld;
  }

  // The oscillators' per-sample step, the one written for every loop: M runs of one length side by
  // side in the lanes of Lanes<LanesFor(M)>, one lane each (one run is a plain double). Every lane
  // does the scalar operations of a lone oscillator's step in their order (the LFO, the smoothers,
  // the drive, the cutoff, the filters, the fade and level, the pan), so each run's values are the ones
  // it gives on its own; what the vectors cannot reach (the LFO, the drive curve, a new filter design,
  // a filter unit of other types) is done lane by lane in between. Every sum into a voice's run takes
  // its terms in the order of the runs, as when they step one after another.
  //
  // With Own, the filters run in the lanes themselves (each run FitsLanes): the filters' memories,
  // settings and balance are loaded into registers and stored back at the end, and a new cutoff goes
  // through the filters' own settings steps (the four stages' feedback, the biquad's design), or comes
  // from a memo where it holds them for these exact settings: a lone run's high-pass designs from its
  // note's designs by sample index, the lanes of several runs from the pool's design memo. Without Own,
  // each lane's filter unit takes its sample through its own step.
  template <int32_t M, bool Own, Form F>
  [[gnu::always_inline]] static void StepLanes(OscillatorRun* const* runs, OscFilterDesignMemo* memo) {
    static_assert(M >= 1 && M <= 4 && (Own || F == Form::kMoving));
    constexpr bool kMoving = F == Form::kMoving;
    constexpr bool kSteady = F == Form::kSteady;
    using L = Lanes<LanesFor(M)>;
    const int32_t count = runs[0]->count;
    L volumeA = {}, volumeB = {}, volume = {}, volumeTarget = {};
    L saturationA = {}, saturationB = {}, saturation = {}, saturationTarget = {};
    L panA = {}, panB = {}, pan = {}, panCentre = {}, lfoPan = {};
    L cutoffScale = {}, filtMod = {}, lfoVolume = {}, resonance = {}, faded = {};
    // Where each lane reads and writes, hoisted out of the sample loop.
    const double* raw[M];
    const double* fade[M];
    const double* level[M];
    double* shaped[M];
    double* left[M];
    double* right[M];
    bool anyLfo = false;
    // Whether every lane's pan holds through the run: no LFO moves it and its smoother rests.
    bool panHolds = true;
    for (int32_t j = 0; j < M; ++j) {
      OscillatorRun& r = *runs[j];
      SetLane(volumeA, j, r.volumeState.a);
      SetLane(volumeB, j, r.volumeState.b);
      SetLane(volume, j, r.volumeState.state);
      SetLane(volumeTarget, j, r.volume);
      SetLane(saturationA, j, r.saturationState.a);
      SetLane(saturationB, j, r.saturationState.b);
      SetLane(saturation, j, r.saturationState.state);
      SetLane(saturationTarget, j, r.saturation);
      SetLane(panA, j, r.panState.a);
      SetLane(panB, j, r.panState.b);
      SetLane(pan, j, r.panState.state);
      SetLane(panCentre, j, r.panCentre);
      SetLane(lfoPan, j, r.lfoPanAmount);
      SetLane(cutoffScale, j, r.c);
      SetLane(filtMod, j, r.filtModAmount);
      SetLane(lfoVolume, j, r.lfoVolumeAmount);
      SetLane(resonance, j, r.resonance);
      SetLane(faded, j, r.faded ? 1.0 : 0.0);
      raw[j] = r.raw;
      fade[j] = r.fade;
      level[j] = r.filterLevel;
      shaped[j] = r.shaped;
      left[j] = r.left;
      right[j] = r.right;
      anyLfo = anyLfo || r.lfoHeard;
      panHolds = panHolds && !r.lfoHeard && r.panState.Settled(r.panCentre + 0.0 * r.lfoPanAmount * 0.5);
    }

    // The filters in the lanes (Own): the four stages on the left, the biquad on the right, the balance.
    QfFilterPaulKellett* stages[M] = {};
    BiquadTweakedButterworth* biquad[M] = {};
    bool highPassDesign[M] = {};
    L balanceA = {}, balanceB = {}, balance = {}, balanceTarget = {};
    L s0 = {}, s1 = {}, s2 = {}, s3 = {}, feedback = {}, isLowPass = {}, isHighPass = {};
    L a0 = {}, a1 = {}, a2 = {}, b1 = {}, b2 = {}, x1 = {}, x2 = {}, y1 = {}, y2 = {};
    // The cutoff the lanes' settings were last worked out for; NaN first, so that the first sample
    // hands both filters theirs.
    L settledCutoff = L{} + std::numeric_limits<double>::quiet_NaN();
    // Per lane: the note's remembered high-pass designs (a lone run), whether the pool's memo stands in
    // for its designs (several runs), the biquad's rate, and whether the lane's settings came from a
    // memo since its filters last worked them out themselves.
    BiquadTweakedButterworthHP::Designs* byIndex[M] = {};
    bool memoServes[M] = {};
    double designRate[M] = {};
    bool behind[M] = {};
    L lastCutoff = {}, lastInput = {};
    const auto loadDesign = [&](int32_t j) {
      const BiquadTweakedButterworth::Coefficients c = biquad[j]->InForce();
      SetLane(a0, j, c.a0);
      SetLane(a1, j, c.a1);
      SetLane(a2, j, c.a2);
      SetLane(b1, j, c.b1);
      SetLane(b2, j, c.b2);
    };
    // The filters' own settings steps for a cutoff: the stages' feedback, the biquad's design (the
    // history untouched: the lanes keep it).
    const auto design = [&](int32_t j, double at, uint32_t index) {
      const double r = Lane(resonance, j);
      stages[j]->SetParameters(at, r);
      SetLane(feedback, j, stages[j]->Load().feedback);
      if (!highPassDesign[j]) {
        static_cast<BiquadTweakedButterworthLP*>(biquad[j])->Follow(at, r);
      } else if (byIndex[j] != nullptr) {
        static_cast<BiquadTweakedButterworthHP*>(biquad[j])->Follow(at, r, *byIndex[j], index);
      } else {
        static_cast<BiquadTweakedButterworthHP*>(biquad[j])->Follow(at, r);
      }
      loadDesign(j);
    };
    if constexpr (Own) {
      for (int32_t j = 0; j < M; ++j) {
        OscillatorRun& r = *runs[j];
        OscFilterUnit& f = r.filter;
        stages[j] = static_cast<QfFilterPaulKellett*>(f.leftFilter);
        highPassDesign[j] = f.rightFilter == &f.rightBank.butterworthHP;
        biquad[j] = highPassDesign[j] ? static_cast<BiquadTweakedButterworth*>(&f.rightBank.butterworthHP)
                                      : static_cast<BiquadTweakedButterworth*>(&f.rightBank.butterworthLP);
        byIndex[j] = M == 1 && highPassDesign[j] ? r.designs : nullptr;
        memoServes[j] = M > 1 && !kSteady && memo != nullptr &&
                        OscFilterDesignMemo::Serves(*biquad[j], highPassDesign[j]);
        designRate[j] = biquad[j]->sampleRate;
        SetLane(balanceA, j, f.balanceSmoother.a);
        SetLane(balanceB, j, f.balanceSmoother.b);
        SetLane(balance, j, f.balanceSmoother.state);
        SetLane(balanceTarget, j, f.balanceTarget);
        const QfFilterPaulKellett::Memories m = stages[j]->Load();
        SetLane(s0, j, m.stage[0]);
        SetLane(s1, j, m.stage[1]);
        SetLane(s2, j, m.stage[2]);
        SetLane(s3, j, m.stage[3]);
        SetLane(feedback, j, m.feedback);
        SetLane(isLowPass, j, stages[j]->mode == QfFilterPaulKellett::kLowPass ? 1.0 : 0.0);
        SetLane(isHighPass, j, stages[j]->mode == QfFilterPaulKellett::kHighPass ? 1.0 : 0.0);
        loadDesign(j);
        const BiquadTweakedButterworth::History h = biquad[j]->Load();
        SetLane(x1, j, h.x1);
        SetLane(x2, j, h.x2);
        SetLane(y1, j, h.y1);
        SetLane(y2, j, h.y2);
      }
    }
    // One lane's settings for a new cutoff, from a memo or from its own filters.
    const auto settle = [&](int32_t j, double at, uint32_t index) {
      SetLane(settledCutoff, j, at);
      const double r = Lane(resonance, j);
      if (byIndex[j] != nullptr) {
        const auto& hp = *static_cast<const BiquadTweakedButterworthHP*>(biquad[j]);
        const double in[2] = {at, r};
        const double* d = hp.Remembers(*byIndex[j]) ? byIndex[j]->memo.Find(index, in) : nullptr;
        if (d != nullptr) {
          // -2 a0 is exact, so these are the bits the design gives.
          SetLane(a0, j, d[0]);
          SetLane(a1, j, -2.0 * d[0]);
          SetLane(a2, j, d[0]);
          SetLane(b1, j, d[1]);
          SetLane(b2, j, d[2]);
          SetLane(feedback, j, d[3]);
          behind[j] = true;
          return;
        }
      }
      const OscFilterDesignMemo::Design* d =
          memoServes[j] ? memo->Find(at, r, designRate[j], highPassDesign[j]) : nullptr;
      if (d != nullptr) {
        SetLane(feedback, j, d->feedback);
        SetLane(a0, j, d->a0);
        SetLane(a1, j, d->a1);
        SetLane(a2, j, d->a2);
        SetLane(b1, j, d->b1);
        SetLane(b2, j, d->b2);
        behind[j] = true;
        return;
      }
      design(j, at, index);
      behind[j] = false;
      if (memoServes[j]) {
        memo->Store(at, r, designRate[j], highPassDesign[j],
                    {Lane(a0, j), Lane(a1, j), Lane(a2, j), Lane(b1, j), Lane(b2, j), Lane(feedback, j)});
      }
    };
    // Whether every lane's design is one function of the cutoff: the plain design constants, one
    // resonance, biquad type and rate.
    bool shared = Own && M > 1 && !kSteady;
    for (int32_t j = 0; shared && j < M; ++j) {
      shared = OscFilterDesignMemo::Serves(*biquad[j], highPassDesign[j]) &&
               highPassDesign[j] == highPassDesign[0] &&
               std::bit_cast<uint64_t>(Lane(resonance, j)) == std::bit_cast<uint64_t>(Lane(resonance, 0)) &&
               std::bit_cast<uint64_t>(designRate[j]) == std::bit_cast<uint64_t>(designRate[0]);
    }

    // The steady form: the fade, the cutoff and both filters' settings of the first sample hold for
    // the run (the stages' feedback and the biquad's design are made here, as its first sample would).
    L steadyG = {}, steadyCutoff = {}, steadyClamped = {};
    bool steadyDrive = false;
    if constexpr (kSteady) {
      L fadeLevel = {}, filterLevel = {};
      for (int32_t j = 0; j < M; ++j) {
        SetLane(fadeLevel, j, fade[j][0]);
        SetLane(filterLevel, j, level[j][0]);
      }
      steadyG = faded != 0.0 ? fadeLevel : L{} + 1.0;
      const L l = {};
      const L scaled = cutoffScale * filterLevel;
      const L swept = scaled * l * filtMod + scaled;
      steadyCutoff = swept < 0.0 ? L{} : (1.0 < swept ? L{} + 1.0 : swept);
      steadyClamped = steadyCutoff < 0.01 ? L{} + 0.01 : (0.99 < steadyCutoff ? L{} + 0.99 : steadyCutoff);
      for (int32_t j = 0; j < M; ++j) design(j, Lane(steadyCutoff, j), 0);
      steadyDrive = Any(saturation > 0.0);
      lastCutoff = steadyCutoff;
    }

    for (int32_t s = 0; s < count; ++s) {
      L l = {}, x = {}, fadeLevel = {}, filterLevel = {};
#pragma GCC unroll 4
      for (int32_t j = 0; j < M; ++j) {
        SetLane(x, j, raw[j][s]);
        if constexpr (!kSteady) {
          SetLane(fadeLevel, j, fade[j][s]);
          SetLane(filterLevel, j, level[j][s]);
        }
      }
      if (kMoving && anyLfo) {
        for (int32_t j = 0; j < M; ++j) {
          OscillatorRun& r = *runs[j];
          if (r.lfoHeard) SetLane(l, j, r.modulator.Step());
        }
      }
      const L g = kSteady ? steadyG : (faded != 0.0 ? fadeLevel : L{} + 1.0);
      if constexpr (kMoving) {
        volume = volumeA * volume + volumeB * volumeTarget;
        saturation = saturationA * saturation + saturationB * saturationTarget;
        pan = panA * pan + panB * (panCentre + l * lfoPan * 0.5);
      }

      if (kSteady ? steadyDrive : Any(saturation > 0.0)) {
        for (int32_t j = 0; j < M; ++j) {
          const double sat = Lane(saturation, j);
          if (sat > 0.0) {
            SetLane(
                x, j,
                std::clamp(Atan(Lane(x, j)) / kAtanOne * std::max(kMinDrive, sat) * kDriveGain, -1.0, 1.0));
          }
        }
      }
      L cutoff, clamped;
      if constexpr (kSteady) {
        cutoff = steadyCutoff;
        clamped = steadyClamped;
      } else {
        const L scaled = cutoffScale * filterLevel;
        const L swept = scaled * l * filtMod + scaled;
        cutoff = swept < 0.0 ? L{} : (1.0 < swept ? L{} + 1.0 : swept);
        clamped = cutoff < 0.01 ? L{} + 0.01 : (0.99 < cutoff ? L{} + 0.99 : cutoff);
      }
      const L input = x + x * l * lfoVolume;

      L filtered = {};
      if constexpr (Own) {
        // Where the cutoff moved, the lane takes new settings (settle). Lanes that share their design's
        // other inputs and now have one cutoff take the first lane's settings.
        if constexpr (!kSteady) {
          const auto moved = cutoff != settledCutoff;
          if (Any(moved)) {
            const uint32_t index = runs[0]->firstIndex + static_cast<uint32_t>(s);
            bool together = shared;
            for (int32_t j = 1; together && j < M; ++j)
              together = std::bit_cast<uint64_t>(Lane(cutoff, j)) == std::bit_cast<uint64_t>(Lane(cutoff, 0));
            if (together) {
              if (LaneSet(moved, 0)) settle(0, Lane(cutoff, 0), index);
              feedback = L{} + Lane(feedback, 0);
              a0 = L{} + Lane(a0, 0);
              a1 = L{} + Lane(a1, 0);
              a2 = L{} + Lane(a2, 0);
              b1 = L{} + Lane(b1, 0);
              b2 = L{} + Lane(b2, 0);
              settledCutoff = cutoff;
              for (int32_t j = 1; j < M; ++j) behind[j] = true;
            } else {
              for (int32_t j = 0; j < M; ++j) {
                if (LaneSet(moved, j))
                  settle(j, Lane(cutoff, j), runs[j]->firstIndex + static_cast<uint32_t>(s));
              }
            }
          }
        }
        // The four stages on the left; silence leaves them alone.
        const auto moves = input != 0.0;
        const L n0 = s0 + clamped * ((input - s0) + feedback * (s0 - s1));
        const L n1 = s1 + clamped * (n0 - s1);
        const L n2 = s2 + clamped * (n1 - s2);
        const L n3 = s3 + clamped * (n2 - s3);
        s0 = moves ? n0 : s0;
        s1 = moves ? n1 : s1;
        s2 = moves ? n2 : s2;
        s3 = moves ? n3 : s3;
        const L stagesOut = isLowPass != 0.0 ? n3 : (isHighPass != 0.0 ? input - n3 : L{});
        const L leftOut = moves ? stagesOut : L{};
        // The biquad on the right.
        const L rightOut = a0 * input + a1 * x1 + a2 * x2 - b1 * y1 - b2 * y2;
        x2 = x1;
        x1 = input;
        y2 = y1;
        y1 = rightOut;
        if constexpr (kMoving) balance = balanceA * balance + balanceB * balanceTarget;
        filtered = (1.0 - balance) * leftOut + balance * rightOut;
      } else {
        for (int32_t j = 0; j < M; ++j) {
          OscillatorRun& r = *runs[j];
          const double in = Lane(input, j);
          const double at = Lane(cutoff, j);
          SetLane(filtered, j,
                  r.designs != nullptr ? r.filter.Process(in, at, r.resonance, *r.designs,
                                                          r.firstIndex + static_cast<uint32_t>(s))
                                       : r.filter.Process(in, at, r.resonance));
        }
      }
      const L y = filtered * g * volume;
      if (panHolds) {
#pragma GCC unroll 4
        for (int32_t j = 0; j < M; ++j) shaped[j][s] = Lane(y, j);
      } else {
        // Not clamped: a pan that the LFO pushes beyond 0..1 sends an inverted share to the far side.
        const auto toLeft = pan < 0.5;
        const L rightShare = toLeft ? 2.0 * pan * y : y;
        const L leftShare = toLeft ? y : (1.0 - 2.0 * (pan - 0.5)) * y;
#pragma GCC unroll 4
        for (int32_t j = 0; j < M; ++j) {
          shaped[j][s] = Lane(y, j);
          right[j][s] += Lane(rightShare, j);
          left[j][s] += Lane(leftShare, j);
        }
      }
      if (kMoving && anyLfo) {
        for (int32_t j = 0; j < M; ++j) {
          if (runs[j]->lfoOut != nullptr) runs[j]->lfoOut[s] = Lane(l, j);
        }
      }
      if constexpr (!kSteady) lastCutoff = cutoff;
      lastInput = input;
    }
    // Where the pan holds, each lane's shares go into the sums after the run, lane after lane, which
    // gives every sum its terms in the same order as sample by sample.
    if (panHolds) {
      for (int32_t j = 0; j < M; ++j) AddPanned(count, Lane(pan, j), shaped[j], left[j], right[j]);
    }
    for (int32_t j = 0; j < M; ++j) {
      OscillatorRun& r = *runs[j];
      r.volumeState.state = Lane(volume, j);
      r.saturationState.state = Lane(saturation, j);
      r.panState.state = Lane(pan, j);
      if constexpr (Own) {
        // Stages whose last settings came from a memo take them up themselves, so that their cutoff
        // and feedback agree. A biquad keeps the last design it made itself: it designs again whenever
        // it is handed other settings, so its coefficients always match the settings it remembers.
        if (behind[j]) stages[j]->SetParameters(Lane(lastCutoff, j), Lane(resonance, j));
        r.filter.balanceSmoother.state = Lane(balance, j);
        stages[j]->Store({{Lane(s0, j), Lane(s1, j), Lane(s2, j), Lane(s3, j)}, Lane(feedback, j)},
                         Lane(lastCutoff, j), Lane(resonance, j));
        biquad[j]->Store({Lane(lastInput, j), Lane(x1, j), Lane(x2, j), Lane(y1, j), Lane(y2, j)});
      }
    }
  }

  template <int32_t M, bool Own, Form F>
  [[gnu::flatten]] static void StepLanesBaseline(OscillatorRun* const* runs, OscFilterDesignMemo* memo) {
    StepLanes<M, Own, F>(runs, memo);
  }
#if QUILLFEN_WIDE_KERNELS
  // The same lanes with AVX2's four-wide instructions; without fused multiply-add, so that every
  // product is rounded before its sum as in the scalar step.
  template <int32_t M, bool Own, Form F>
  [[gnu::target(QUILLFEN_WIDE_TARGET), gnu::flatten]] static void StepLanesWide(OscillatorRun* const* runs,
                                                                                OscFilterDesignMemo* memo) {
    StepLanes<M, Own, F>(runs, memo);
  }
#endif

  // M runs of one length side by side in the build that WideKernels() chooses, in the form they take.
  template <int32_t M, bool Own>
  static void RunLanes(OscillatorRun* const* runs, OscFilterDesignMemo* memo) {
    const Form form = Own ? FormOf<M>(runs) : Form::kMoving;
#if QUILLFEN_WIDE_KERNELS
    const bool wide = WideKernels();
#else
    const bool wide = false;
#endif
    const auto run = [&]<Form F>() {
      if constexpr (Own || F == Form::kMoving) {
#if QUILLFEN_WIDE_KERNELS
        // A lone run has no lanes to fill: its scalar build keeps the filters' state in registers,
        // where the four-wide build packs single values into vectors and spills them.
        if (wide && M > 1) return StepLanesWide<M, Own, F>(runs, memo);
#endif
        StepLanesBaseline<M, Own, F>(runs, memo);
      }
    };
    (void)wide;
    if (form == Form::kSteady) {
      run.template operator()<Form::kSteady>();
    } else if (form == Form::kHeld) {
      run.template operator()<Form::kHeld>();
    } else {
      run.template operator()<Form::kMoving>();
    }
  }

  // The smoothers go back to the voice, the shaped samples into the oscillator's buffer.
  void Finish() {
    voice.volumeSmoother[n] = volumeState;
    voice.saturationSmoother[n] = saturationState;
    voice.panSmoother[n] = panState;
    std::copy(shaped, shaped + count, voice.oscBuffer[n].data + from);
  }

 private:
  Note& voice;
  const int32_t n;
  const int32_t from;
  const int32_t count;
  Modulator& modulator;
  OscFilterUnit& filter;
  OnePoleSmoother volumeState;
  OnePoleSmoother saturationState;
  OnePoleSmoother panState;
  const double* raw;
  const double* fade;
  const double* filterLevel;
  double* left;
  double* right;
  bool steady;
  double* lfoOut;
  BiquadTweakedButterworthHP::Designs* designs;
  uint32_t firstIndex;  // the samples since the note started at the run's first sample
  double volume, saturation, panCentre, lfoPanAmount, c, filtModAmount, lfoVolumeAmount, resonance;
  bool faded, lfoHeard;
  // Kept apart until Finish so that the compiler knows the stores touch none of the voice's state.
  double shaped[kRenderRun];
};

bool Note::BeginRender(RenderRun& r, const StereoBuffer& mix, const double* sub, double* lfoScope,
                       int32_t n) {
  if (params == nullptr || sub == nullptr) return false;
  const SynthParameters& p = *params;
  r.voice = this;
  // Never read or write beyond the voice's buffers or the mix.
  r.n = std::max(0, std::min({n, bufferLength, mix.size}));
  // A note struck within the block runs its fade-in, envelopes, LFOs, smoothers and filters from its
  // own first sample, as it would with a block that starts there: the host's block size never changes
  // how a note sounds.
  r.begin = std::clamp(blockOffset, 0, r.n);
  r.firstIndex = renderedSinceStart;
  blockOffset = 0;
  sampleIndex = 0;
  for (int32_t k = 0; k < kOscillatorCount; ++k) r.on[k] = p.*kOscillatorKeys[k].onOff > 0.5;
  r.volumeScale = velocity * p.EnvVelocity * p.EnvAmount;
  r.filterScale = velocity * p.FilterEnvVelocity * p.FilterEnvAmount;
  r.g0 = 1.0;
  r.scopeEnd = std::min(scopeRowsEnd, r.n);
  r.lfoScope = r.scopeEnd > r.begin ? lfoScope : nullptr;
  return true;
}

void Note::RenderEnvelopes(RenderRun& r, int32_t from, int32_t count) {
  // A held note past its fade-in: both envelopes stand still, so the run's levels are constants.
  const bool releases = releaseAt >= from && releaseAt < from + count;
  if (!releases && fadeIndex >= static_cast<uint32_t>(kNoteFadeInLength) && volumeEnvelope.Holds() &&
      filterEnvelope.Holds()) {
    r.steady = true;
#if QUILLFEN_WIDE_KERNELS
    const auto fillRun = WideKernels() ? FillRunWide : FillRunBaseline;
#else
    const auto fillRun = FillRunBaseline;
#endif
    fillRun(count, r.g0, r.volumeScale * volumeEnvelope.output, r.filterScale * filterEnvelope.output, r.fade,
            r.volumeLevel, r.filterLevel, r.left, r.right);
    return;
  }
  r.steady = false;
  for (int32_t s = 0; s < count; ++s) {
    if (fadeIndex < static_cast<uint32_t>(kNoteFadeInLength)) {
      r.g0 = fadeInTable[fadeIndex];
      ++fadeIndex;
    }
    r.fade[s] = r.g0;
    r.left[s] = 0.0;
    r.right[s] = 0.0;
  }
  // The two envelopes do not touch each other: each runs on its own up to the release and from there,
  // every level as sample by sample.
  const int32_t release = releases ? releaseAt - from : count;
  volumeEnvelope.Run(r.volumeScale, r.volumeLevel, release);
  filterEnvelope.Run(r.filterScale, r.filterLevel, release);
  if (releases) {
    ReleaseEnvelopes();
    volumeEnvelope.Run(r.volumeScale, r.volumeLevel + release, count - release);
    filterEnvelope.Run(r.filterScale, r.filterLevel + release, count - release);
  }
}

void Note::MixRun(RenderRun& r, int32_t from, int32_t count, StereoBuffer& mix, double* sub,
                  double* volumeEnvelopeSum, double* filterEnvelopeSum) {
  for (int32_t k = 0; k < kOscillatorCount; ++k) {
    if (!r.on[k] && r.lfoScope != nullptr) std::fill(r.lfoValue[k], r.lfoValue[k] + count, 0.0);
  }
  // The envelope sums are optional: without both, the per-sample loop below takes the run, and no
  // offset is taken from a null pointer.
  bool apart = volumeEnvelopeSum != nullptr && filterEnvelopeSum != nullptr;
  double* const sums[] = {mix.left + from, mix.right + from, sub + from,
                          apart ? volumeEnvelopeSum + from : nullptr,
                          apart ? filterEnvelopeSum + from : nullptr};
  const double* const inputs[] = {clickBuffer.data + from, subBuffer.data + from};
  for (int32_t a = 0; apart && a < 5; ++a) {
    for (int32_t b = a + 1; b < 5; ++b) apart = apart && Apart(sums[a], sums[b], count);
    for (const double* in : inputs) apart = apart && Apart(sums[a], in, count);
  }
  if (apart) {
#if QUILLFEN_WIDE_KERNELS
    const auto mixSamples = WideKernels() ? MixSamplesWide : MixSamplesBaseline;
#else
    const auto mixSamples = MixSamplesBaseline;
#endif
    mixSamples(count, velocity, r.volumeLevel, r.filterLevel, r.left, r.right, inputs[0], inputs[1], sums[0],
               sums[1], sums[2], sums[3], sums[4]);
  }
  for (int32_t s = 0; !apart && s < count; ++s) {
    const int32_t i = from + s;
    // Velocity counts twice: once in the envelope level and once here.
    const double gain = velocity * r.volumeLevel[s];
    const double click = clickBuffer.data[i];
    mix.left[i] += r.left[s] * gain + gain * click;
    mix.right[i] += r.right[s] * gain + gain * click;
    sub[i] += gain * subBuffer.data[i];
    if (volumeEnvelopeSum != nullptr) volumeEnvelopeSum[i] += r.volumeLevel[s];
    if (filterEnvelopeSum != nullptr) filterEnvelopeSum[i] += r.filterLevel[s];
  }
  if (r.lfoScope != nullptr) {
    for (int32_t s = 0; s < std::min(count, r.scopeEnd - from); ++s) {
      for (int32_t k = 0; k < kOscillatorCount; ++k) r.lfoScope[5 * (from + s) + k] = r.lfoValue[k][s];
    }
  }
  volumeEnvelopeLevel = r.volumeLevel[count - 1];
}

void Note::RenderGroup(Note* const* voices, int32_t voiceCount, StereoBuffer& mix, double* sub,
                       double* volumeEnvelopeSum, double* filterEnvelopeSum, double* lfoScope, int32_t n,
                       OscFilterDesignMemo* memo) {
  // Row s of the LFO scope shows the last voice that renders sample s: each voice takes the rows from
  // its own start up to where a later voice starts (for voices that run the whole block, only the
  // last one).
  int32_t limit = n;
  for (int32_t v = voiceCount - 1; v >= 0; --v) {
    Note& voice = *voices[v];
    voice.scopeRowsEnd = limit;
    if (voice.params != nullptr) limit = std::min(limit, std::max(0, voice.blockOffset));
  }
  for (int32_t first = 0; first < voiceCount; first += kRenderGroup) {
    RenderSideBySide(voices + first, std::min(kRenderGroup, voiceCount - first), mix, sub, volumeEnvelopeSum,
                     filterEnvelopeSum, lfoScope, n, memo);
  }
}

void Note::RenderSideBySide(Note* const* voices, int32_t voiceCount, StereoBuffer& mix, double* sub,
                            double* volumeEnvelopeSum, double* filterEnvelopeSum, double* lfoScope, int32_t n,
                            OscFilterDesignMemo* memo) {
  RenderRun runs[kRenderGroup];
  int32_t active = 0;
  int32_t longest = 0;
  for (int32_t v = 0; v < voiceCount; ++v) {
    RenderRun& r = runs[active];
    if (!voices[v]->BeginRender(r, mix, sub, lfoScope, n)) continue;
    longest = std::max(longest, r.n);
    ++active;
  }

  // Runs of samples: the envelopes first, then every oscillator through the whole run, then the mix.
  // Every value is computed as sample by sample, and added up in the same order; two oscillators of
  // the same length of run are stepped side by side. A voice that starts within a run takes its part
  // from its start.
  struct Part {
    RenderRun* run;
    int32_t oscillator;
    int32_t from;
    int32_t count;
  };
  Part parts[kRenderGroup * kOscillatorCount];
  for (int32_t step = 0; step < longest; step += kRenderRun) {
    int32_t partCount = 0;
    for (int32_t v = 0; v < active; ++v) {
      RenderRun& r = runs[v];
      const int32_t from = std::max(step, r.begin);
      const int32_t count = std::min(step + kRenderRun, r.n) - from;
      if (count <= 0) continue;
      r.voice->RenderEnvelopes(r, from, count);
      for (int32_t k = 0; k < kOscillatorCount; ++k) {
        if (r.on[k]) parts[partCount++] = {&r, k, from, count};
      }
    }
    // Oscillators of one length of run side by side in the lanes: up to four that run their filters in
    // the lanes, or two that step their filter units.
    const auto runLanes = [&]<bool Own, size_t... I>(std::bool_constant<Own>, const Part* lane,
                                                     std::index_sequence<I...>) {
      OscillatorRun laneRuns[] = {
          OscillatorRun(*lane[I].run, lane[I].oscillator, lane[I].from, lane[I].count)...};
      OscillatorRun* const lanes[] = {&laneRuns[I]...};
      OscillatorRun::RunLanes<sizeof...(I), Own>(lanes, memo);
      (laneRuns[I].Finish(), ...);
    };
    for (int32_t q = 0; q < partCount;) {
      const Part& a = parts[q];
      int32_t m = 0;
      while (m < 4 && q + m < partCount && parts[q + m].count == a.count &&
             OscillatorRun::FitsLanes(*parts[q + m].run, parts[q + m].oscillator))
        ++m;
      const bool pair = m == 0 && q + 1 < partCount && parts[q + 1].count == a.count &&
                        !OscillatorRun::FitsLanes(*parts[q + 1].run, parts[q + 1].oscillator);
      if (m == 4) runLanes(std::true_type{}, parts + q, std::make_index_sequence<4>());
      if (m == 3) runLanes(std::true_type{}, parts + q, std::make_index_sequence<3>());
      if (m == 2) runLanes(std::true_type{}, parts + q, std::make_index_sequence<2>());
      if (m == 1) runLanes(std::true_type{}, parts + q, std::make_index_sequence<1>());
      if (pair) runLanes(std::false_type{}, parts + q, std::make_index_sequence<2>());
      if (m == 0 && !pair) runLanes(std::false_type{}, parts + q, std::make_index_sequence<1>());
      q += m > 0 ? m : (pair ? 2 : 1);
    }
    for (int32_t v = 0; v < active; ++v) {
      RenderRun& r = runs[v];
      const int32_t from = std::max(step, r.begin);
      const int32_t count = std::min(step + kRenderRun, r.n) - from;
      if (count > 0) r.voice->MixRun(r, from, count, mix, sub, volumeEnvelopeSum, filterEnvelopeSum);
    }
  }
  for (int32_t v = 0; v < active; ++v) {
    Note& voice = *runs[v].voice;
    voice.renderedSinceStart += static_cast<uint32_t>(runs[v].n - runs[v].begin);
    voice.sampleIndex = 0;
    // The next block's sample pass runs the LFOs for the pitch on from here.
    for (int32_t k = 0; k < kOscillatorCount; ++k) voice.pitchLfoPhase[k] = voice.lfo[k].phase;
    // A release that falls just past the block's end takes effect at the start of the next one.
    if (voice.releaseAt != kNoRelease) voice.releaseAt = 0;
  }
}

void Note::RenderBlock(StereoBuffer& mix, double* sub, double* volumeEnvelopeSum, double* filterEnvelopeSum,
                       double* lfoScope, int32_t n) {
  Note* self = this;
  RenderGroup(&self, 1, mix, sub, volumeEnvelopeSum, filterEnvelopeSum, lfoScope, n);
}

}  // namespace Quillfen

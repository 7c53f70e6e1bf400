#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/blocks/BiquadTweakedButterworthHP.h"
#include "engine/blocks/BiquadTweakedButterworthLP.h"
#include "engine/blocks/QfFilterPaulKellett.h"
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
const double kAtanOne = std::atan(1.0);

// Whether any lane of a vector comparison holds.
using LaneMask = int64_t __attribute__((vector_size(32)));
[[gnu::always_inline]] inline bool Any(const LaneMask& m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }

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

  [[gnu::always_inline]] void Step(int32_t s) {
    const double l = lfoHeard ? modulator.Step() : 0.0;
    const double vol = volumeState.Step(volume);
    const double sat = saturationState.Step(saturation);
    const double pan = panState.Step(panCentre + l * lfoPanAmount * 0.5);
    const double g = faded ? fade[s] : 1.0;

    double x = raw[s];
    if (sat > 0.0) {
      x = std::clamp(std::atan(x) / kAtanOne * std::max(kMinDrive, sat) * kDriveGain, -1.0, 1.0);
    }
    const double cutoff = std::clamp(c * filterLevel[s] * l * filtModAmount + c * filterLevel[s], 0.0, 1.0);
    const double input = x + x * l * lfoVolumeAmount;
    const double y = (designs != nullptr ? filter.Process(input, cutoff, resonance, *designs, firstIndex + s)
                                         : filter.Process(input, cutoff, resonance)) *
                     g * vol;
    shaped[s] = y;

    // Not clamped: a pan that the LFO pushes beyond 0..1 sends an inverted share to the far side.
    if (pan < 0.5) {
      right[s] += 2.0 * pan * y;
      left[s] += y;
    } else {
      right[s] += y;
      left[s] += (1.0 - 2.0 * (pan - 0.5)) * y;
    }
    if (lfoOut != nullptr) lfoOut[s] = l;
  }

  // Whether oscillator n of a voice's run can take a lane of StepLanes: the four-stage filter on the
  // left at the voicing rate, a biquad on the right, and a resonance that is a number.
  static bool FitsLanes(const RenderRun& r, int32_t n) {
    const OscFilterUnit& f = r.voice->filterUnits[n];
    const OscFilterBank& lb = f.leftBank;
    const OscFilterBank& rb = f.rightBank;
    const bool stages = f.leftFilter == &lb.lowPass || f.leftFilter == &lb.highPass;
    const bool biquad = f.rightFilter == &rb.butterworthHP || f.rightFilter == &rb.butterworthLP;
    return stages && biquad && !std::isnan(r.voice->params->*kOscillatorKeys[n].filterResonance) &&
           static_cast<const QfFilterPaulKellett*>(f.leftFilter)->sampleRate == kVoicingRate;
  }

  // One run that FitsLanes, on its own: the operations of Step in their order, with the filters'
  // memories, the smoothers and the filters' settings held in registers through the run. A new cutoff
  // goes through the filters' own settings steps (the four stages' feedback, the biquad's design), so
  // every value is the one Step gives. With Hold, every smoother is where a step gives its state back
  // (no LFO is heard): they are read, not stepped.
  template <bool Hold>
  [[gnu::always_inline]] void StepAlone() {
    OscFilterUnit& f = filter;
    QfFilterPaulKellett& k = *static_cast<QfFilterPaulKellett*>(f.leftFilter);
    const bool highPass = f.rightFilter == &f.rightBank.butterworthHP;
    BiquadTweakedButterworthHP& hp = f.rightBank.butterworthHP;
    BiquadTweakedButterworthLP& lp = f.rightBank.butterworthLP;
    BiquadTweakedButterworth& b =
        highPass ? static_cast<BiquadTweakedButterworth&>(hp) : static_cast<BiquadTweakedButterworth&>(lp);
    const bool lowPassStages = k.mode == QfFilterPaulKellett::kLowPass;
    const bool highPassStages = k.mode == QfFilterPaulKellett::kHighPass;
    const OnePoleSmoother balanceStep = f.balanceSmoother;
    const double balanceTarget = f.balanceTarget;
    double volumeLevel = volumeState.state;
    double saturationLevel = saturationState.state;
    double panLevel = panState.state;
    double balance = balanceStep.state;
    QfFilterPaulKellett::Memories stages = k.Load();
    double& s0 = stages.stage[0];
    double& s1 = stages.stage[1];
    double& s2 = stages.stage[2];
    double& s3 = stages.stage[3];
    double& feedback = stages.feedback;
    BiquadTweakedButterworth::Coefficients co = b.InForce();
    BiquadTweakedButterworth::History h = b.Load();
    // The cutoff the filters' settings were last taken up for: NaN first, so that the first sample
    // hands both filters theirs.
    double settled = std::numeric_limits<double>::quiet_NaN();
    // Where the high-pass biquad's designs are remembered with the stages' feedback, a new cutoff is
    // taken from there; the stages then take up their settings themselves at the end (a biquad keeps
    // the last design it made itself and designs again whenever other settings reach it).
    BiquadTweakedButterworthHP::Designs* const remembered = highPass ? designs : nullptr;
    bool rememberedHere = remembered != nullptr && hp.Remembers(*remembered);
    bool behind = false;
    double coefficient = 0.0;  // the stages' one-pole coefficient for it
    double cutoff = 0.0, input = 0.0;
    for (int32_t s = 0; s < count; ++s) {
      const double l = lfoHeard ? modulator.Step() : 0.0;
      if constexpr (!Hold) {
        volumeLevel = volumeState.a * volumeLevel + volumeState.b * volume;
        saturationLevel = saturationState.a * saturationLevel + saturationState.b * saturation;
        panLevel = panState.a * panLevel + panState.b * (panCentre + l * lfoPanAmount * 0.5);
      }
      const double g = faded ? fade[s] : 1.0;

      double x = raw[s];
      if (saturationLevel > 0.0) {
        x = std::clamp(std::atan(x) / kAtanOne * std::max(kMinDrive, saturationLevel) * kDriveGain, -1.0,
                       1.0);
      }
      cutoff = std::clamp(c * filterLevel[s] * l * filtModAmount + c * filterLevel[s], 0.0, 1.0);
      input = x + x * l * lfoVolumeAmount;
      // The settings of an equal cutoff (the resonance holds through the run) are the ones in force.
      if (!(cutoff == settled)) {
        settled = cutoff;
        const uint32_t index = firstIndex + static_cast<uint32_t>(s);
        const double in[2] = {cutoff, resonance};
        const double* d = rememberedHere ? remembered->memo.Find(index, in) : nullptr;
        if (d != nullptr) {
          // -2 a0 is exact, so these are the bits the design gives.
          co = {d[0], -2.0 * d[0], d[0], d[1], d[2]};
          feedback = d[3];
          coefficient = QfFilterPaulKellett::ClampCutoff(cutoff);
          behind = true;
        } else {
          k.SetParameters(cutoff, resonance);
          feedback = k.Load().feedback;
          coefficient = k.Coefficient();
          behind = false;
          if (!highPass) {
            lp.Follow(cutoff, resonance);
          } else if (designs != nullptr) {
            hp.Follow(cutoff, resonance, *designs, index);
            rememberedHere = hp.Remembers(*designs);
          } else {
            hp.Follow(cutoff, resonance);
          }
          co = b.InForce();
        }
      }

      // The four stages on the left; silence leaves them alone.
      double leftOut = 0.0;
      if (input != 0.0) {
        s0 = s0 + coefficient * ((input - s0) + feedback * (s0 - s1));
        s1 = s1 + coefficient * (s0 - s1);
        s2 = s2 + coefficient * (s1 - s2);
        s3 = s3 + coefficient * (s2 - s3);
        leftOut = lowPassStages ? s3 : (highPassStages ? input - s3 : 0.0);
      }
      // The biquad on the right.
      const double rightOut = co.a0 * input + co.a1 * h.x1 + co.a2 * h.x2 - co.b1 * h.y1 - co.b2 * h.y2;
      h.x2 = h.x1;
      h.x1 = input;
      h.y2 = h.y1;
      h.y1 = rightOut;
      if constexpr (!Hold) balance = balanceStep.a * balance + balanceStep.b * balanceTarget;
      const double y = ((1.0 - balance) * leftOut + balance * rightOut) * g * volumeLevel;
      shaped[s] = y;

      if (panLevel < 0.5) {
        right[s] += 2.0 * panLevel * y;
        left[s] += y;
      } else {
        right[s] += y;
        left[s] += (1.0 - 2.0 * (panLevel - 0.5)) * y;
      }
      if (lfoOut != nullptr) lfoOut[s] = l;
    }
    if (behind) k.SetParameters(cutoff, resonance);
    volumeState.state = volumeLevel;
    saturationState.state = saturationLevel;
    panState.state = panLevel;
    f.balanceSmoother.state = balance;
    k.Store(stages, cutoff, resonance);
    h.x = input;
    b.Store(h);
  }

  // StepAlone for a run that FitsLanes, in the form its smoothers allow.
  void RunAlone() {
    if (!lfoHeard && volumeState.Settled(volume) && saturationState.Settled(saturation) &&
        panState.Settled(panCentre + 0.0 * lfoPanAmount * 0.5) &&
        filter.balanceSmoother.Settled(filter.balanceTarget)) {
      StepAlone<true>();
    } else {
      StepAlone<false>();
    }
  }

  // Whether M runs of lanes can take StepLanes' steady form: fade and filter level one value each,
  // no LFO, and every smoother at the point where a step gives its state back, so that it stays there.
  template <int32_t M>
  static bool Settles(OscillatorRun* const* runs) {
    for (int32_t j = 0; j < M; ++j) {
      const OscillatorRun& r = *runs[j];
      if (!r.steady || r.lfoHeard || !r.volumeState.Settled(r.volume) ||
          !r.saturationState.Settled(r.saturation) ||
          !r.panState.Settled(r.panCentre + 0.0 * r.lfoPanAmount * 0.5) ||
          !r.filter.balanceSmoother.Settled(r.filter.balanceTarget))
        return false;
    }
    return true;
  }

  // M runs of one length (each one FitsLanes) side by side in the lanes of four-wide vectors. Every
  // lane does the scalar operations of Step in their order, so each run's values are the ones Step
  // gives; what Step does per oscillator beyond the vectors' reach (the LFO, the drive curve, a new
  // filter design) is done lane by lane in between. Every sum into a voice's run takes its terms in
  // the order of the runs, as when they step one after another. In the steady form (Settles) the
  // values that stay the same through the run are worked out once, before it.
  template <int32_t M, bool Steady>
  [[gnu::always_inline]] static void StepLanes(OscillatorRun* const* runs, OscFilterDesignMemo* memo) {
    using Quad = double __attribute__((vector_size(32)));
    const int32_t count = runs[0]->count;
    QfFilterPaulKellett* stages[M];
    BiquadTweakedButterworth* biquad[M];
    bool highPassDesign[M];
    Quad volumeA = {}, volumeB = {}, volume = {}, volumeTarget = {};
    Quad saturationA = {}, saturationB = {}, saturation = {}, saturationTarget = {};
    Quad panA = {}, panB = {}, pan = {}, panCentre = {}, lfoPan = {};
    Quad cutoffScale = {}, filtMod = {}, lfoVolume = {}, resonance = {};
    Quad balanceA = {}, balanceB = {}, balance = {}, balanceTarget = {};
    Quad s0 = {}, s1 = {}, s2 = {}, s3 = {}, feedback = {}, isLowPass = {}, isHighPass = {};
    Quad a0 = {}, a1 = {}, a2 = {}, b1 = {}, b2 = {}, x1 = {}, x2 = {}, y1 = {}, y2 = {};
    // The cutoff both filters' settings were last worked out for; NaN first, so that the first sample
    // hands both filters their settings.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Quad biquadCutoff = {nan, nan, nan, nan};
    // Per lane: whether the memo stands in for its designs, the biquad's rate, and whether the lane's
    // settings came from the memo since its filters last worked them out themselves.
    bool memoServes[M];
    double designRate[M];
    bool behind[M] = {};
    Quad lastCutoff = {}, lastInput = {};
    const auto loadCoefficients = [&](int32_t j) {
      const BiquadTweakedButterworth::Coefficients c = biquad[j]->InForce();
      a0[j] = c.a0;
      a1[j] = c.a1;
      a2[j] = c.a2;
      b1[j] = c.b1;
      b2[j] = c.b2;
    };
    // The biquad's own step designs it for a cutoff, as a lane's first sample would.
    const auto designBiquad = [&](int32_t j, double in, double at) {
      if (highPassDesign[j]) {
        static_cast<BiquadTweakedButterworthHP*>(biquad[j])->BiquadTweakedButterworthHP::Process(
            in, at, resonance[j]);
      } else {
        static_cast<BiquadTweakedButterworthLP*>(biquad[j])->BiquadTweakedButterworthLP::Process(
            in, at, resonance[j]);
      }
      loadCoefficients(j);
    };
    for (int32_t j = 0; j < M; ++j) {
      OscillatorRun& r = *runs[j];
      OscFilterUnit& f = r.filter;
      stages[j] = static_cast<QfFilterPaulKellett*>(f.leftFilter);
      highPassDesign[j] = f.rightFilter == &f.rightBank.butterworthHP;
      biquad[j] = highPassDesign[j] ? static_cast<BiquadTweakedButterworth*>(&f.rightBank.butterworthHP)
                                    : static_cast<BiquadTweakedButterworth*>(&f.rightBank.butterworthLP);
      memoServes[j] =
          !Steady && memo != nullptr && OscFilterDesignMemo::Serves(*biquad[j], highPassDesign[j]);
      designRate[j] = biquad[j]->sampleRate;
      volumeA[j] = r.volumeState.a;
      volumeB[j] = r.volumeState.b;
      volume[j] = r.volumeState.state;
      volumeTarget[j] = r.volume;
      saturationA[j] = r.saturationState.a;
      saturationB[j] = r.saturationState.b;
      saturation[j] = r.saturationState.state;
      saturationTarget[j] = r.saturation;
      panA[j] = r.panState.a;
      panB[j] = r.panState.b;
      pan[j] = r.panState.state;
      panCentre[j] = r.panCentre;
      lfoPan[j] = r.lfoPanAmount;
      cutoffScale[j] = r.c;
      filtMod[j] = r.filtModAmount;
      lfoVolume[j] = r.lfoVolumeAmount;
      resonance[j] = r.resonance;
      balanceA[j] = f.balanceSmoother.a;
      balanceB[j] = f.balanceSmoother.b;
      balance[j] = f.balanceSmoother.state;
      balanceTarget[j] = f.balanceTarget;
      const QfFilterPaulKellett& k = *stages[j];
      const QfFilterPaulKellett::Memories m = k.Load();
      s0[j] = m.stage[0];
      s1[j] = m.stage[1];
      s2[j] = m.stage[2];
      s3[j] = m.stage[3];
      feedback[j] = m.feedback;
      isLowPass[j] = k.mode == QfFilterPaulKellett::kLowPass ? 1.0 : 0.0;
      isHighPass[j] = k.mode == QfFilterPaulKellett::kHighPass ? 1.0 : 0.0;
      loadCoefficients(j);
      const BiquadTweakedButterworth::History h = biquad[j]->Load();
      x1[j] = h.x1;
      x2[j] = h.x2;
      y1[j] = h.y1;
      y2[j] = h.y2;
    }
    // One lane's settings for a new cutoff, from the memo or from its own filters.
    const auto settle = [&](int32_t j, double in, double at) {
      biquadCutoff[j] = at;
      const OscFilterDesignMemo::Design* d =
          memoServes[j] ? memo->Find(at, resonance[j], designRate[j], highPassDesign[j]) : nullptr;
      if (d != nullptr) {
        feedback[j] = d->feedback;
        a0[j] = d->a0;
        a1[j] = d->a1;
        a2[j] = d->a2;
        b1[j] = d->b1;
        b2[j] = d->b2;
        behind[j] = true;
        return;
      }
      stages[j]->SetParameters(at, resonance[j]);
      feedback[j] = stages[j]->Load().feedback;
      designBiquad(j, in, at);
      behind[j] = false;
      if (memoServes[j]) {
        memo->Store(at, resonance[j], designRate[j], highPassDesign[j],
                    {a0[j], a1[j], a2[j], b1[j], b2[j], feedback[j]});
      }
    };
    // Whether every lane's design is one function of the cutoff: the plain design constants, one
    // resonance, biquad type and rate.
    bool shared = !Steady;
    for (int32_t j = 0; shared && j < M; ++j) {
      shared = OscFilterDesignMemo::Serves(*biquad[j], highPassDesign[j]) &&
               highPassDesign[j] == highPassDesign[0] &&
               std::bit_cast<uint64_t>(resonance[j]) == std::bit_cast<uint64_t>(resonance[0]) &&
               std::bit_cast<uint64_t>(designRate[j]) == std::bit_cast<uint64_t>(designRate[0]);
    }
    // Where each lane reads and writes, hoisted out of the sample loop.
    const double* raw[M];
    const double* fade[M];
    const double* level[M];
    double* shaped[M];
    double* left[M];
    double* right[M];
    bool anyLfo = false;
    Quad faded = {};
#pragma GCC unroll 4
    for (int32_t j = 0; j < M; ++j) {
      OscillatorRun& r = *runs[j];
      raw[j] = r.raw;
      fade[j] = r.fade;
      level[j] = r.filterLevel;
      shaped[j] = r.shaped;
      left[j] = r.left;
      right[j] = r.right;
      anyLfo = anyLfo || r.lfoHeard;
      faded[j] = r.faded ? 1.0 : 0.0;
    }
    // The steady form: the fade, the cutoff and both filters' settings of the first sample hold for
    // the run (the stages' feedback and the biquad's design are made here, as its first sample would).
    Quad steadyG = {}, steadyCutoff = {}, steadyClamped = {};
    bool steadyDrive = false;
    if constexpr (Steady) {
      Quad fadeLevel = {}, filterLevel = {};
      for (int32_t j = 0; j < M; ++j) {
        fadeLevel[j] = fade[j][0];
        filterLevel[j] = level[j][0];
      }
      steadyG = faded != 0.0 ? fadeLevel : Quad{} + 1.0;
      const Quad l = {};
      const Quad scaled = cutoffScale * filterLevel;
      const Quad swept = scaled * l * filtMod + scaled;
      steadyCutoff = swept < 0.0 ? Quad{} : (1.0 < swept ? Quad{} + 1.0 : swept);
      steadyClamped =
          steadyCutoff < 0.01 ? Quad{} + 0.01 : (0.99 < steadyCutoff ? Quad{} + 0.99 : steadyCutoff);
      for (int32_t j = 0; j < M; ++j) {
        stages[j]->SetParameters(steadyCutoff[j], resonance[j]);
        feedback[j] = stages[j]->Load().feedback;
        designBiquad(j, 0.0, steadyCutoff[j]);
      }
      steadyDrive = Any(saturation > 0.0);
      lastCutoff = steadyCutoff;
    }
    // Whether every lane's pan holds through the run: no LFO moves it and its smoother rests.
    bool panHolds = true;
    for (int32_t j = 0; !Steady && j < M; ++j) {
      const OscillatorRun& r = *runs[j];
      panHolds = panHolds && !r.lfoHeard && r.panState.Settled(r.panCentre + 0.0 * r.lfoPanAmount * 0.5);
    }
    for (int32_t s = 0; s < count; ++s) {
      Quad l = {}, x = {}, fadeLevel = {}, filterLevel = {};
#pragma GCC unroll 4
      for (int32_t j = 0; j < M; ++j) {
        x[j] = raw[j][s];
        if constexpr (!Steady) {
          fadeLevel[j] = fade[j][s];
          filterLevel[j] = level[j][s];
        }
      }
      if (!Steady && anyLfo) {
        for (int32_t j = 0; j < M; ++j) {
          OscillatorRun& r = *runs[j];
          if (r.lfoHeard) l[j] = r.modulator.Step();
        }
      }
      const Quad g = Steady ? steadyG : (faded != 0.0 ? fadeLevel : Quad{} + 1.0);
      if constexpr (!Steady) {
        volume = volumeA * volume + volumeB * volumeTarget;
        saturation = saturationA * saturation + saturationB * saturationTarget;
        pan = panA * pan + panB * (panCentre + l * lfoPan * 0.5);
      }

      if (Steady ? steadyDrive : Any(saturation > 0.0)) {
        for (int32_t j = 0; j < M; ++j) {
          const double sat = saturation[j];
          if (sat > 0.0) {
            x[j] = std::clamp(std::atan(x[j]) / kAtanOne * std::max(kMinDrive, sat) * kDriveGain, -1.0, 1.0);
          }
        }
      }
      Quad cutoff, clamped;
      if constexpr (Steady) {
        cutoff = steadyCutoff;
        clamped = steadyClamped;
      } else {
        const Quad scaled = cutoffScale * filterLevel;
        const Quad swept = scaled * l * filtMod + scaled;
        cutoff = swept < 0.0 ? Quad{} : (1.0 < swept ? Quad{} + 1.0 : swept);
        clamped = cutoff < 0.01 ? Quad{} + 0.01 : (0.99 < cutoff ? Quad{} + 0.99 : cutoff);
      }
      const Quad input = x + x * l * lfoVolume;

      // Where the cutoff moved, the four stages take a new feedback and the biquad a new design, lane
      // by lane: from the memo where it holds them for these exact settings, else from the filters'
      // own steps (the biquad's output and history are dropped, since the lanes run the step with the
      // new coefficients and write the history back at the end), then remembered. Lanes that share
      // their design's other inputs and now have one cutoff take the first lane's settings.
      if constexpr (!Steady) {
        const auto moved = cutoff != biquadCutoff;
        if (Any(moved)) {
          bool together = shared;
          for (int32_t j = 1; together && j < M; ++j)
            together = std::bit_cast<uint64_t>(cutoff[j]) == std::bit_cast<uint64_t>(cutoff[0]);
          if (together) {
            if (moved[0]) settle(0, input[0], cutoff[0]);
            feedback = Quad{} + feedback[0];
            a0 = Quad{} + a0[0];
            a1 = Quad{} + a1[0];
            a2 = Quad{} + a2[0];
            b1 = Quad{} + b1[0];
            b2 = Quad{} + b2[0];
            biquadCutoff = cutoff;
            for (int32_t j = 1; j < M; ++j) behind[j] = true;
          } else {
            for (int32_t j = 0; j < M; ++j) {
              if (moved[j]) settle(j, input[j], cutoff[j]);
            }
          }
        }
      }
      const auto moves = input != 0.0;
      const Quad n0 = s0 + clamped * ((input - s0) + feedback * (s0 - s1));
      const Quad n1 = s1 + clamped * (n0 - s1);
      const Quad n2 = s2 + clamped * (n1 - s2);
      const Quad n3 = s3 + clamped * (n2 - s3);
      s0 = moves ? n0 : s0;
      s1 = moves ? n1 : s1;
      s2 = moves ? n2 : s2;
      s3 = moves ? n3 : s3;
      const Quad stagesOut = isLowPass != 0.0 ? n3 : (isHighPass != 0.0 ? input - n3 : Quad{});
      const Quad leftOut = moves ? stagesOut : Quad{};

      // The biquad on the right.
      const Quad rightOut = a0 * input + a1 * x1 + a2 * x2 - b1 * y1 - b2 * y2;
      x2 = x1;
      x1 = input;
      y2 = y1;
      y1 = rightOut;

      if constexpr (!Steady) balance = balanceA * balance + balanceB * balanceTarget;
      const Quad y = ((1.0 - balance) * leftOut + balance * rightOut) * g * volume;
      if (panHolds) {
#pragma GCC unroll 4
        for (int32_t j = 0; j < M; ++j) shaped[j][s] = y[j];
      } else {
        const auto toLeft = pan < 0.5;
        const Quad rightShare = toLeft ? 2.0 * pan * y : y;
        const Quad leftShare = toLeft ? y : (1.0 - 2.0 * (pan - 0.5)) * y;
#pragma GCC unroll 4
        for (int32_t j = 0; j < M; ++j) {
          shaped[j][s] = y[j];
          right[j][s] += rightShare[j];
          left[j][s] += leftShare[j];
        }
      }
      if (!Steady && anyLfo) {
        for (int32_t j = 0; j < M; ++j) {
          if (runs[j]->lfoOut != nullptr) runs[j]->lfoOut[s] = l[j];
        }
      }
      if constexpr (!Steady) lastCutoff = cutoff;
      lastInput = input;
    }
    // Where the pan holds, each lane's shares go into the sums after the run, lane after lane, which
    // gives every sum its terms in the same order as sample by sample.
    if (panHolds) {
      for (int32_t j = 0; j < M; ++j) AddPanned(count, pan[j], shaped[j], left[j], right[j]);
    }
    for (int32_t j = 0; j < M; ++j) {
      // Stages whose last settings came from the memo take them up themselves, so that their cutoff and
      // feedback agree. A biquad keeps the last design it made itself: it designs again whenever it
      // is handed other settings, so its coefficients always match the settings it remembers.
      if (behind[j]) stages[j]->SetParameters(lastCutoff[j], resonance[j]);
      OscillatorRun& r = *runs[j];
      r.volumeState.state = volume[j];
      r.saturationState.state = saturation[j];
      r.panState.state = pan[j];
      r.filter.balanceSmoother.state = balance[j];
      QfFilterPaulKellett& k = *stages[j];
      k.Store({{s0[j], s1[j], s2[j], s3[j]}, feedback[j]}, lastCutoff[j], resonance[j]);
      biquad[j]->Store({lastInput[j], x1[j], x2[j], y1[j], y2[j]});
    }
  }

  template <int32_t M, bool Steady>
  [[gnu::flatten]] static void StepLanesBaseline(OscillatorRun* const* runs, OscFilterDesignMemo* memo) {
    StepLanes<M, Steady>(runs, memo);
  }
#if QUILLFEN_WIDE_KERNELS
  // The same lanes with AVX2's four-wide instructions; without fused multiply-add, so that every
  // product is rounded before its sum as in the scalar step.
  template <int32_t M, bool Steady>
  [[gnu::target(QUILLFEN_WIDE_TARGET), gnu::flatten]] static void StepLanesWide(OscillatorRun* const* runs,
                                                                                OscFilterDesignMemo* memo) {
    StepLanes<M, Steady>(runs, memo);
  }
#endif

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
    // Up to four oscillators of one length of run that fit the lanes run in them side by side.
    const auto runLanes = [&]<size_t... I>(const Part* lane, std::index_sequence<I...>) {
      OscillatorRun laneRuns[] = {
          OscillatorRun(*lane[I].run, lane[I].oscillator, lane[I].from, lane[I].count)...};
      OscillatorRun* const lanes[] = {&laneRuns[I]...};
      constexpr int32_t kLanes = sizeof...(I);
#if QUILLFEN_WIDE_KERNELS
      const bool steady = OscillatorRun::Settles<kLanes>(lanes);
      if (WideKernels()) {
        if (steady) {
          OscillatorRun::StepLanesWide<kLanes, true>(lanes, memo);
        } else {
          OscillatorRun::StepLanesWide<kLanes, false>(lanes, memo);
        }
      } else if (steady) {
        OscillatorRun::StepLanesBaseline<kLanes, true>(lanes, memo);
      } else {
        OscillatorRun::StepLanesBaseline<kLanes, false>(lanes, memo);
      }
#else
      if (OscillatorRun::Settles<kLanes>(lanes)) {
        OscillatorRun::StepLanesBaseline<kLanes, true>(lanes, memo);
      } else {
        OscillatorRun::StepLanesBaseline<kLanes, false>(lanes, memo);
      }
#endif
      (laneRuns[I].Finish(), ...);
    };
    for (int32_t q = 0; q < partCount;) {
      const Part& a = parts[q];
      int32_t m = 0;
      while (m < 4 && q + m < partCount && parts[q + m].count == a.count &&
             OscillatorRun::FitsLanes(*parts[q + m].run, parts[q + m].oscillator))
        ++m;
      if (m >= 2) {
        if (m == 2) runLanes(parts + q, std::make_index_sequence<2>());
        if (m == 3) runLanes(parts + q, std::make_index_sequence<3>());
        if (m == 4) runLanes(parts + q, std::make_index_sequence<4>());
        q += m;
        continue;
      }
      // Here m is 1 when the first part fits the lanes and 0 when it does not.
      if (q + 1 < partCount && parts[q + 1].count == a.count) {
        const Part& b = parts[q + 1];
        OscillatorRun first(*a.run, a.oscillator, a.from, a.count);
        OscillatorRun second(*b.run, b.oscillator, b.from, b.count);
        const bool secondFits = OscillatorRun::FitsLanes(*b.run, b.oscillator);
        if (m == 1 || secondFits) {
          // One after the other: each sample still takes the first one's terms before the second's.
          if (m == 1) {
            first.RunAlone();
          } else {
            for (int32_t s = 0; s < a.count; ++s) first.Step(s);
          }
          if (secondFits) {
            second.RunAlone();
          } else {
            for (int32_t s = 0; s < b.count; ++s) second.Step(s);
          }
        } else {
          for (int32_t s = 0; s < a.count; ++s) {
            first.Step(s);
            second.Step(s);
          }
        }
        first.Finish();
        second.Finish();
        q += 2;
      } else {
        OscillatorRun single(*a.run, a.oscillator, a.from, a.count);
        if (m == 1) {
          single.RunAlone();
        } else {
          for (int32_t s = 0; s < a.count; ++s) single.Step(s);
        }
        single.Finish();
        q += 1;
      }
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

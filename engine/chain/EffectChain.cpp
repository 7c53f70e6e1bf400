#include "engine/chain/EffectChain.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/VoicingRate.h"
#include "engine/core/WideKernels.h"
#include "engine/record/ProgramKeys.h"
#include "engine/record/SynthParameters.h"

namespace Quillfen {

namespace {

constexpr double kClipLevel = 3.1622777;  // about +10 dB

// NaN has no level to clip to, so it becomes silence.
double Clip(double x) {
  if (std::isnan(x)) return 0.0;
  return std::clamp(x, -kClipLevel, kClipLevel);
}

// What the settled output stage applies to each side alike.
struct SettledSide {
  const double* sub;
  const OutputLimiter* limiter;  // null when the limiter is off
  double subAmount;
  double bypass;
  double rest;  // 1 - bypass
};

// One side's n samples of the settled output stage from the effect signal `in` to `out`, two successive
// samples in the two lanes of one register, each computed with the operations and in the order of the
// stepping pass; returns the peak taken over them from `peak`.
template <bool kSubSolo, bool kLimiting>
double RunSettledSide(const SettledSide& side, double* out, const double* in, const double* voice,
                      double gain, double peak, int n) {
  const double* sub = side.sub;
  const OutputLimiter* limiter = side.limiter;
  const double subAmount = side.subAmount;
  const __m128d take = _mm_set1_pd(side.bypass);
  const __m128d keep = _mm_set1_pd(side.rest);
  const __m128d amount = _mm_set1_pd(subAmount);
  const __m128d g = _mm_set1_pd(gain);
  const __m128d high = _mm_set1_pd(kClipLevel);
  const __m128d low = _mm_set1_pd(-kClipLevel);
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX));
  const double kneeStart = kLimiting ? limiter->kneeStart : 0.0;
  const __m128d knee = _mm_set1_pd(kneeStart);
  __m128d peaks = _mm_set1_pd(peak);
  auto finish = [&](__m128d x, __m128d v) {
    x = _mm_add_pd(_mm_mul_pd(take, v), _mm_mul_pd(keep, x));
    x = _mm_mul_pd(x, g);
    // min(high, x) is x > high ? high : x and max(low, x) is x < low ? low : x, a NaN kept as it is;
    // the NaN then becomes +0, having no level to clip to.
    x = _mm_min_pd(high, x);
    x = _mm_max_pd(low, x);
    x = _mm_and_pd(x, _mm_cmpord_pd(x, x));
    peaks = _mm_max_pd(_mm_and_pd(x, magnitude), peaks);
    return x;
  };
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128d s = _mm_mul_pd(amount, _mm_loadu_pd(sub + i));
    __m128d x = kSubSolo ? s : _mm_add_pd(_mm_loadu_pd(in + i), s);
    if constexpr (kLimiting) {
      // Below the knee the curve passes a sample unchanged; only one at or above it (or NaN) takes it.
      const int below = _mm_movemask_pd(_mm_cmplt_pd(_mm_and_pd(x, magnitude), knee));
      if (below != 3) {
        double lanes[2];
        _mm_storeu_pd(lanes, x);
        if ((below & 1) == 0) lanes[0] = limiter->Transfer(lanes[0]);
        if ((below & 2) == 0) lanes[1] = limiter->Transfer(lanes[1]);
        x = _mm_loadu_pd(lanes);
      }
    }
    _mm_storeu_pd(out + i, finish(x, _mm_loadu_pd(voice + i)));
  }
  if (i < n) {
    // The odd last sample in both lanes, which leaves the peak as one lane would.
    const double s = subAmount * sub[i];
    double x = kSubSolo ? s : in[i] + s;
    if (kLimiting && !(std::fabs(x) < kneeStart)) x = limiter->Transfer(x);
    out[i] = _mm_cvtsd_f64(finish(_mm_set1_pd(x), _mm_set1_pd(voice[i])));
  }
  return std::max(_mm_cvtsd_f64(peaks), _mm_cvtsd_f64(_mm_unpackhi_pd(peaks, peaks)));
}

#if QUILLFEN_WIDE_KERNELS
// The settled output stage four samples at a time with AVX2, without fused multiply-add: each sample takes
// the operations of the two-lane pass, so every value and the peak are the same. The last n % 4 samples
// take the two-lane pass.
template <bool kSubSolo, bool kLimiting>
[[gnu::target(QUILLFEN_WIDE_TARGET)]] double RunSettledSideWide(const SettledSide& side, double* out,
                                                                const double* in, const double* voice,
                                                                double gain, double peak, int n) {
  const double* sub = side.sub;
  const OutputLimiter* limiter = side.limiter;
  const __m256d take = _mm256_set1_pd(side.bypass);
  const __m256d keep = _mm256_set1_pd(side.rest);
  const __m256d amount = _mm256_set1_pd(side.subAmount);
  const __m256d g = _mm256_set1_pd(gain);
  const __m256d high = _mm256_set1_pd(kClipLevel);
  const __m256d low = _mm256_set1_pd(-kClipLevel);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
  const __m256d knee = _mm256_set1_pd(kLimiting ? limiter->kneeStart : 0.0);
  __m256d peaks = _mm256_set1_pd(peak);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256d s = _mm256_mul_pd(amount, _mm256_loadu_pd(sub + i));
    __m256d x = kSubSolo ? s : _mm256_add_pd(_mm256_loadu_pd(in + i), s);
    if constexpr (kLimiting) {
      const int below = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_and_pd(x, magnitude), knee, _CMP_LT_OS));
      if (below != 15) {
        alignas(32) double lanes[4];
        _mm256_store_pd(lanes, x);
        for (int k = 0; k < 4; ++k) {
          if ((below & (1 << k)) == 0) lanes[k] = limiter->Transfer(lanes[k]);
        }
        x = _mm256_load_pd(lanes);
      }
    }
    x = _mm256_add_pd(_mm256_mul_pd(take, _mm256_loadu_pd(voice + i)), _mm256_mul_pd(keep, x));
    x = _mm256_mul_pd(x, g);
    x = _mm256_min_pd(high, x);
    x = _mm256_max_pd(low, x);
    x = _mm256_and_pd(x, _mm256_cmp_pd(x, x, _CMP_ORD_Q));
    peaks = _mm256_max_pd(_mm256_and_pd(x, magnitude), peaks);
    _mm256_storeu_pd(out + i, x);
  }
  // The largest of values that are never NaN, whichever way they are paired.
  const __m128d pair = _mm_max_pd(_mm256_castpd256_pd128(peaks), _mm256_extractf128_pd(peaks, 1));
  peak = std::max(_mm_cvtsd_f64(pair), _mm_cvtsd_f64(_mm_unpackhi_pd(pair, pair)));
  if (i == n) return peak;
  return RunSettledSide<kSubSolo, kLimiting>(side, out + i, in + i, voice + i, gain, peak, n - i);
}
#endif

double RunSettledSide(const SettledSide& side, bool subSolo, double* out, const double* in,
                      const double* voice, double gain, double peak, int n) {
  const bool limiting = side.limiter != nullptr;
#if QUILLFEN_WIDE_KERNELS
  if (WideKernels()) {
    if (subSolo) {
      return limiting ? RunSettledSideWide<true, true>(side, out, in, voice, gain, peak, n)
                      : RunSettledSideWide<true, false>(side, out, in, voice, gain, peak, n);
    }
    return limiting ? RunSettledSideWide<false, true>(side, out, in, voice, gain, peak, n)
                    : RunSettledSideWide<false, false>(side, out, in, voice, gain, peak, n);
  }
#endif
  if (subSolo) {
    return limiting ? RunSettledSide<true, true>(side, out, in, voice, gain, peak, n)
                    : RunSettledSide<true, false>(side, out, in, voice, gain, peak, n);
  }
  return limiting ? RunSettledSide<false, true>(side, out, in, voice, gain, peak, n)
                  : RunSettledSide<false, false>(side, out, in, voice, gain, peak, n);
}

// The settled dry/wet mix of one side in place, with the pan law's gain when it scales that side; the
// two buffers do not overlap.
[[gnu::always_inline]] inline void MixSettledDryWetOf(double* __restrict wet, const double* __restrict dry,
                                                      double w, const double* panGain, int n) {
  const double keep = 1.0 - w;
  if (panGain == nullptr) {
    for (int i = 0; i < n; ++i) wet[i] = keep * dry[i] + w * wet[i];
  } else {
    const double g = *panGain;
    for (int i = 0; i < n; ++i) wet[i] = (keep * dry[i] + w * wet[i]) * g;
  }
}

#if QUILLFEN_WIDE_KERNELS
// Four samples at a time with AVX2, without fused multiply-add: each sample's value is the same.
[[gnu::target(QUILLFEN_WIDE_TARGET)]] void MixSettledDryWetWide(double* wet, const double* dry, double w,
                                                                const double* panGain, int n) {
  MixSettledDryWetOf(wet, dry, w, panGain, n);
}
#endif

void MixSettledDryWet(double* wet, const double* dry, double w, const double* panGain, int n) {
#if QUILLFEN_WIDE_KERNELS
  if (WideKernels()) {
    MixSettledDryWetWide(wet, dry, w, panGain, n);
    return;
  }
#endif
  MixSettledDryWetOf(wet, dry, w, panGain, n);
}

}  // namespace

EffectChain::EffectChain(const SynthParameters* params_) : params(params_) {
  distortion.display.distortion.BuildTypeMap();
  distortion.audio.distortion.BuildTypeMap();
  filterUnit.Init(distortion.provider);
  subFilterUnit.Init(distortion.provider);
  outputSaturator.LoadCurve(distortion.provider);
  SetSmootherTimes(kVoicingRate);
}

void EffectChain::SetSmootherTimes(double rate) {
  constexpr double kOutputPole = 0.9777;
  constexpr double kBypassPole = 0.988;
  constexpr double kDryWetPole = 0.99;
  for (OnePoleSmoother* s : {&subAmountSmoother, &panSmoother, &volumeSmoother})
    s->SetPole(PoleAtRate(kOutputPole, rate));
  bypassSmoother.SetPole(PoleAtRate(kBypassPole, rate));
  // The dry/wet glide keeps its exact pair at the voicing rate.
  if (rate == kVoicingRate) {
    dryWetSmoother.a = kDryWetPole;
    dryWetSmoother.b = 0.01;
  } else {
    dryWetSmoother.SetPole(PoleAtRate(kDryWetPole, rate));
  }
}

void EffectChain::Prepare(double rate, int32_t blockSize, double hostTempo) {
  const int32_t n = blockSize;
  effectOut.Resize(n);
  SetSmootherTimes(rate);
  ringModulator.SetSampleRate(rate);
  phaser.SetSampleRate(rate);
  for (DistortionSection* section : {&distortion.display, &distortion.audio}) {
    section->shaper.SetSampleRate(rate);
    section->converter.SetSampleRate(rate);
  }
  distortion.display.SetBlockSize(n);
  distortion.audio.SetBlockSize(n);
  for (FilterUnit* unit : {&filterUnit, &subFilterUnit}) {
    unit->SetSampleRate(rate);
    unit->SetBlockSize(n);
    unit->Reset();
  }
  equalizer.SetSampleRate(rate);
  equalizer.SetBlockSize(n);
  equalizer.Reset();
  for (DumpExpand* unit : {&dumpExpand, &subDumpExpand}) {
    unit->SetSampleRate(rate);
    unit->SetBlockSize(n);
    unit->Reset();
  }
  tempoDelay.SetSampleRate(rate);
  tempoDelay.PrepareLines(n);
  tempoDelay.SetTempo(hostTempo);
  outputSaturator.SetBlockSize(n);
  heardSinceReset = false;
}

void EffectChain::BeginBlock(const StereoBuffer& dry, const double* sub, int32_t n) {
  if (heardSinceReset) return;
  EndGlides();
  // -0 is silence too; NaN is not.
  auto holdsSound = [n](const double* x) {
    return std::any_of(x, x + n, [](double v) { return !(v == 0.0); });
  };
  heardSinceReset = holdsSound(dry.left) || holdsSound(dry.right) || holdsSound(sub);
}

void EffectChain::EndGlides() {
  const SynthParameters& p = *params;
  subAmountSmoother.Arrive(p.BassLayerAmount);
  panSmoother.Arrive(p.Pan);
  volumeSmoother.Arrive(p.Volume);
  dryWetSmoother.Arrive(p.DryWet);
  bypassSmoother.Arrive(p.BypassFX);
  bypassState = bypassSmoother.state;
  outputLimiter.EndGlide();
  filterUnit.EndGlides();
  subFilterUnit.EndGlides();
  ringModulator.EndGlides();
  phaser.EndGlides();
  distortion.audio.EndGlides();
  outputSaturator.EndGlides();
}

void EffectChain::ApplyKey(int32_t key, double x, double hostTempo) {
  switch (key) {
    case kParamBassAmount:
    case kParamMidAmount:
    case kParamHighAmount:
      equalizer.SetGain(key - kParamBassAmount, x);
      break;
    case kParamDumpExpand:
      dumpExpand.SetSweep(x);
      subDumpExpand.SetSweep(x);
      break;
    case kParamDistortionOnOff:
    case kParamDistortion:
    case kParamDistortionType:
    case kParamDistortionLoudness:
    case kParamDistortionInterpMode:
    case kParamDynShaper:
    case kParamDynShaperInvert:
    case kParamDynShaperType:
    case kParamDynShaperMode:
    case kParamDynShaperPosNegBoth:
    case kParamQuantization:
    case kParamSampleRate:
    case kParamGate:
      // The editor's previews and the sound always use the same settings.
      ApplyDistortion(distortion.display, key, x);
      ApplyDistortion(distortion.audio, key, x);
      break;
    case kParamFilterOnOff:
    case kParamFilterInputDrive:
    case kParamFilterType:
    case kParamFilterCutoff:
    case kParamFilterResonance:
    case kParamFilterMode1:
    case kParamFilterMode2:
    case kParamFilterTransition:
      // The chain's unit first, then the sub path's.
      ApplyFilter(filterUnit, key, x);
      ApplyFilter(subFilterUnit, key, x);
      break;
    case kParamModulationOnOff:
      ringModulator.SetBypass(x == 0.0);
      phaser.SetBypass(x == 0.0);
      break;
    case kParamRingModulationAmount:
      ringModulator.SetAmount(x);
      break;
    case kParamRingModulationFrequency:
      ringModulator.SetFrequency(x);
      break;
    case kParamRingModulationWaveForm:
      ringModulator.SetWaveform(x);
      break;
    case kParamPhaserDepth:
      phaser.SetDepth(x);
      break;
    case kParamPhaserFeedback:
      phaser.SetFeedback(x);
      break;
    case kParamPhaserRate:
      phaser.SetRate(x);
      break;
    case kParamTempoDelayAmount:
    case kParamTempoDelayFeedback:
    case kParamTempoDelayDump:
    case kParamTempoDelaySpread:
      ApplyTempoDelay(key, x, hostTempo);
      break;
    case kParamLimiterMode:
      outputLimiter.SetMode(x);
      break;
    case kParamSaturation:
      outputSaturator.SetAmount(x);
      break;
    case kParamLimiterLevel:
      outputLimiter.SetThreshold(x);
      break;
    default:
      break;
  }
}

void EffectChain::ApplyTempoDelay(int32_t key, double x, double hostTempo) {
  switch (key) {
    case kParamTempoDelayAmount:
      tempoDelay.SetAmount(x);
      break;
    case kParamTempoDelayFeedback:
      tempoDelay.SetFeedback(x);
      break;
    case kParamTempoDelayDump:
      tempoDelay.SetDump(x);
      break;
    default:
      tempoDelay.SetSpread(x);
      break;
  }
  // Follows the host's tempo; a host without one (0) leaves the delay's beat as it was.
  tempoDelay.SetTempo(hostTempo);
}

void EffectChain::ApplyDistortion(DistortionSection& section, int32_t key, double x) {
  switch (key) {
    case kParamDistortionOnOff:
      section.SetBypass(x == 0.0);
      break;
    case kParamDistortion:
      section.distortion.SetAmount(x);
      break;
    case kParamDistortionType:
      section.distortion.SetType(x);
      break;
    case kParamDistortionLoudness:
      section.distortion.SetMode(x);
      break;
    case kParamDistortionInterpMode:
      section.distortion.SetInterpolation(x);
      break;
    case kParamDynShaper:
      section.shaper.SetAmount(x);
      break;
    case kParamDynShaperInvert:
      section.shaper.SetInvert(x);
      break;
    case kParamDynShaperType:
      section.shaper.SetWaveform(x);
      break;
    case kParamDynShaperMode:
      section.shaper.SetMode(x);
      break;
    case kParamDynShaperPosNegBoth:
      section.shaper.SetPolarity(x);
      break;
    case kParamQuantization:
      section.SetQuantization(x);
      break;
    case kParamSampleRate:
      section.converter.SetReduction(x);
      break;
    default:
      section.SetGate(x);
      break;
  }
}

void EffectChain::ApplyFilter(FilterUnit& unit, int32_t key, double x) {
  switch (key) {
    case kParamFilterOnOff:
      unit.SetBypass(x == 0.0);
      break;
    case kParamFilterInputDrive:
      unit.SetInputDrive(x);
      break;
    case kParamFilterType:
      unit.SetBalance(x);
      break;
    case kParamFilterCutoff:
      unit.SetCutoff(x);
      break;
    case kParamFilterResonance:
      unit.SetResonance(x);
      break;
    case kParamFilterMode1:
      unit.SetFilter1Type(x);
      break;
    case kParamFilterMode2:
      unit.SetFilter2Type(x);
      break;
    default:
      unit.SetTransitionSpeed(x);
      break;
  }
}

bool EffectChain::RestsOnSilence() const {
  const SynthParameters& p = *params;
  const bool limiting = outputLimiter.mode != 0;
  if (!subAmountSmoother.Settled(p.BassLayerAmount) || !bypassSmoother.Settled(p.BypassFX) ||
      !volumeSmoother.Settled(p.Volume) || !panSmoother.Settled(p.Pan) ||
      (limiting && !outputLimiter.Settled()) ||
      std::bit_cast<uint64_t>(bypassState) != std::bit_cast<uint64_t>(bypassSmoother.state))
    return false;
  if (p.BassLayerToFilter == 1.0 && !(subFilterUnit.RestsOnSilence() && subDumpExpand.RestsOnSilence()))
    return false;
  // A bypassed chain runs no unit at all.
  if (bypassState >= kBypassedAt) return true;
  return dryWetSmoother.Settled(p.DryWet) && filterUnit.RestsOnSilence() && ringModulator.RestsOnSilence() &&
         phaser.RestsOnSilence() && distortion.audio.RestsOnSilence() && equalizer.RestsOnSilence() &&
         dumpExpand.RestsOnSilence() && outputSaturator.RestsOnSilence() && tempoDelay.RestsOnSilence();
}

void EffectChain::SkipSilence(int32_t n) {
  if (bypassState < kBypassedAt) {
    ringModulator.SkipSilence(n);
    phaser.SkipSilence(n);
    tempoDelay.SkipSilence(n);
  }
  // The settled output stage advances the limiter once a block.
  if (outputLimiter.mode != 0) outputLimiter.Advance();
}

void EffectChain::ProcessSub(StereoBuffer& sub, int32_t n) {
  if (params->BassLayerToFilter != 1.0) return;
  std::memcpy(sub.right, sub.left, static_cast<size_t>(n) * sizeof(double));
  subFilterUnit.Process(sub, n);
  subDumpExpand.Process(sub, n);
}

void EffectChain::Process(const StereoBuffer& dry, const double* volumeEnvelopeSum,
                          const double* filterEnvelopeSum, int32_t n) {
  const SynthParameters& record = *params;
  std::memcpy(effectOut.left, dry.left, static_cast<size_t>(n) * sizeof(double));
  std::memcpy(effectOut.right, dry.right, static_cast<size_t>(n) * sizeof(double));
  if (bypassState >= kBypassedAt) return;

  // The two keys only switch the routing; their size scales nothing here.
  const double* distortionEnvelope = record.FilterEnvToDistortion > 0.0 ? volumeEnvelopeSum : nullptr;
  const double* shaperEnvelope = record.FilterEnvToDynShaper > 0.0 ? filterEnvelopeSum : nullptr;

  filterUnit.Process(effectOut, n);
  ringModulator.Process(effectOut, n);
  phaser.Process(effectOut, n);
  distortion.audio.Process(effectOut, distortionEnvelope, shaperEnvelope, n);
  equalizer.ProcessThen(dumpExpand, effectOut, n);
  outputSaturator.Process(effectOut, n);
  tempoDelay.Process(effectOut, n);

  // The pan law is applied here without volume and again with it in the output stage.
  OnePoleSmoother dryWetS = dryWetSmoother;
  OnePoleSmoother panS = panSmoother;
  const double dryWetTarget = record.DryWet;
  const double panTarget = record.Pan;
  double* wetLeft = effectOut.left;
  double* wetRight = effectOut.right;
  const double* dryLeft = dry.left;
  const double* dryRight = dry.right;
  if (dryWetS.Settled(dryWetTarget) && panS.Settled(panTarget)) {
    // Both smoothers have arrived: each side in one pass, the pan law applied to the one side it
    // scales.
    const double w = dryWetS.state;
    const double p = panS.state;
    const bool scaleRight = p < 0.5;
    const double g = scaleRight ? 2.0 * p : 1.0 - (p - 0.5) * 2.0;
    MixSettledDryWet(wetLeft, dryLeft, w, scaleRight ? nullptr : &g, n);
    MixSettledDryWet(wetRight, dryRight, w, scaleRight ? &g : nullptr, n);
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    const double w = dryWetS.Step(dryWetTarget);
    double l = (1.0 - w) * dryLeft[i] + w * wetLeft[i];
    double r = (1.0 - w) * dryRight[i] + w * wetRight[i];
    const double p = panS.Step(panTarget);
    if (p < 0.5) {
      r *= 2.0 * p;
    } else {
      l *= 1.0 - (p - 0.5) * 2.0;
    }
    wetLeft[i] = l;
    wetRight[i] = r;
  }
  dryWetSmoother = dryWetS;
  panSmoother = panS;
}

void EffectChain::RunOutputStage(double** outputs, const StereoBuffer& dry, const double* sub, int32_t n,
                                 double& peakLeft, double& peakRight) {
  const SynthParameters& record = *params;
  // Read from the effect signal and written to the host's buffers, without a copy between them.
  const double* effectLeft = effectOut.left;
  const double* effectRight = effectOut.right;
  double* left = outputs[0];
  double* right = outputs[1];
  const bool subSolo = record.BassLayerSolo == 1.0;
  const bool limiting = outputLimiter.mode != 0;
  const double subAmount = record.BassLayerAmount;
  const double bypassTarget = record.BypassFX;
  const double volumeTarget = record.Volume;
  const double panTarget = record.Pan;
  // One pass with the smoothers and the limiter in locals: their recursions then run side by side,
  // each value computed in the same order as stage after stage would.
  OnePoleSmoother subAmountS = subAmountSmoother;
  OnePoleSmoother bypassS = bypassSmoother;
  OnePoleSmoother volumeS = volumeSmoother;
  OnePoleSmoother panS = panSmoother;
  OutputLimiter limiter = outputLimiter;
  const double* voiceLeft = dry.left;
  const double* voiceRight = dry.right;
  double bypassNow = bypassState;
  double peakL = peakLeft;
  double peakR = peakRight;
  // Once every smoother has arrived, the block reads their states instead of stepping them; the
  // limiter then needs only its first advance, which sets its knee from the settled threshold.
  const bool settled = subAmountS.Settled(subAmount) && bypassS.Settled(bypassTarget) &&
                       volumeS.Settled(volumeTarget) && panS.Settled(panTarget) &&
                       (!limiting || limiter.Settled());
  if (settled) {
    const SettledStage stage = {subAmountS.state, bypassS.state, volumeS.state, panS.state};
    SettledOutputPass(outputs, dry, sub, n, subSolo, stage, limiting ? &limiter : nullptr, peakL, peakR);
    bypassNow = bypassS.state;
  } else {
    for (int32_t i = 0; i < n; ++i) {
      double l = effectLeft[i];
      double r = effectRight[i];
      const double s = subAmountS.Step(subAmount) * sub[i];
      if (subSolo) {
        l = s;
        r = s;
      } else {
        l += s;
        r += s;
      }
      if (limiting) {
        limiter.Advance();
        l = limiter.Transfer(l);
        r = limiter.Transfer(r);
      }
      bypassNow = bypassS.Step(bypassTarget);
      l = bypassNow * voiceLeft[i] + (1.0 - bypassNow) * l;
      r = bypassNow * voiceRight[i] + (1.0 - bypassNow) * r;
      const double v = volumeS.Step(volumeTarget);
      const double p = panS.Step(panTarget);
      if (p < 0.5) {
        l *= v;
        r *= 2.0 * p * v;
      } else {
        l *= (1.0 - (p - 0.5) * 2.0) * v;
        r *= v;
      }
      l = Clip(l);
      r = Clip(r);
      peakL = std::max(peakL, std::fabs(l));
      peakR = std::max(peakR, std::fabs(r));
      left[i] = l;
      right[i] = r;
    }
  }
  subAmountSmoother = subAmountS;
  bypassSmoother = bypassS;
  volumeSmoother = volumeS;
  panSmoother = panS;
  outputLimiter = limiter;
  bypassState = bypassNow;
  peakLeft = peakL;
  peakRight = peakR;
}

void EffectChain::SettledOutputPass(double** outputs, const StereoBuffer& dry, const double* sub, int32_t n,
                                    bool subSolo, const SettledStage& stage, OutputLimiter* limiter,
                                    double& peakL, double& peakR) const {
  // The limiter's first advance sets its knee for the whole block; the pan law becomes one gain per
  // side, each computed as the stepping pass computes it.
  if (limiter != nullptr) limiter->Advance();
  const double volume = stage.volume;
  const double pan = stage.pan;
  const double gainLeft = pan < 0.5 ? volume : (1.0 - (pan - 0.5) * 2.0) * volume;
  const double gainRight = pan < 0.5 ? 2.0 * pan * volume : volume;
  const SettledSide side = {sub, limiter, stage.subAmount, stage.bypass, 1.0 - stage.bypass};
  peakL = RunSettledSide(side, subSolo, outputs[0], effectOut.left, dry.left, gainLeft, peakL, n);
  peakR = RunSettledSide(side, subSolo, outputs[1], effectOut.right, dry.right, gainRight, peakR, n);
}

}  // namespace Quillfen

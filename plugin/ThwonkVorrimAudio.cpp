// The plug-in's side of the stream: preparation, activation, MIDI intake, host tempo, the audio
// block and the effect chain.
#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/VoicingRate.h"
#include "engine/core/WideKernels.h"
#include "engine/effects/DistortionType.h"
#include "plugin/ThwonkVorrim.h"

namespace {

constexpr double kClipLevel = 3.1622777;  // about +10 dB
// The chain is skipped once the bypass crossfade has all but arrived.
constexpr double kChainBypassedAt = 0.9999999777;
constexpr int kScopeLfoStride = 5;
// The editor pages that the block feeds: the scope takes points, the about page's meters follow levels.
constexpr int32_t kScopePage = 1;
constexpr int32_t kMeterPage = 2;

// NaN has no level to clip to, so it becomes silence.
double Clip(double x) {
  if (std::isnan(x)) return 0.0;
  return std::clamp(x, -kClipLevel, kClipLevel);
}

// What the settled output stage applies to each side alike.
struct SettledSide {
  const double* sub;
  const Quillfen::OutputLimiter* limiter;  // null when the limiter is off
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
  const Quillfen::OutputLimiter* limiter = side.limiter;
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
  const Quillfen::OutputLimiter* limiter = side.limiter;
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
  if (Quillfen::WideKernels()) {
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
  if (Quillfen::WideKernels()) {
    MixSettledDryWetWide(wet, dry, w, panGain, n);
    return;
  }
#endif
  MixSettledDryWetOf(wet, dry, w, panGain, n);
}

}  // namespace

void ThwonkVorrim::SetSmootherTimes(double rate) {
  constexpr double kOutputPole = 0.9777;
  constexpr double kBypassPole = 0.988;
  constexpr double kDryWetPole = 0.99;
  for (Quillfen::OnePoleSmoother* s : {&subAmountSmoother, &panSmoother, &volumeSmoother})
    s->SetPole(Quillfen::PoleAtRate(kOutputPole, rate));
  bypassSmoother.SetPole(Quillfen::PoleAtRate(kBypassPole, rate));
  // The dry/wet glide keeps its exact pair at the voicing rate.
  if (rate == Quillfen::kVoicingRate) {
    dryWetSmoother.a = kDryWetPole;
    dryWetSmoother.b = 0.01;
  } else {
    dryWetSmoother.SetPole(Quillfen::PoleAtRate(kDryWetPole, rate));
  }
}

void ThwonkVorrim::PrepareStream() {
  iplug::CriticalSectionLock lock(Mutex());
  const double rate = GetSampleRate();
  const int n = GetBlockSize();
  if (n <= 0) return;

  ResetScope();
  silenceProved = false;
  voiceMix.Resize(n);
  effectOut.Resize(n);
  subMix.Resize(n);
  volumeEnvelopeSum.Resize(n);
  filterEnvelopeSum.Resize(n);
  // Not cleared here: the audio block clears the frames it uses.
  if (lfoScopeBuffer.size() < static_cast<size_t>(kScopeLfoStride) * static_cast<size_t>(n)) {
    lfoScopeBuffer.resize(static_cast<size_t>(kScopeLfoStride) * static_cast<size_t>(n));
  }

  // The pitch envelope takes its time in seconds from each voice, which knows its own rate.
  for (Quillfen::Note& note : notePool.notes) note.SetSampleRate(rate);
  notePool.pitchEnvelope.PrepareTable(rate);
  notePool.PrepareMemos(rate);
  notePool.ResetEvents();
  for (Quillfen::Note& note : notePool.notes) note.ResizeBuffers(n);
  // Room for the most events the framework hands one block, and as many again still waiting from the
  // block before (events beyond its end), so that the queue never grows inside a block.
  midiDispatcher.Prepare(std::max(n, 2 * kMaxEventsPerBlock));

  SetSmootherTimes(rate);
  ringModulator.SetSampleRate(rate);
  phaser.SetSampleRate(rate);
  for (Quillfen::DistortionSection* section : {&distortion.display, &distortion.audio}) {
    section->shaper.SetSampleRate(rate);
    section->converter.SetSampleRate(rate);
  }
  distortion.display.SetBlockSize(n);
  distortion.audio.SetBlockSize(n);
  for (Quillfen::FilterUnit* unit : {&filterUnit, &subFilterUnit}) {
    unit->SetSampleRate(rate);
    unit->SetBlockSize(n);
    unit->Reset();
  }
  equalizer.SetSampleRate(rate);
  equalizer.SetBlockSize(n);
  equalizer.Reset();
  for (Quillfen::DumpExpand* unit : {&dumpExpand, &subDumpExpand}) {
    unit->SetSampleRate(rate);
    unit->SetBlockSize(n);
    unit->Reset();
  }
  tempoDelay.SetSampleRate(rate);
  tempoDelay.PrepareLines(n);
  tempoDelay.SetTempo(GetHostTempo());
  meterFollower.SetSampleRate(rate);
  outputSaturator.SetBlockSize(n);
  // The reduced rate's text depends on the prepared block size, not only on its knob.
  editor.ShowSampleRateText();
  editor.MarkHostInfo();
}

void ThwonkVorrim::ActivationChanged(bool isActive) {
  // Waits for a block that is running to end.
  Mutex().Enter();
  Mutex().Leave();
  active.store(isActive, std::memory_order_relaxed);
  if (isActive) {
    ApplyHostTempo();
    // The framework may report no tempo until the first block: that block applies the tempo whatever
    // it is, so the synced rates never stay at the rates of tempo 0.
    tempoPending.store(true, std::memory_order_release);
  }
}

void ThwonkVorrim::ReceiveMidi(iplug::MidiMessage* message) {
  if (message == nullptr) return;
  switch (message->status >> 4) {
    case 0x8:  // note off
    case 0x9:  // note on
    case 0xB:  // control change
    case 0xE:  // pitch bend
      midiDispatcher.queue.Add(*message);
      break;
    default:
      break;
  }
}

void ThwonkVorrim::ApplyHostTempo() {
  for (int oscillator = 1; oscillator <= 3; ++oscillator) ApplyLfoSync(oscillator);
  tempoDelay.SetTempo(GetHostTempo());
  editor.MarkHostInfo();
}

void ThwonkVorrim::RenderBlock(double** inputs, double** outputs, int frames) {
  (void)inputs;
  if (outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr || frames <= 0) return;
  // The framework hands at most the prepared block size, which every work buffer holds.
  if (frames > voiceMix.size) {
    iplug::IPlugBase::RenderBlock(inputs, outputs, frames);
    return;
  }
  RenderPiece(outputs, frames);
}

void ThwonkVorrim::RenderPiece(double** outputs, int n) {
  // The voices write LFO rows only for the scope page, which the block reads once: a page switched
  // during the block takes effect with the next one, so the scope never shows rows not written.
  const int32_t page = editor.CurrentPage();
  // At rest a block's result is known from the one before, which ran in full from the same state.
  const bool resting = RestsOnSilence(page);
  if (resting && silenceProved && std::memcmp(&silenceRecord, &liveParameters, sizeof liveParameters) == 0) {
    SkipSilence(outputs, n);
    return;
  }

  // The voices add into the piece's n samples; the sub layer's right side is only ever a copy of its
  // left one, made after them.
  const auto count = static_cast<size_t>(n);
  std::fill_n(voiceMix.left, count, 0.0);
  std::fill_n(voiceMix.right, count, 0.0);
  std::fill_n(subMix.left, count, 0.0);
  std::fill_n(filterEnvelopeSum.data, count, 0.0);
  std::fill_n(volumeEnvelopeSum.data, count, 0.0);
  double* lfoScope = nullptr;
  if (page == kScopePage) {
    lfoScope = lfoScopeBuffer.data();
    std::fill_n(lfoScope, static_cast<size_t>(kScopeLfoStride) * static_cast<size_t>(n), 0.0);
  }

  // A preview is queued only in the block that takes its note.
  if (PreviewRequest* preview = editor.playButton) {
    const int32_t note = preview->previewNote.exchange(0, std::memory_order_acq_rel);
    const int32_t mode = preview->previewMode.load(std::memory_order_acquire);
    if (note > 0 && note < 128 && (mode == 1 || mode == 2)) {
      Quillfen::MidiMessage message;
      message.status = 0x80;
      message.data1 = static_cast<uint8_t>(note);
      midiDispatcher.queue.Add(message);
      if (mode == 2) {
        message.status = 0x90;
        message.data2 = 127;
        midiDispatcher.queue.Add(message);
      }
    }
  }

  // The voices take their samples in stretches that end where the next message is due.
  for (int i = 0; i < n;) {
    midiDispatcher.Advance();
    const int due =
        midiDispatcher.queue.Empty() ? n : std::clamp<int>(midiDispatcher.queue.Peek().offset, i + 1, n);
    notePool.TickSamples(due - i);
    midiDispatcher.Skip(due - i - 1);
    i = due;
  }
  notePool.RenderVoices(voiceMix, subMix.left, volumeEnvelopeSum.data, filterEnvelopeSum.data, lfoScope, n);
  Quillfen::ClampBuffer(volumeEnvelopeSum.data, n);
  Quillfen::ClampBuffer(filterEnvelopeSum.data, n);

  // The sub filter path is a switch: anything but exactly 1.0 leaves the sub layer dry.
  if (liveParameters.BassLayerToFilter == 1.0) {
    std::memcpy(subMix.right, subMix.left, static_cast<size_t>(n) * sizeof(double));
    subFilterUnit.Process(subMix, n);
    subDumpExpand.Process(subMix, n);
  }

  RunEffectChain(voiceMix, n);
  MixSubAndOutputStage(outputs, n);
  FeedEditor(outputs, n, page);
  if (resting) {
    uint64_t bits = 0;
    for (int i = 0; i < n; ++i)
      bits |= std::bit_cast<uint64_t>(outputs[0][i]) | std::bit_cast<uint64_t>(outputs[1][i]);
    silenceProved = bits == 0;
    if (silenceProved) silenceRecord = liveParameters;
  } else {
    silenceProved = false;
  }

  midiDispatcher.EndBlock(n);
  if (editor.TakeCurveDrawing()) {
    ApplyCurveEdit();
    // The previews now show the applied drawing.
    editor.curveEditor->MarkChanged();
    if (editor.signalPreview != nullptr) editor.signalPreview->MarkChanged();
  }
  const double tempo = GetHostTempo();
  if (tempoPending.exchange(false, std::memory_order_acq_rel) || tempo != hostTempo) {
    hostTempo = tempo;
    ApplyHostTempo();
  }
}

bool ThwonkVorrim::RestsOnSilence(int32_t page) const {
  if (page == kScopePage || page == kMeterPage) return false;
  if (!midiDispatcher.queue.Empty() || !notePool.Silent()) return false;
  if (editor.playButton != nullptr && editor.playButton->previewNote.load(std::memory_order_acquire) != 0)
    return false;
  if (editor.curveEditor != nullptr && editor.curveEditor->changed.load(std::memory_order_acquire))
    return false;
  if (pendingCurveCommand.load(std::memory_order_acquire) != Quillfen::kCurveCommandNone) return false;
  if (peakResetRequest.load(std::memory_order_acquire)) return false;
  if (tempoPending.load(std::memory_order_acquire) || GetHostTempo() != hostTempo) return false;
  const bool limiting = outputLimiter.mode != 0;
  if (!subAmountSmoother.Settled(liveParameters.BassLayerAmount) ||
      !bypassSmoother.Settled(liveParameters.BypassFX) || !volumeSmoother.Settled(liveParameters.Volume) ||
      !panSmoother.Settled(liveParameters.Pan) || (limiting && !outputLimiter.Settled()) ||
      std::bit_cast<uint64_t>(bypassState) != std::bit_cast<uint64_t>(bypassSmoother.state))
    return false;
  if (liveParameters.BassLayerToFilter == 1.0 &&
      !(subFilterUnit.RestsOnSilence() && subDumpExpand.RestsOnSilence()))
    return false;
  // A bypassed chain runs no unit at all.
  if (bypassState >= kChainBypassedAt) return true;
  return dryWetSmoother.Settled(liveParameters.DryWet) && filterUnit.RestsOnSilence() &&
         ringModulator.RestsOnSilence() && phaser.RestsOnSilence() && distortion.audio.RestsOnSilence() &&
         equalizer.RestsOnSilence() && dumpExpand.RestsOnSilence() && outputSaturator.RestsOnSilence() &&
         tempoDelay.RestsOnSilence();
}

void ThwonkVorrim::SkipSilence(double** outputs, int n) {
  const auto count = static_cast<size_t>(n);
  std::fill_n(outputs[0], count, 0.0);
  std::fill_n(outputs[1], count, 0.0);
  if (bypassState < kChainBypassedAt) {
    ringModulator.SkipSilence(n);
    phaser.SkipSilence(n);
    tempoDelay.SkipSilence(n);
  }
  // The settled output stage advances the limiter once a block.
  if (outputLimiter.mode != 0) outputLimiter.Advance();
  midiDispatcher.EndBlock(n);
}

void ThwonkVorrim::MixSubAndOutputStage(double** outputs, int n) {
  // Read from the effect signal and written to the host's buffers, without a copy between them.
  const double* effectLeft = effectOut.left;
  const double* effectRight = effectOut.right;
  double* left = outputs[0];
  double* right = outputs[1];
  const bool subSolo = liveParameters.BassLayerSolo == 1.0;
  const bool limiting = outputLimiter.mode != 0;
  const double subAmount = liveParameters.BassLayerAmount;
  const double bypassTarget = liveParameters.BypassFX;
  const double volumeTarget = liveParameters.Volume;
  const double panTarget = liveParameters.Pan;
  // One pass with the smoothers and the limiter in locals: their recursions then run side by side,
  // each value computed in the same order as stage after stage would.
  Quillfen::OnePoleSmoother subAmountS = subAmountSmoother;
  Quillfen::OnePoleSmoother bypassS = bypassSmoother;
  Quillfen::OnePoleSmoother volumeS = volumeSmoother;
  Quillfen::OnePoleSmoother panS = panSmoother;
  Quillfen::OutputLimiter limiter = outputLimiter;
  const double* sub = subMix.left;
  const double* voiceLeft = voiceMix.left;
  const double* voiceRight = voiceMix.right;
  double bypassNow = bypassState;
  const double peakBeforeL = peakLeft.load(std::memory_order_relaxed);
  const double peakBeforeR = peakRight.load(std::memory_order_relaxed);
  double peakL = peakBeforeL;
  double peakR = peakBeforeR;
  // Once every smoother has arrived, the block reads their states instead of stepping them; the
  // limiter then needs only its first advance, which sets its knee from the settled threshold.
  const bool settled = subAmountS.Settled(subAmount) && bypassS.Settled(bypassTarget) &&
                       volumeS.Settled(volumeTarget) && panS.Settled(panTarget) &&
                       (!limiting || limiter.Settled());
  if (settled) {
    SettledOutputPass(outputs, n, subSolo, limiting, subAmountS.state, bypassS.state, volumeS.state,
                      panS.state, limiter, peakL, peakR);
    bypassNow = bypassS.state;
  } else {
    for (int i = 0; i < n; ++i) {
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
  bool peaksChanged = peakL != peakBeforeL || peakR != peakBeforeR;
  if (peakResetRequest.exchange(false, std::memory_order_acq_rel)) {
    peakL = 0.0;
    peakR = 0.0;
    peaksChanged = true;
  }
  peakLeft.store(peakL, std::memory_order_relaxed);
  peakRight.store(peakR, std::memory_order_relaxed);
  if (peaksChanged) editor.MarkMaxLevel(true);
}

void ThwonkVorrim::SettledOutputPass(double** outputs, int n, bool subSolo, bool limiting, double subAmount,
                                     double bypass, double volume, double pan,
                                     Quillfen::OutputLimiter& limiter, double& peakL, double& peakR) const {
  // The limiter's first advance sets its knee for the whole block; the pan law becomes one gain per
  // side, each computed as the stepping pass computes it.
  if (limiting) limiter.Advance();
  const double gainLeft = pan < 0.5 ? volume : (1.0 - (pan - 0.5) * 2.0) * volume;
  const double gainRight = pan < 0.5 ? 2.0 * pan * volume : volume;
  const SettledSide side = {subMix.left, limiting ? &limiter : nullptr, subAmount, bypass, 1.0 - bypass};
  peakL = RunSettledSide(side, subSolo, outputs[0], effectOut.left, voiceMix.left, gainLeft, peakL, n);
  peakR = RunSettledSide(side, subSolo, outputs[1], effectOut.right, voiceMix.right, gainRight, peakR, n);
}

void ThwonkVorrim::FeedEditor(double** outputs, int n, int32_t page) {
  const double* left = outputs[0];
  const double* right = outputs[1];
  switch (page) {
    case kScopePage: {
      const double span = scopeTimeScale.load(std::memory_order_relaxed) * GetSampleRate();
      constexpr double kMaxSpan = std::numeric_limits<uint32_t>::max();
      const uint32_t samples = static_cast<uint32_t>(std::clamp(span, 0.0, kMaxSpan));
      // Below 10000 Hz the interval would be 0: one point per sample then.
      const uint32_t interval = std::max(samples / 1000u, 1u);
      const bool frozen = scopeFrozen.load(std::memory_order_relaxed);
      for (int i = 0; i < n; ++i) {
        if (scopeSampleCounter % interval == 0) {
          ScopePoint point;
          point.outLeft = i + 1 < n ? (left[i] + left[i + 1]) * 0.5 : left[i];
          point.outRight = i + 1 < n ? (right[i] + right[i + 1]) * 0.5 : right[i];
          const double* lfo =
              lfoScopeBuffer.data() + static_cast<size_t>(kScopeLfoStride) * static_cast<size_t>(i);
          point.lfo1 = lfo[0];
          point.lfo2 = lfo[1];
          point.lfo3 = lfo[2];
          point.volumeEnvelope = volumeEnvelopeSum.data[i];
          point.filterEnvelope = filterEnvelopeSum.data[i];
          if (!frozen) scopeRing.Write(point);
        }
        ++scopeSampleCounter;
      }
      editor.MarkScope();
      break;
    }
    case kMeterPage:
      meterFollower.FollowBlock(left, right, n);
      editor.MarkMeters();
      break;
    default:
      break;
  }
}

void ThwonkVorrim::RunEffectChain(Quillfen::StereoBuffer& dry, int frames) {
  const int n = frames;
  std::memcpy(effectOut.left, dry.left, static_cast<size_t>(n) * sizeof(double));
  std::memcpy(effectOut.right, dry.right, static_cast<size_t>(n) * sizeof(double));

  const int32_t command =
      pendingCurveCommand.exchange(Quillfen::kCurveCommandNone, std::memory_order_acq_rel);
  if (command != Quillfen::kCurveCommandNone) ApplyCurveCommand(command);

  if (bypassState >= kChainBypassedAt) return;

  // The two keys only switch the routing; their size scales nothing here.
  const double* distortionEnvelope =
      liveParameters.FilterEnvToDistortion > 0.0 ? volumeEnvelopeSum.data : nullptr;
  const double* shaperEnvelope = liveParameters.FilterEnvToDynShaper > 0.0 ? filterEnvelopeSum.data : nullptr;

  filterUnit.Process(effectOut, n);
  ringModulator.Process(effectOut, n);
  phaser.Process(effectOut, n);
  distortion.audio.Process(effectOut, distortionEnvelope, shaperEnvelope, n);
  equalizer.ProcessThen(dumpExpand, effectOut, n);
  outputSaturator.Process(effectOut, n);
  tempoDelay.Process(effectOut, n);

  // The pan law is applied here without volume and again with it after the output stage.
  Quillfen::OnePoleSmoother dryWetS = dryWetSmoother;
  Quillfen::OnePoleSmoother panS = panSmoother;
  const double dryWetTarget = liveParameters.DryWet;
  const double panTarget = liveParameters.Pan;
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
  for (int i = 0; i < n; ++i) {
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

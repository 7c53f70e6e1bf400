// The plug-in's side of the stream: preparation, activation, MIDI intake, host tempo and the audio
// block, which drives the voices and hands their mix to the effect chain.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/effects/DistortionType.h"
#include "plugin/ThwonkVorrim.h"

namespace {

constexpr int kScopeLfoStride = 5;
// The editor pages that the block feeds: the scope takes points, the about page's meters follow levels.
constexpr int32_t kScopePage = 1;
constexpr int32_t kMeterPage = 2;

}  // namespace

void ThwonkVorrim::PrepareStream() {
  iplug::CriticalSectionLock lock(Mutex());
  const double rate = GetSampleRate();
  const int n = GetBlockSize();
  if (n <= 0) return;

  ResetScope();
  silenceProved = false;
  voiceMix.Resize(n);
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

  effectChain.Prepare(rate, n, GetHostTempo());
  meterFollower.SetSampleRate(rate);
  // The reduced rate's text depends on the stream's rate, not only on its knob.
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
  effectChain.SetTempo(GetHostTempo());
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
  if (PreviewRequest* preview = editor.Preview()) {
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

  effectChain.BeginBlock(voiceMix, subMix.left, n);
  effectChain.ProcessSub(subMix, n);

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
    editor.MarkCurves();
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
  if (editor.PreviewWaits() || editor.CurveDrawingWaits()) return false;
  if (pendingCurveCommand.load(std::memory_order_acquire) != Quillfen::kCurveCommandNone) return false;
  if (peakResetRequest.load(std::memory_order_acquire)) return false;
  if (tempoPending.load(std::memory_order_acquire) || GetHostTempo() != hostTempo) return false;
  return effectChain.RestsOnSilence();
}

void ThwonkVorrim::SkipSilence(double** outputs, int n) {
  const auto count = static_cast<size_t>(n);
  std::fill_n(outputs[0], count, 0.0);
  std::fill_n(outputs[1], count, 0.0);
  effectChain.SkipSilence(n);
  midiDispatcher.EndBlock(n);
}

void ThwonkVorrim::MixSubAndOutputStage(double** outputs, int n) {
  const double peakBeforeL = peakLeft.load(std::memory_order_relaxed);
  const double peakBeforeR = peakRight.load(std::memory_order_relaxed);
  double peakL = peakBeforeL;
  double peakR = peakBeforeR;
  effectChain.RunOutputStage(outputs, voiceMix, subMix.left, n, peakL, peakR);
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
  // A posted curve edit is carried out whether or not the units run.
  const int32_t command =
      pendingCurveCommand.exchange(Quillfen::kCurveCommandNone, std::memory_order_acq_rel);
  if (command != Quillfen::kCurveCommandNone) ApplyCurveCommand(command);
  effectChain.Process(dry, volumeEnvelopeSum.data, filterEnvelopeSum.data, frames);
}

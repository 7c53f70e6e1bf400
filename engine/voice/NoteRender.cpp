#include <algorithm>
#include <cmath>

#include "engine/core/SampleBuffers.h"
#include "engine/voice/Note.h"
#include "engine/voice/NoteRecordKeys.h"

// The render pass of the voices: envelopes, then each oscillator's shaping, filter and pan, then the
// mix, in runs of samples.

namespace Quillfen {

namespace {

// Below this, drive never lowers the level: the gain is max(1, 7.77 x saturation).
constexpr double kMinDrive = 0.1287001287001287;
constexpr double kDriveGain = 7.77;
// The drive curve's scale: atan(1), the arctangent at full level.
const double kAtanOne = std::atan(1.0);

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
  int32_t begin = 0;  // where the voice starts in the block: its note's offset, or 0
  int32_t n = 0;      // the end of what this voice renders of the block
  bool on[kOscillatorCount] = {};
  double volumeScale = 0.0;
  double filterScale = 0.0;
  double g0 = 1.0;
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
        lfoOut(r.lfoScope != nullptr && from < r.scopeEnd ? r.lfoValue[n] : nullptr) {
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
    const double y = filter.Process(input, cutoff, resonance) * g * vol;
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
  double* lfoOut;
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
    std::fill(r.fade, r.fade + count, r.g0);
    std::fill(r.volumeLevel, r.volumeLevel + count, r.volumeScale * volumeEnvelope.output);
    std::fill(r.filterLevel, r.filterLevel + count, r.filterScale * filterEnvelope.output);
    std::fill(r.left, r.left + count, 0.0);
    std::fill(r.right, r.right + count, 0.0);
    return;
  }
  for (int32_t s = 0; s < count; ++s) {
    if (from + s == releaseAt) ReleaseEnvelopes();
    if (fadeIndex < static_cast<uint32_t>(kNoteFadeInLength)) {
      r.g0 = fadeInTable[fadeIndex];
      ++fadeIndex;
    }
    r.fade[s] = r.g0;
    r.volumeLevel[s] = r.volumeScale * volumeEnvelope.output;
    r.filterLevel[s] = r.filterScale * filterEnvelope.output;
    volumeEnvelope.Step();
    filterEnvelope.Step();
    r.left[s] = 0.0;
    r.right[s] = 0.0;
  }
}

void Note::MixRun(RenderRun& r, int32_t from, int32_t count, StereoBuffer& mix, double* sub,
                  double* volumeEnvelopeSum, double* filterEnvelopeSum) {
  for (int32_t k = 0; k < kOscillatorCount; ++k) {
    if (!r.on[k] && r.lfoScope != nullptr) std::fill(r.lfoValue[k], r.lfoValue[k] + count, 0.0);
  }
  for (int32_t s = 0; s < count; ++s) {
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
                       double* volumeEnvelopeSum, double* filterEnvelopeSum, double* lfoScope, int32_t n) {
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
                     filterEnvelopeSum, lfoScope, n);
  }
}

void Note::RenderSideBySide(Note* const* voices, int32_t voiceCount, StereoBuffer& mix, double* sub,
                            double* volumeEnvelopeSum, double* filterEnvelopeSum, double* lfoScope,
                            int32_t n) {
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
    for (int32_t q = 0; q < partCount;) {
      const Part& a = parts[q];
      if (q + 1 < partCount && parts[q + 1].count == a.count) {
        const Part& b = parts[q + 1];
        OscillatorRun first(*a.run, a.oscillator, a.from, a.count);
        OscillatorRun second(*b.run, b.oscillator, b.from, b.count);
        for (int32_t s = 0; s < a.count; ++s) {
          first.Step(s);
          second.Step(s);
        }
        first.Finish();
        second.Finish();
        q += 2;
      } else {
        OscillatorRun single(*a.run, a.oscillator, a.from, a.count);
        for (int32_t s = 0; s < a.count; ++s) single.Step(s);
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

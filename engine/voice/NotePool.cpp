/*
 * Runs the voices sample by sample: the MIDI handlers start, release and bend voices; Tick or
 * TickSamples applies due bend events, runs every voice that may sound and steps the bend
 * smoother; RenderVoices adds the sounding voices into the block's buffers. The maybeSounding
 * mask, the event slots, bendTarget and the smoother are shared by these paths, and the smoothed
 * bend reaches the voices only through the pointer given to Attach, which must run before any
 * note.
 */
#include "engine/voice/NotePool.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/ChoiceRounding.h"
#include "engine/core/Math.h"
#include "engine/record/ProgramKeys.h"
#include "engine/record/SynthParameters.h"
#include "engine/voice/NoteFrequencyText.h"
#include "engine/voice/NotePoolOwner.h"

namespace Quillfen {

namespace {

// The pitch-bend range choices in semitones.
constexpr double kPitchBendRanges[] = {0.0, 2.0, 4.0, 6.0, 8.0, 10.0, 12.0};

}  // namespace

NotePool::NotePool() { ResetEvents(); }

void NotePool::Attach(NotePoolOwner* newOwner, const SynthParameters* newParams, double* newPitchBendFactor,
                      const WaveformProvider* waveformProvider) {
  owner = newOwner;
  params = newParams;
  pitchBendFactor = newPitchBendFactor;
  // Each voice gets the pool's own pitch envelope and memos, so what ApplyVoiceKey sets there
  // reaches all 64 at once.
  for (Note& voice : notes) {
    voice.Attach(newOwner, newParams, newPitchBendFactor, waveformProvider, &pitchEnvelope);
    voice.UseMemos(&memos);
  }
}

void NotePool::ResetEvents() { pendingEvents.fill(PendingEvent{}); }

void NotePool::DestroyNotes() {
  for (Note& voice : notes) voice.FreeBuffers();
}

void NotePool::OnNoteOn(int32_t note, int32_t velocity, int32_t offset) {
  // Takes the lowest-numbered idle voice; with all 64 sounding the loop ends and the note is
  // dropped.
  for (int32_t v = 0; v < kVoiceCount; ++v) {
    Note& voice = notes[static_cast<size_t>(v)];
    if (voice.IsSounding()) continue;
    // Set before the voice starts so the next Tick includes it; a later Tick clears the bit once
    // the voice is idle.
    maybeSounding |= uint64_t{1} << v;
    voice.SetNote(note);
    voice.Start(velocity);
    // An offset before the block would make the voice write before its buffers: it starts at 0.
    voice.blockOffset = offset > 0 ? offset : 0;
    // Without an owner there is neither a frequency store nor a display to reach.
    if (owner != nullptr) PublishNoteFrequency(voice);
    return;
  }
}

void NotePool::PublishNoteFrequency(const Note& voice) {
  const double transpose = params != nullptr ? params->transposeFactor : 1.0;
  const double f = voice.noteFrequency * transpose;
  // Stored with or without a display: tempo sync needs it either way.
  owner->SetLastNoteFrequency(f);
  NoteFrequencyText* display = owner->GetNoteFrequencyText();
  if (display == nullptr) return;
  char text[NoteFrequencyText::kCapacity];
  NoteFrequencyText::Compose(text, f, voice.note);
  display->Publish(text);
}

void NotePool::OnNoteOff(int32_t note, int32_t /*velocity*/) {
  for (Note& voice : notes) {
    // Every sounding voice on that note is released, so a key struck twice is released twice at
    // once; the velocity is unused.
    if (voice.IsSounding() && voice.note == note) voice.Release();
  }
}

void NotePool::OnPitchBend(int32_t /*offset*/, double value) {
  // The bend takes the first free slot with countdown 0, so the next Tick applies it; the offset
  // is unused, and with all eight slots busy the bend is dropped.
  for (PendingEvent& event : pendingEvents) {
    if (!event.free) continue;
    event.free = false;
    event.countdown = 0;
    event.type = PendingEvent::kPitchBend;
    event.value = value;
    return;
  }
}

void NotePool::Tick() {
  // Most samples have no pending event: the list is walked only when one waits.
  if (std::any_of(pendingEvents.begin(), pendingEvents.end(),
                  [](const PendingEvent& e) { return !e.free; })) {
    const double range = pitchBendRange;
    for (PendingEvent& event : pendingEvents) {
      if (event.free) continue;
      if (event.countdown > 0) {
        --event.countdown;
        continue;
      }
      // With range 2 and value 1 the target is Pow(kSemitone, 2.0); value 0 gives 1.0. Of several
      // events due at once, the last slot wins.
      if (owner != nullptr && event.type == PendingEvent::kPitchBend)
        bendTarget = Pow(kSemitone, range * event.value);
      // The slot is freed whether or not it changed the target, so events without an owner are
      // consumed.
      event = PendingEvent{};
    }
  }
  // Visits only set bits: pending &= pending - 1 clears the lowest one and countr_zero names it,
  // so mask 0b1010 visits voices 1 and 3.
  for (uint64_t pending = maybeSounding; pending != 0; pending &= pending - 1) {
    const int32_t v = std::countr_zero(pending);
    Note& voice = notes[static_cast<size_t>(v)];
    if (voice.IsSounding()) {
      voice.GenerateSample();
    } else {
      maybeSounding &= ~(uint64_t{1} << v);
    }
  }
  const double bend = bendSmoother.Step(bendTarget);
  if (owner != nullptr && pitchBendFactor != nullptr) *pitchBendFactor = bend;
}

bool NotePool::VoicesIndependent(int32_t count) const {
  if (std::any_of(pendingEvents.begin(), pendingEvents.end(), [](const PendingEvent& e) { return !e.free; }))
    return false;
  // The voices read the bend of the previous sample: it has to be the smoother's resting value.
  if (owner != nullptr && pitchBendFactor != nullptr) {
    const OnePoleSmoother& s = bendSmoother;
    // Bits are compared, not values: the published factor must equal the state exactly, and one
    // more smoothing step, a * state + b * bendTarget, must reproduce the state, so no Tick of the
    // stretch would move the bend.
    if (std::bit_cast<uint64_t>(*pitchBendFactor) != std::bit_cast<uint64_t>(s.state) ||
        std::bit_cast<uint64_t>(s.a * s.state + s.b * bendTarget) != std::bit_cast<uint64_t>(s.state))
      return false;
  }
  // With no sample left after the first Tick, TickSamples takes its per-sample loop, which then
  // runs zero times.
  return count > 0;
}

void NotePool::TickSamples(int32_t count) {
  if (count <= 0) return;
  // The first Tick delivers whatever waits.
  Tick();
  // From here count is the samples after the first: a block of 64 is one Tick plus 63.
  --count;
  if (!VoicesIndependent(count)) {
    for (int32_t s = 0; s < count; ++s) Tick();
    return;
  }
  Note* sounding[kVoiceCount];
  int32_t soundingCount = 0;
  for (uint64_t pending = maybeSounding; pending != 0; pending &= pending - 1) {
    const int32_t v = std::countr_zero(pending);
    Note& voice = notes[static_cast<size_t>(v)];
    if (voice.IsSounding()) {
      sounding[soundingCount++] = &voice;
    } else {
      maybeSounding &= ~(uint64_t{1} << v);
    }
  }
  Note::GenerateSamplesOf(sounding, soundingCount, count);
  // A bend at rest stays where it is: only a moving one is stepped.
  if (!bendSmoother.Settled(bendTarget)) {
    // The published factor is not written here; VoicesIndependent required it to equal the state
    // already.
    for (int32_t s = 0; s < count; ++s) bendSmoother.Step(bendTarget);
  }
}

bool NotePool::Silent() const {
  if (maybeSounding != 0 || !bendSmoother.Settled(bendTarget)) return false;
  if (std::any_of(pendingEvents.begin(), pendingEvents.end(), [](const PendingEvent& e) { return !e.free; }))
    return false;
  // Without an owner or a bend pointer nothing is published, so only the voices, events and
  // smoother decide.
  return owner == nullptr || pitchBendFactor == nullptr ||
         std::bit_cast<uint64_t>(*pitchBendFactor) == std::bit_cast<uint64_t>(bendSmoother.state);
}

void NotePool::RenderVoices(StereoBuffer& mix, double* sub, double* volumeEnvelopeSum,
                            double* filterEnvelopeSum, double* lfoScope, int32_t n) {
  Note* sounding[kVoiceCount];
  int32_t count = 0;
  for (Note& voice : notes) {
    if (voice.IsSounding()) sounding[count++] = &voice;
  }
  Note::RenderGroup(sounding, count, mix, sub, volumeEnvelopeSum, filterEnvelopeSum, lfoScope, n,
                    &designMemo);
}

void NotePool::ApplyVoiceKey(int32_t key, double x) {
  if (key >= kParamOsc1OnOff && key <= kParamOscLfoPanAmount3) {
    // Each oscillator's keys form one stride: key kOscillatorKeyStride + r gives oscillator 2, row
    // r.
    ApplyOscillatorKey(key / kOscillatorKeyStride + 1, key % kOscillatorKeyStride, x);
    return;
  }
  // Attack, decay, sustain, release and duration, in key order.
  using EnvelopeSetter = void (AdsrEnvelope::*)(double);
  static constexpr EnvelopeSetter kEnvelopeSetters[] = {&AdsrEnvelope::SetAttack, &AdsrEnvelope::SetDecay,
                                                        &AdsrEnvelope::SetSustain, &AdsrEnvelope::SetRelease,
                                                        &AdsrEnvelope::SetTimeScale};
  if (key >= kParamEnvAttack && key <= kParamEnvDuration) {
    // Requires the five keys consecutive in setter order: kParamEnvAttack + 4, the duration, picks
    // SetTimeScale.
    const EnvelopeSetter set = kEnvelopeSetters[key - kParamEnvAttack];
    for (Note& voice : notes) (voice.volumeEnvelope.*set)(x);
    return;
  }
  if (key >= kParamFilterAttack && key <= kParamFilterDuration) {
    const EnvelopeSetter set = kEnvelopeSetters[key - kParamFilterAttack];
    for (Note& voice : notes) (voice.filterEnvelope.*set)(x);
    return;
  }
  switch (key) {
    case kParamAdsrShape:
      for (Note& voice : notes) {
        voice.volumeEnvelope.SetShape(x);
        voice.filterEnvelope.SetShape(x);
      }
      break;
    case kParamGlobalTranspose:
      // Retunes from transposeFactor rather than from x.
      UpdateFrequencies();
      break;
    case kParamPitchBendRange:
      // The new range applies to bends delivered after this, not to the current target.
      pitchBendRange = kPitchBendRanges[ChoiceIndex(x, static_cast<int32_t>(std::size(kPitchBendRanges)))];
      break;
    case kParamPitchOnOff:
      pitchEnvelope.bypass = x == 0.0;
      break;
    case kParamPitchAmount:
      pitchEnvelope.amount = x;
      break;
    case kParamPitchDuration:
      pitchEnvelope.decay = 2.0 * x;
      break;
    case kParamPitchPower:
      pitchEnvelope.power = x > 0.002 ? x : 0.002;
      break;
    case kParamPitchDown:
      pitchEnvelope.pitchDown = x;
      break;
    case kParamUnisonVoices:
      for (Note& voice : notes) voice.SetUnisonVoices(x);
      break;
    case kParamUnisonDetune:
      for (Note& voice : notes) voice.SetUnisonDetune(x);
      break;
    case kParamFmAmount:
      for (Note& voice : notes) voice.fmOscillator.depth = x;
      break;
    default:
      break;
  }
}

void NotePool::ApplyOscillatorKey(int32_t oscillator, int32_t row, double x) {
  const int32_t n = oscillator - 1;
  switch (row) {
    case kParamOscWaveform1:
      for (Note& voice : notes) voice.SetWaveform(oscillator, x);
      break;
    case kParamOscFreq1: {
      const double fineTune =
          x < 0.5 ? 1.0 / (1.0 + (1.0 - 2.0 * x) * kSemitoneStep) : 1.0 + (2.0 * x - 1.0) * kSemitoneStep;
      for (Note& voice : notes) voice.fineTune[n] = fineTune;
      break;
    }
    case kParamOscPitch1: {
      // An octave each way, the same curve as the global transpose.
      const double coarsePitch = TransposeFactorFromGlobal(x);
      for (Note& voice : notes) voice.coarsePitch[n] = coarsePitch;
      break;
    }
    case kParamOscFilterType1Left:
      for (Note& voice : notes) voice.filterUnits[n].SetLeftType(x);
      break;
    case kParamOscFilterType1Right:
      for (Note& voice : notes) voice.filterUnits[n].SetRightType(x);
      break;
    case kParamOscModFrequency1:
      for (Note& voice : notes) voice.lfo[n].SetRate(x);
      break;
    case kParamOsc1LfoMode: {
      if (!std::isfinite(x)) break;
      // Beyond -1..2 a value keeps the step of the nearer end, which no shape has.
      const int32_t shape = RoundChoice(std::clamp(x, -1.0, 2.0), {4, ChoiceRounding::kUnlimited});
      for (Note& voice : notes) voice.lfo[n].SetShape(shape);
      break;
    }
    default:
      break;
  }
}

void NotePool::ApplyRecord(const SynthParameters& record) {
  // KeyFieldOf points at the record's field for each key, so every key from 0 below
  // kRecordKeyCount is applied, changed or not.
  for (int32_t key = 0; key < kRecordKeyCount; ++key) ApplyVoiceKey(key, *KeyFieldOf(record, key));
}

void NotePool::UpdateFrequencies() {
  if (params == nullptr) return;
  for (Note& voice : notes) {
    voice.currentFrequency = voice.noteFrequency * params->transposeFactor;
    voice.fmOscillator.SetRate(voice.currentFrequency / voice.fmOscillator.maxFrequency);
  }
}

void NotePool::NoteOnHandler(void* pool, int32_t note, int32_t velocity, int32_t offset) {
  static_cast<NotePool*>(pool)->OnNoteOn(note, velocity, offset);
}

void NotePool::NoteOffHandler(void* pool, int32_t note, int32_t velocity) {
  static_cast<NotePool*>(pool)->OnNoteOff(note, velocity);
}

void NotePool::PitchBendHandler(void* pool, int32_t offset, double value) {
  static_cast<NotePool*>(pool)->OnPitchBend(offset, value);
}

}  // namespace Quillfen

#pragma once

#include <array>
#include <cstdint>

#include "engine/core/DspHelpers.h"
#include "engine/voice/Note.h"
#include "engine/voice/OscFilterDesignMemo.h"
#include "engine/voice/PitchEnvelope.h"
#include "engine/voice/VoiceMemos.h"

namespace Quillfen {

class NotePoolOwner;
class WaveformProvider;
struct SynthParameters;

// A voice event that waits a number of samples before it is applied; only pitch bends use them.
struct PendingEvent {
  static constexpr int32_t kPitchBend = 14;  // the MIDI status nibble

  bool free = true;
  int32_t countdown = 0;
  int32_t type = 0;
  double value = 0.0;
};

// The instrument's 64 voices. A note takes the first idle voice and is dropped when none is idle;
// no voice is ever stolen. Pitch bend becomes one smoothed frequency factor that every voice reads.
class NotePool {
 public:
  static constexpr int32_t kVoiceCount = 64;
  static constexpr int32_t kPendingEventCount = 8;

  NotePool();
  NotePool(const NotePool&) = delete;
  NotePool& operator=(const NotePool&) = delete;

  // Hands every voice the owner, the live program record, the bend factor that the pool publishes
  // and the waveform provider. Called once, before the first block.
  void Attach(NotePoolOwner* owner, const SynthParameters* params, double* pitchBendFactor,
              const WaveformProvider* waveformProvider);
  void ResetEvents();
  // Sizes the values the voices remember by their notes' sample index for the rate, and forgets
  // them: stream preparation only.
  void PrepareMemos(double rate) { memos.Prepare(rate); }
  // Frees the voices' buffers; called when the owner is torn down.
  void DestroyNotes();

  void OnNoteOn(int32_t note, int32_t velocity, int32_t offset);
  void OnNoteOff(int32_t note, int32_t velocity);
  void OnPitchBend(int32_t offset, double value);
  // One sample: due events, the sample pass of every sounding voice, the bend smoothing.
  void Tick();
  // `count` Ticks for a stretch in which nothing else reaches the pool or the program record. When the
  // voices cannot see each other's order there (no noise draws, a bend that stays put), each voice
  // runs its samples in one go.
  void TickSamples(int32_t count);
  // True when no voice may sound, no event waits and the bend has arrived where it is published: a
  // block then adds nothing and changes nothing here.
  bool Silent() const;

  // The render pass of every sounding voice: adds n samples into the mix and the sub buffer. Each LFO
  // scope row shows the last voice that renders its sample.
  void RenderVoices(StereoBuffer& mix, double* sub, double* volumeEnvelopeSum, double* filterEnvelopeSum,
                    double* lfoScope, int32_t n);

  // The one door from a program record to the voices: converts the value x of record key `key` (a
  // ParameterIndex) into what every voice, or the pool for all of them, holds of it. Keys the voices
  // read straight from the live record, and keys that are not the voices', change nothing here.
  // The record itself is the caller's: the key's field and the derived transposeFactor are written
  // before the call.
  void ApplyVoiceKey(int32_t key, double x);
  // Every key of `record` through ApplyVoiceKey, in key order, as a whole program load does.
  void ApplyRecord(const SynthParameters& record);
  // The oscillator voices every note plays (1 or 2), as the unison key set them.
  int32_t UnisonCount() const { return notes[0].unisonCount; }

  // For the handler sets of the MIDI dispatcher.
  static void NoteOnHandler(void* pool, int32_t note, int32_t velocity, int32_t offset);
  static void NoteOffHandler(void* pool, int32_t note, int32_t velocity);
  static void PitchBendHandler(void* pool, int32_t offset, double value);

  std::array<Note, kVoiceCount> notes;
  NotePoolOwner* owner = nullptr;
  std::array<PendingEvent, kPendingEventCount> pendingEvents;
  double bendTarget = 1.0;
  OnePoleSmoother bendSmoother = OnePoleSmoother::WithPole(kSmoothingPole, 1.0);
  // What every voice shares, set through ApplyVoiceKey: the pitch envelope they follow and the bend
  // range in semitones.
  PitchEnvelope pitchEnvelope;
  double pitchBendRange = 2.0;
  // The render pass's filter designs, shared by the voices.
  OscFilterDesignMemo designMemo;
  // What the voices remember by their notes' sample index.
  VoiceMemos memos;

 private:
  void PublishNoteFrequency(const Note& voice);
  // Oscillator 1..3: its key of the first oscillator's row (kParamOsc1OnOff..kParamOscLfoPanAmount1).
  void ApplyOscillatorKey(int32_t oscillator, int32_t row, double x);
  // Retunes every voice to the record's transposeFactor.
  void UpdateFrequencies();
  // Whether `count` Ticks after the present one leave the published bend as it is and draw no noise.
  bool VoicesIndependent(int32_t count) const;

  const SynthParameters* params = nullptr;
  double* pitchBendFactor = nullptr;
  // One bit per voice that may still sound: set by a note-on, cleared by the first Tick that finds
  // the voice idle, so that idle voices cost nothing per sample.
  uint64_t maybeSounding = 0;
};

}  // namespace Quillfen

#pragma once

// The voices as the tests and benchmarks drive them: a stand-in for the plug-in object, a plain
// program, one attached voice, and a whole pool with one block's outputs.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/SampleBuffers.h"
#include "engine/record/SynthParameters.h"
#include "engine/voice/Note.h"
#include "engine/voice/NoteFrequencyText.h"
#include "engine/voice/NotePool.h"
#include "engine/voice/NotePoolOwner.h"
#include "engine/voice/PitchEnvelope.h"
#include "tests/support/NoteProbe.h"

namespace Quillfen::testing {

// Stands in for the plug-in object: the settings the voices read and what they write back.
struct FakeOwner : NotePoolOwner {
  double GetHostTempo() const override { return hostTempo; }
  void SetLastNoteFrequency(double hz) override { lastNoteFrequency = hz; }
  NoteFrequencyText* GetNoteFrequencyText() override { return display; }

  double hostTempo = 120.0;
  double lastNoteFrequency = 0.0;
  NoteFrequencyText* display = nullptr;
};

const WaveformProvider* TestWaveformProvider();

// A program that plays: oscillator 1 on (sine from phase 0), 2 and 3 off, standard note mode, no
// sub or click, full envelopes.
inline void SetPlainProgram(SynthParameters& p) {
  p.SetDefaults();
  p.NoteTransposeMode = 0.0;
  p.Osc1OnOff = 1.0;
  p.OscVolume1 = 1.0;
  p.OscPhase1 = 0.5;
  p.Osc2OnOff = 0.0;
  p.Osc3OnOff = 0.0;
  p.OscFreqModAmount1 = p.OscFreqModAmount2 = p.OscFreqModAmount3 = 0.0;
  p.BassLayerAmount = 0.0;
  p.BassLayerClick = 0.0;
  p.BassLayerToFm = 0.0;
  p.FmAmount = 0.0;
  p.OscLfoVolumeAmount1 = p.OscLfoVolumeAmount2 = p.OscLfoVolumeAmount3 = 0.0;
  p.OscFiltModAmount1 = p.OscFiltModAmount2 = p.OscFiltModAmount3 = 0.0;
  p.OscLfoPanAmount1 = p.OscLfoPanAmount2 = p.OscLfoPanAmount3 = 0.0;
  p.OscSat1 = p.OscSat2 = p.OscSat3 = 0.0;
  p.EnvVelocity = p.EnvAmount = 1.0;
  p.FilterEnvVelocity = p.FilterEnvAmount = 1.0;
  p.transposeFactor = 1.0;
}

// One attached voice with buffers, at 44100 Hz.
struct VoiceRig {
  static constexpr int32_t kBlock = 256;

  VoiceRig() {
    SetPlainProgram(params);
    note.Attach(&owner, &params, &bend, TestWaveformProvider(), &pitchEnvelope);
    note.ResizeBuffers(kBlock);
  }

  void Play(int32_t midiNote, int32_t velocity = 127) {
    note.SetNote(midiNote);
    note.Start(velocity);
  }

  // Both envelopes at full level from the first render sample on (decay of length 0 to sustain 1).
  void Hold() {
    for (AdsrEnvelope* e : {&Probe(note).volumeEnvelope, &Probe(note).filterEnvelope}) {
      e->SetSustain(1.0);
      e->SetDecay(0.0);
      e->stage = AdsrEnvelope::kDecay;
      e->output = 1.0;
    }
  }

  // The raw samples of oscillator n (0..2) as one constant over the block.
  void Fill(int32_t n, double x, int32_t from = 0) {
    for (int32_t i = from; i < kBlock; ++i) Probe(note).oscBuffer[n].data[i] = x;
  }

  FakeOwner owner;
  SynthParameters params;
  double bend = 1.0;
  // A lone voice follows this envelope; in a pool the voices follow the pool's.
  PitchEnvelope pitchEnvelope;
  Note note;
};

// The outputs of one block.
struct RenderOut {
  explicit RenderOut(int32_t n) : mix(n), sub(n), volumeSum(n), filterSum(n), scope(5 * n) {}

  // The outputs the render pass adds to (the LFO scope it writes).
  void ClearSums() {
    mix.Clear();
    sub.Clear();
    volumeSum.Clear();
    filterSum.Clear();
  }

  StereoBuffer mix;
  MonoBuffer sub;
  MonoBuffer volumeSum;
  MonoBuffer filterSum;
  MonoBuffer scope;
};

// The pool's 64 voices attached to a plain program, with buffers of `block` samples, and the
// outputs of one block.
struct VoicePoolRig {
  explicit VoicePoolRig(int32_t block) : block(block), out(block) {
    SetPlainProgram(params);
    pool->Attach(&owner, &params, &bendFactor, TestWaveformProvider());
    for (Note& voice : pool->notes) voice.ResizeBuffers(block);
  }

  // Applies a setting to every voice.
  void ForVoices(const std::function<void(Note&)>& f) {
    for (Note& voice : pool->notes) f(voice);
  }

  // The pool's render pass of one block into the outputs, which the caller clears.
  void Render() {
    pool->RenderVoices(out.mix, out.sub.data, out.volumeSum.data, out.filterSum.data, out.scope.data, block);
  }

  int32_t block;
  FakeOwner owner;
  SynthParameters params;
  double bendFactor = 1.0;
  std::unique_ptr<NotePool> pool = std::make_unique<NotePool>();
  RenderOut out;
};

}  // namespace Quillfen::testing

/*
 * NoteProbe binds a reference to each of a Note's private members, so a test can read or set a
 * voice's state directly. Nothing is copied: reads see the voice's current values, writes change
 * the voice, and the probe is usable only while that voice lives. Arrays are bound as whole-array
 * references, so their kOscillatorCount and kMaxUnisonVoices bounds stay part of the type.
 */
#pragma once

#include "engine/voice/Note.h"

namespace Quillfen {

// The tests' view into a voice: its private state, to set up a case or check what a step left.
struct NoteProbe {
  // The const is cast away here, so writes through the probe reach the voice even when the test
  // holds it only as const.
  explicit NoteProbe(const Note& voice)
      : v(const_cast<Note&>(voice)),
        coarsePitch(v.coarsePitch),
        fineTune(v.fineTune),
        unisonCount(v.unisonCount),
        unisonDetune(v.unisonDetune),
        note(v.note),
        velocity(v.velocity),
        noteFrequency(v.noteFrequency),
        currentFrequency(v.currentFrequency),
        baseIncrement(v.baseIncrement),
        blockOffset(v.blockOffset),
        releaseAt(v.releaseAt),
        samplesSinceStart(v.samplesSinceStart),
        fadeIndex(v.fadeIndex),
        sampleIndex(v.sampleIndex),
        volumeEnvelope(v.volumeEnvelope),
        filterEnvelope(v.filterEnvelope),
        lfo(v.lfo),
        fmOscillator(v.fmOscillator),
        arpeggiator(v.arpeggiator),
        blep(v.blep),
        waveOsc(v.waveOsc),
        usesPolyBLEP(v.usesPolyBLEP),
        noiseKind(v.noiseKind),
        filterUnits(v.filterUnits),
        volumeSmoother(v.volumeSmoother),
        panSmoother(v.panSmoother),
        saturationSmoother(v.saturationSmoother),
        subPhase(v.subPhase),
        oscBuffer(v.oscBuffer),
        subBuffer(v.subBuffer),
        clickBuffer(v.clickBuffer),
        params(v.params) {}

  // The voice itself, for calling its methods alongside the field access.
  Note& v;
  double (&coarsePitch)[kOscillatorCount];
  double (&fineTune)[kOscillatorCount];
  uint16_t& unisonCount;
  double& unisonDetune;
  int32_t& note;
  double& velocity;
  double& noteFrequency;
  double& currentFrequency;
  double& baseIncrement;
  int32_t& blockOffset;
  int32_t& releaseAt;
  uint32_t& samplesSinceStart;
  uint32_t& fadeIndex;
  int32_t& sampleIndex;
  AdsrEnvelope& volumeEnvelope;
  AdsrEnvelope& filterEnvelope;
  Modulator (&lfo)[kOscillatorCount];
  FmModulator& fmOscillator;
  Arpeggiator& arpeggiator;
  PolyBLEP (&blep)[kOscillatorCount][kMaxUnisonVoices];
  WaveTableOscillator (&waveOsc)[kOscillatorCount][kMaxUnisonVoices];
  bool (&usesPolyBLEP)[kOscillatorCount];
  int32_t (&noiseKind)[kOscillatorCount];
  OscFilterUnit (&filterUnits)[kOscillatorCount];
  OnePoleSmoother (&volumeSmoother)[kOscillatorCount];
  OnePoleSmoother (&panSmoother)[kOscillatorCount];
  OnePoleSmoother (&saturationSmoother)[kOscillatorCount];
  double& subPhase;
  MonoBuffer (&oscBuffer)[kOscillatorCount];
  MonoBuffer& subBuffer;
  MonoBuffer& clickBuffer;
  // This is a reference to the voice's pointer, not to the parameters. Assigning it points the
  // voice at another program, while the program's contents stay read-only through it.
  const SynthParameters*& params;
};

// The probe is returned by value; since every member is a reference, the returned probe still
// reaches the same voice.
inline NoteProbe Probe(const Note& voice) { return NoteProbe(voice); }

}  // namespace Quillfen

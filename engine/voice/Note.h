#pragma once

#include <cstdint>
#include <string>

#include "engine/blocks/PolyBLEP.h"
#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/DspHelpers.h"
#include "engine/core/SampleBuffers.h"
#include "engine/record/SynthParameters.h"
#include "engine/voice/AdsrEnvelope.h"
#include "engine/voice/Modulator.h"
#include "engine/voice/MultiSampler.h"
#include "engine/voice/NoiseSources.h"
#include "engine/voice/OscFilterUnit.h"
#include "engine/waveforms/WaveTableOscillator.h"

namespace Quillfen {

class NotePoolOwner;
class OscFilterDesignMemo;
class PitchEnvelope;
struct VoiceMemos;
class WaveformProvider;

inline constexpr int32_t kOscillatorCount = 3;
inline constexpr int32_t kMaxUnisonVoices = 2;
inline constexpr int32_t kNoteFadeInLength = 16;

// The fade-in ramp of a new note: i * (31 - i) / 240.
extern const double kNoteFadeIn[kNoteFadeInLength];

// The 1/16 arpeggio of the two arpeggio note modes: a three-step pattern, stepped on the voice's
// sample count and glided from step to step.
struct Arpeggiator {
  double majorUp[3];
  double minorUp[3];
  const double* pattern = majorUp;
  int32_t mode = 0;
  uint8_t stepIndex = 0;
  int32_t stepLength = 0;
  uint32_t nextStep = 0;
  uint32_t stepCounter = 0;
  double stepRatio = 1.0;
  double glideA = 0.442305198;
  double glideB = 0.557694802;
  double glidedRatio = 1.0;  // starts each note at its first step
  double stepFraction = 0.0625;
  // The host tempo the step length was last derived from; a host without a usable tempo keeps it.
  double tempo = 120.0;

  Arpeggiator();
  Arpeggiator(const Arpeggiator&) = delete;
  Arpeggiator& operator=(const Arpeggiator&) = delete;
};

// The note modes: the standard tuning, then the fixed and kick modes.
inline constexpr int32_t kNoteModeCount = 10;

// The display name of a note mode; any number outside 0..9 is the standard mode.
std::string NoteModeName(int32_t mode);

// One voice. The sample pass (GenerateSample, once per sample while the voice sounds) writes the raw
// oscillator, sub and click samples of the block and recomputes the pitch; the render pass
// (RenderBlock, once per block) shapes, filters, pans and mixes them. Most settings are read from
// the live program record on every sample.
class Note : public AudioProcessingUnit {
 public:
  Note();
  Note(const Note&) = delete;
  Note& operator=(const Note&) = delete;
  ~Note() override = default;

  // Keeps every duration in seconds and every sounding pitch.
  void SetSampleRate(double rate) override;
  // Grows the five block buffers (stream preparation only) and clears them.
  void ResizeBuffers(int32_t frames);
  // Releases the block buffers and silences the voice.
  void FreeBuffers();

  // The pitch envelope is the pool's, shared by every voice; the voice follows it only with an owner.
  void Attach(NotePoolOwner* owner, const SynthParameters* params, const double* pitchBendFactor,
              const WaveformProvider* waveformProvider, const PitchEnvelope* pitchEnvelope);

  // The pool's remembered values by the sample index since the note started; null computes them all.
  void UseMemos(VoiceMemos* shared) { memos = shared; }

  // Tunes an idle voice for a note; a voice that still sounds is left alone.
  void SetNote(int32_t midiNote);
  void Start(int32_t noteVelocity);
  // Oscillator 1..3, waveform value 0..1.
  void SetWaveform(int32_t oscillator, double x);
  // UnisonVoices 0..1: one or two voices per oscillator.
  void SetUnisonVoices(double x);
  void SetUnisonDetune(double x) { unisonDetune = x; }

  // The pitch step of every oscillator, the ones that are off included.
  void UpdatePitch(double pitchFactor) { StepPitch(pitchFactor, false); }
  void GenerateSample();
  // `count` sample passes in a row, for a stretch in which neither the record nor the bend changes:
  // what they give is worked out once.
  void GenerateSamples(int32_t count);
  // GenerateSamples of each voice, several of them side by side.
  static void GenerateSamplesOf(Note* const* voices, int32_t voiceCount, int32_t count);
  // Adds n samples into the mix and the sub buffer; the envelope sums and the LFO scope rows
  // (five values per sample, of which the first three are written) may be null.
  void RenderBlock(StereoBuffer& mix, double* sub, double* volumeEnvelopeSum, double* filterEnvelopeSum,
                   double* lfoScope, int32_t n);

  // The render pass of several voices, as RenderBlock of each in turn: each scope row shows the last
  // voice that renders its sample. Up to kRenderGroup at a time, their oscillators run side by side,
  // so that one's filter works while another's waits. A memo, where given, saves the filter designs
  // that voices moving alike repeat.
  static constexpr int32_t kRenderGroup = 4;
  static void RenderGroup(Note* const* voices, int32_t voiceCount, StereoBuffer& mix, double* sub,
                          double* volumeEnvelopeSum, double* filterEnvelopeSum, double* lfoScope, int32_t n,
                          OscFilterDesignMemo* memo = nullptr);

  bool IsSounding() const {
    return volumeEnvelope.stage != AdsrEnvelope::kIdle || filterEnvelope.stage != AdsrEnvelope::kIdle;
  }
  // Releases the note at its present position in the block: the render pass moves every envelope
  // that is not idle into release from its level there, so a note that ends within the block it
  // started in still sounds for its length. A note-off at the very sample of its note-on releases
  // after that sample, so that even the shortest note is heard. The first release counts.
  void Release();

  // The block position at which a pending release takes effect, or kNoRelease.
  static constexpr int32_t kNoRelease = -1;

 private:
  // The pool is the one door from the program record into the voices: it sets the tuning, the
  // envelopes' and modulators' settings and the oscillators' filter types, and starts notes.
  friend class NotePool;
  // Tests look into a voice through this (defined with the voice tests).
  friend struct NoteProbe;

  // Tuning, set by the pool for every voice.
  double coarsePitch[kOscillatorCount] = {1.0, 1.0, 1.0};
  double fineTune[kOscillatorCount] = {1.0, 1.0, 1.0};
  uint16_t unisonCount = 1;
  double unisonDetune = 0.0;

  // The note: what was struck, where in the block, how far it has sounded.
  int32_t note = -1;
  double velocity = 1.0;
  double noteFrequency = 0.0;
  double currentFrequency = 0.0;
  double baseIncrement = 0.0;
  // Where the note starts in the block it was struck in; its render pass begins there.
  int32_t blockOffset = 0;
  int32_t releaseAt = kNoRelease;
  uint32_t samplesSinceStart = 0;
  uint32_t fadeIndex = 0;
  int32_t sampleIndex = 0;
  double volumeEnvelopeLevel = 0.0;
  const double* fadeInTable = kNoteFadeIn;

  // Envelopes and modulators.
  AdsrEnvelope volumeEnvelope{"Volume Envelope"};
  AdsrEnvelope filterEnvelope{"Filter Envelope"};
  Modulator lfo[kOscillatorCount];
  FmModulator fmOscillator;
  Arpeggiator arpeggiator;

  // The sound sources: three oscillators of up to two voices each, their noise, filters and
  // smoothers, the sub's phase and the click layer.
  PolyBLEP blep[kOscillatorCount][kMaxUnisonVoices];
  WaveTableOscillator waveOsc[kOscillatorCount][kMaxUnisonVoices];
  PinkNoiseState pinkNoise[kOscillatorCount];
  NoiseGenerator noise;
  bool usesPolyBLEP[kOscillatorCount] = {true, true, true};
  int32_t noiseKind[kOscillatorCount] = {0, 0, 0};
  OscFilterUnit filterUnits[kOscillatorCount];
  OnePoleSmoother volumeSmoother[kOscillatorCount];
  OnePoleSmoother panSmoother[kOscillatorCount];
  OnePoleSmoother saturationSmoother[kOscillatorCount];
  double subPhase = 0.0;
  MultiSampler clickLayer;

  // The block buffers the sample pass writes and the render pass reads.
  int32_t bufferLength = 0;
  MonoBuffer oscBuffer[kOscillatorCount];
  MonoBuffer subBuffer;
  MonoBuffer clickBuffer;

  // What the voice reads: its owner, the live program record, the published bend and the waveforms.
  NotePoolOwner* owner = nullptr;
  const SynthParameters* params = nullptr;
  const double* pitchBendFactor = nullptr;
  const WaveformProvider* waveformProvider = nullptr;

  double ArpeggioRatio();
  // A sample's pitch step (`sample` true) moves the LFOs that tune their oscillators on by one sample,
  // and an oscillator that is off keeps only its new frequencies: its increments are divided out when
  // it next plays (or when the sample rate changes). Otherwise every oscillator's increments are set
  // from the LFO values as they stand.
  void StepPitch(double pitchFactor, bool sample);
  // Whether oscillator n's pitch follows its LFO sample by sample: it is on, with an LFO to Tune amount.
  bool PitchFollowsLfo(int32_t n) const;
  // The pitch factor of oscillator n's LFO at the sample pass's present sample, moving it on.
  double NextLfoPitchFactor(int32_t n);
  // One sample's pitch step, shared by StepPitch and a stretch: steps the FM and the arpeggio, moves
  // the sub's phase and gives the pitch factor the oscillators' frequencies are multiplied by.
  double PitchStep(double pitchFactor, double transpose, double bend, bool subFollowsFm);
  [[gnu::always_inline]] void SetIncrements(int32_t n, double f, double fB);
  void SettleIncrements(int32_t n);
  void RefreshUnisonRatio();
  // Two sawtooth voices side by side, each as GetSample and the phase wrap give it; false (and
  // nothing changed) when either is outside the plain case.
  bool SawPair(int32_t n, double& sum);
  void GenerateOscillator(int32_t n, int32_t i);
  // The samples a render pass works through at a time.
  static constexpr int32_t kRenderRun = 64;
  // What a stretch of sample passes shares: the oscillators that play, their pitch before the
  // per-sample factor, and per sample its buffer position (-1 outside) and the per-sample factor.
  struct SampleStretch {
    bool on[kOscillatorCount] = {};
    bool inOrder = false;  // the oscillators run sample by sample with the pitch
    // The pitch before the per-sample factor: for an oscillator that follows its LFO, that of the
    // stretch's last sample, and per sample in `tunedStem`.
    double stem[kOscillatorCount] = {};
    bool tuned[kOscillatorCount] = {};
    double untunedStem[kOscillatorCount] = {};  // the stem before the LFO's factor
    double tunedStem[kOscillatorCount][kRenderRun];
    double g = 1.0;  // the last per-sample factor
    int32_t at[kRenderRun];
    double factor[kRenderRun];
    // Where the stretch's positions start when they run on one by one inside the buffers, else -1.
    int32_t firstAt = -1;
    // Whether every sample of the stretch has the same factor, g.
    bool steady = false;
    // The samples since the note started at the stretch's first sample.
    uint32_t firstIndex = 0;
  };
  // A two-voice sawtooth oscillator of one voice in a stretch.
  struct SawLane {
    Note* voice;
    int32_t oscillator;
    const SampleStretch* stretch;
  };
  // The start and end of sample passes: false for a voice that generates nothing.
  bool BeginSamples(SampleStretch& st);
  void EndSamples(const SampleStretch& st);
  // The stems of a stretch's oscillators that follow their LFOs, sample by sample.
  void TuneStretch(SampleStretch& st, int32_t count);
  // Up to kRenderRun sample passes without the oscillators (or with them, in sample order).
  void PitchStretch(SampleStretch& st, int32_t count, bool withOscillators);
  // The oscillators of a stretch that PitchStretch left out, each through the whole stretch; the
  // plain sawtooth pairs are left to RunSawPairs as lanes.
  void RunOscillators(const SampleStretch& st, int32_t count, SawLane* lanes, int32_t& laneCount);
  // Whether oscillator n plays two plain sawtooth voices, the case SawPair speeds up.
  bool PlainSawPair(int32_t n) const;
  // The sub's sample at its present phase, remembered by the note's sample index.
  double SubSine();
  // Whether oscillator n plays one voice of the band-limited set's sine, the case SineRun speeds up.
  bool PlainSine(int32_t n) const;
  // Oscillator n of that kind through a stretch, as GenerateOscillator and the increment step give it,
  // with the sines remembered by the note's sample index.
  void SineRun(const SampleStretch& st, int32_t n, int32_t count);
  template <int32_t M>
  static void RunSawPairs(const SawLane* lanes, int32_t count);
  struct RenderRun;
  class OscillatorRun;
  // The start of a render pass: false for a voice that renders nothing.
  bool BeginRender(RenderRun& r, const StereoBuffer& mix, const double* sub, double* lfoScope, int32_t n);
  static void RenderSideBySide(Note* const* voices, int32_t voiceCount, StereoBuffer& mix, double* sub,
                               double* volumeEnvelopeSum, double* filterEnvelopeSum, double* lfoScope,
                               int32_t n, OscFilterDesignMemo* memo);
  void RenderEnvelopes(RenderRun& r, int32_t from, int32_t count);
  void ReleaseEnvelopes();
  void MixRun(RenderRun& r, int32_t from, int32_t count, StereoBuffer& mix, double* sub,
              double* volumeEnvelopeSum, double* filterEnvelopeSum);

  const PitchEnvelope* pitchEnvelope = nullptr;
  VoiceMemos* memos = nullptr;
  // The samples of the note that render passes have gone through (the index of the next one).
  uint32_t renderedSinceStart = 0;
  // The phase of each LFO as the sample pass runs it for the pitch, ahead of the render pass over the
  // same samples: the render pass hands its phase over at the end of each block.
  double pitchLfoPhase[kOscillatorCount] = {};
  // Where this voice's rows of the LFO scope end in the block being rendered.
  int32_t scopeRowsEnd = 0;
  // 1 / (1 + k * unisonDetune), recomputed only when the detune changes.
  double unisonRatio = 1.0;
  double unisonRatioDetune = 0.0;
  // The frequencies of the last pitch step of an oscillator that was off, not yet made increments.
  double pendingFrequency[kOscillatorCount][kMaxUnisonVoices] = {};
  bool incrementPending[kOscillatorCount] = {false, false, false};
};

}  // namespace Quillfen

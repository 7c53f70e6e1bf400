#include "engine/voice/Note.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <numbers>
#include <string_view>

#include "engine/core/ChoiceRounding.h"
#include "engine/core/Math.h"
#include "engine/core/SampleBuffers.h"
#include "engine/core/VoicingRate.h"
#include "engine/core/WideKernels.h"
#include "engine/voice/NotePoolOwner.h"
#include "engine/voice/NoteRecordKeys.h"
#include "engine/voice/PitchEnvelope.h"
#include "engine/voice/VoiceMemos.h"
#include "engine/waveforms/WaveformProvider.h"
#include "platform/runtime/Random.h"

namespace Quillfen {

const double kNoteFadeIn[kNoteFadeInLength] = {
    0.0,   0.125, 0.241666666666667, 0.35, 0.45,  0.541666666666667, 0.625, 0.7, 0.766666666666667,
    0.825, 0.875, 0.916666666666667, 0.95, 0.975, 0.991666666666667, 1.0};

namespace {

// Twelve of them: the FM swing.
constexpr double kFmDepth = 0.7135571323115437;

// The note modes: a fixed frequency, or a factor on the standard tuning.
struct NoteMode {
  const char* name;
  double fixedFrequency;  // 0 for the modes that follow the note number
  double standardFactor;
};

constexpr NoteMode kNoteModes[] = {
    {"Standard MIDI", 0.0, 1.0},      {"Octave Down", 0.0, 0.5},
    {"Octave Up", 0.0, 2.0},          {"Low Kick %3.1fHz", 39.2, 0.0},
    {"Mid Kick %3.1fHz", 44.0, 0.0},  {"Electronic Kick %3.1fHz", 50.0, 0.0},
    {"High Kick %3.1fHz", 56.0, 0.0}, {"Drum Body %3.1fHz", 64.84, 0.0},
    {"Arp. Dur Up 1/16", 0.0, 1.0},   {"Arp. Moll Up 1/16", 0.0, 1.0},
};
constexpr int32_t kFirstArpeggioMode = 8;
constexpr int32_t kMinorArpeggioMode = 9;

const NoteMode& NoteModeOf(int32_t mode) { return kNoteModes[mode >= 0 && mode < kNoteModeCount ? mode : 0]; }
// The pitch factor of an LFO value times its amount: up to a semitone up, or as far down.
double LfoPitchFactor(double v) {
  return v >= 0.0 ? 1.0 + kSemitoneStep * v : 1.0 / (1.0 - kSemitoneStep * v);
}

constexpr int32_t kPolyBlepWaveformCount = 6;
constexpr int32_t kWhiteNoiseWaveform = 8;
constexpr int32_t kPinkNoiseWaveform = 9;

// The note mode, not limited to 0..9: NoteModeOf reads any other number as the standard mode.
int32_t NoteModeIndex(double x) { return RoundChoice(x, {kNoteModeCount - 1, ChoiceRounding::kUnlimited}); }

const double kNoBend = 1.0;

// s - floor(s), which is the fraction of a positive phase: below 2 it skips the floor.
double WrapDown(double s) { return s > 0.0 && s < 2.0 ? Fraction(s) : s - std::floor(s); }

// Two float64 lanes; each lane's arithmetic is the scalar operation, rounded the same.
using Pair = double __attribute__((vector_size(16)));

// Four float64 lanes, the same way, and their comparisons.
using Quad = double __attribute__((vector_size(32)));
using QuadMask = int64_t __attribute__((vector_size(32)));
[[gnu::always_inline]] inline bool AllOf(const QuadMask& m) { return (m[0] & m[1] & m[2] & m[3]) != 0; }

[[gnu::always_inline]] inline bool AnyOf(const QuadMask& m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }

// PolyBLEP's step correction lane by lane (0 away from the jump); each division is made only where a
// lane needs it.
[[gnu::always_inline]] inline void SubtractBlep(Quad& y, const Quad& u, const Quad& reach, const Quad& top) {
  const QuadMask rises = u < reach;
  const QuadMask falls = (u > top) & ~rises;
  Quad blep = {};
  if (AnyOf(rises)) {
    const Quad v = u / reach - 1.0;
    blep = rises ? -(v * v) : blep;
  }
  if (AnyOf(falls)) {
    const Quad v = (u - 1.0) / reach + 1.0;
    blep = falls ? v * v : blep;
  }
  y = y - blep;
}

// One two-voice sawtooth oscillator of a stretch that runs on one by one inside the buffer at one
// pitch factor.
struct SawQuadLane {
  PolyBLEP* blep;  // its two voices
  double* out;     // the stretch's first position in the oscillator's buffer
  double stem;
  double ratio;
  double factor;
};

// Up to four such oscillators, one per lane, the first voices in one vector and the second voices in
// another. Every lane computes what GenerateOscillator gives for a sawtooth pair, operation for
// operation: the plain step, and near the jump the correction (GetSample's Blep, subtracted from the
// plain value as there). A lane outside that (a reach of a quarter cycle or more, a phase beyond the
// shortcuts' range) is handed to `fallback` with its phases and increments written back. After the
// first sample the increments follow the stretch's factor, as the increment step gives them.
template <int32_t M, class Fallback>
[[gnu::always_inline]] inline void SawQuads(const SawQuadLane* lanes, int32_t count, Fallback& fallback) {
  Quad tA, tB, dtA, dtB, rateA, rateB, widenA, widenB, ampA, ampB, offA, offB, stem, ratio, factor;
  for (int32_t j = 0; j < 4; ++j) {
    if (j < M) {
      const PolyBLEP* b = lanes[j].blep;
      tA[j] = b[0].phase;
      tB[j] = b[1].phase;
      dtA[j] = b[0].increment;
      dtB[j] = b[1].increment;
      rateA[j] = b[0].sampleRate;
      rateB[j] = b[1].sampleRate;
      // The corrections' reach per cycle of increment (exactly 1 up to the correction rate).
      widenA[j] = PolyBLEP::CorrectionIncrement(1.0, rateA[j]);
      widenB[j] = PolyBLEP::CorrectionIncrement(1.0, rateB[j]);
      ampA[j] = b[0].amplitude;
      ampB[j] = b[1].amplitude;
      offA[j] = b[0].levelOffset;
      offB[j] = b[1].levelOffset;
      stem[j] = lanes[j].stem;
      ratio[j] = lanes[j].ratio;
      factor[j] = lanes[j].factor;
    } else {
      // An unused lane: a silent sawtooth that stands still and is never stored.
      tA[j] = tB[j] = 0.25;
      dtA[j] = dtB[j] = 0.0;
      rateA[j] = rateB[j] = 44100.0;
      widenA[j] = widenB[j] = 1.0;
      ampA[j] = ampB[j] = offA[j] = offB[j] = 0.0;
      stem[j] = 0.0;
      ratio[j] = factor[j] = 1.0;
    }
  }
  Quad reachA, reachB, topA, topB;
  QuadMask shortA, shortB;
  const auto reaches = [&] {
    reachA = dtA * widenA;
    reachB = dtB * widenB;
    topA = 1.0 - reachA;
    topB = 1.0 - reachB;
    shortA = rateA * reachA < rateA * 0.25;
    shortB = rateB * reachB < rateB * 0.25;
  };
  // Whether every lane stays in the plain case through the stretch: short reaches, and phases in
  // [0, 1) with increments in [0, 1) that move them (or a phase above 0 that stands still). Then every
  // phase plus a half and plus its increment lies in (0, 2) and the wrapped phase in [0, 1) again, so
  // the per-sample range check always holds and is skipped.
  bool plain = false;
  const auto staysPlain = [&] {
    const QuadMask phases = (tA >= 0.0) & (tA < 1.0) & (tB >= 0.0) & (tB < 1.0);
    const QuadMask increments = (dtA >= 0.0) & (dtA < 1.0) & (dtB >= 0.0) & (dtB < 1.0);
    const QuadMask moving = ((dtA > 0.0) | (tA > 0.0)) & ((dtB > 0.0) | (tB > 0.0));
    plain = AllOf(shortA & shortB & phases & increments & moving);
  };
  reaches();
  staysPlain();
  for (int32_t k = 0; k < count; ++k) {
    const Quad vA = tA + 0.5;
    const Quad vB = tB + 0.5;
    const Quad uA = vA < 1.0 ? vA : vA - 1.0;
    const Quad uB = vB < 1.0 ? vB : vB - 1.0;
    const Quad nextA = tA + dtA;
    const Quad nextB = tB + dtB;
    QuadMask inRange = {};
    if (!plain) {
      inRange = shortA & shortB & (vA > 0.0) & (vA < 2.0) & (vB > 0.0) & (vB < 2.0) & (nextA > 0.0) &
                (nextA < 2.0) & (nextB > 0.0) & (nextB < 2.0);
    }
    Quad yA = 2.0 * uA - 1.0;
    Quad yB = 2.0 * uB - 1.0;
    if (!AllOf((uA >= reachA) & (uA <= topA) & (uB >= reachB) & (uB <= topB))) {
      SubtractBlep(yA, uA, reachA, topA);
      SubtractBlep(yB, uB, reachB, topB);
    }
    const Quad aA = ampA * yA + offA;
    const Quad aB = ampB * yB + offB;
    Quad sum = 0.0 + aA;
    sum += aB;
    const Quad x = sum * 0.5;
    const Quad wrappedA = nextA < 1.0 ? nextA : nextA - 1.0;
    const Quad wrappedB = nextB < 1.0 ? nextB : nextB - 1.0;
    if (plain || AllOf(inRange)) {
#pragma GCC unroll 4
      for (int32_t j = 0; j < M; ++j) lanes[j].out[k] = x[j];
      tA = wrappedA;
      tB = wrappedB;
    } else {
      for (int32_t j = 0; j < M; ++j) {
        if (inRange[j]) {
          lanes[j].out[k] = x[j];
          tA[j] = wrappedA[j];
          tB[j] = wrappedB[j];
          continue;
        }
        PolyBLEP* b = lanes[j].blep;
        b[0].phase = tA[j];
        b[1].phase = tB[j];
        b[0].increment = dtA[j];
        b[1].increment = dtB[j];
        fallback(j, k);
        tA[j] = b[0].phase;
        tB[j] = b[1].phase;
      }
    }
    if (k == 0) {
      const Quad f = stem * factor;
      dtA = f / rateA;
      dtB = f * ratio / rateB;
      reaches();
      staysPlain();
    }
  }
  for (int32_t j = 0; j < M; ++j) {
    PolyBLEP* b = lanes[j].blep;
    b[0].phase = tA[j];
    b[1].phase = tB[j];
  }
}

template <int32_t M, class Fallback>
void SawQuadsBaseline(const SawQuadLane* lanes, int32_t count, Fallback& fallback) {
  SawQuads<M>(lanes, count, fallback);
}
#if QUILLFEN_WIDE_KERNELS
// The same lanes with AVX2's four-wide instructions; without fused multiply-add, so that every
// product is rounded before its sum as in the scalar step.
template <int32_t M, class Fallback>
[[gnu::target(QUILLFEN_WIDE_TARGET)]] void SawQuadsWide(const SawQuadLane* lanes, int32_t count,
                                                        Fallback& fallback) {
  SawQuads<M>(lanes, count, fallback);
}
#endif

}  // namespace

Arpeggiator::Arpeggiator() {
  majorUp[0] = 1.0;
  majorUp[1] = Pow(kSemitone, 4.0);
  majorUp[2] = Pow(kSemitone, 7.0);
  minorUp[0] = 1.0;
  minorUp[1] = Pow(kSemitone, 3.0);
  minorUp[2] = Pow(kSemitone, 7.0);
  pattern = majorUp;
}

std::string NoteModeName(int32_t mode) {
  const NoteMode& m = NoteModeOf(mode);
  if (m.fixedFrequency == 0.0) return m.name;
  // The kick modes show their frequency with one decimal, with a decimal point in every locale.
  const std::string_view name = m.name;
  const size_t at = name.find("%3.1f");
  char number[16];
  char* end =
      std::to_chars(number, number + sizeof number, m.fixedFrequency, std::chars_format::fixed, 1).ptr;
  return std::string(name.substr(0, at)) + std::string(number, static_cast<size_t>(end - number)) +
         std::string(name.substr(at + 5));
}

Note::Note() {
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    lfo[n].depth = 1.0;
    lfo[n].maxFrequency = 20.0;
    volumeSmoother[n] = OnePoleSmoother::WithPole(kSmoothingPole);
    panSmoother[n] = OnePoleSmoother::WithPole(kSmoothingPole);
    saturationSmoother[n] = OnePoleSmoother::WithPole(kSmoothingPole);
    for (PolyBLEP& b : blep[n]) b.waveform = PolyBLEP::kSawtooth;
    // Each noise state starts from zero with the generator freshly seeded from the clock.
    runtime::srand(static_cast<uint32_t>(std::time(nullptr)));
    pinkNoise[n] = PinkNoiseState{};
  }
  FillClickLayer(clickLayer);
}

void Note::SetSampleRate(double rate) {
  if (!(rate > 0.0) || !std::isfinite(rate)) return;
  AudioProcessingUnit::SetSampleRate(rate);
  volumeEnvelope.SetSampleRate(rate);
  filterEnvelope.SetSampleRate(rate);
  for (Modulator& m : lfo) m.SetSampleRate(rate);
  fmOscillator.SetSampleRate(rate);
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    // A waiting increment belongs to the old rate: it is made before the rescaling.
    if (incrementPending[n]) SettleIncrements(n);
    filterUnits[n].SetSampleRate(rate);
    filterUnits[n].Reset();
    for (int32_t u = 0; u < kMaxUnisonVoices; ++u) {
      blep[n][u].increment *= blep[n][u].sampleRate / rate;
      blep[n][u].sampleRate = rate;
      waveOsc[n][u].increment *= waveOsc[n][u].sampleRate / rate;
      waveOsc[n][u].sampleRate = rate;
    }
  }
  clickLayer.SetSampleRate(rate);
  // The level, pan and saturation glides take as long in seconds at every rate.
  const double pole = PoleAtRate(kSmoothingPole, rate);
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    volumeSmoother[n].SetPole(pole);
    panSmoother[n].SetPole(pole);
    saturationSmoother[n].SetPole(pole);
  }
}

void Note::ResizeBuffers(int32_t frames) {
  if (frames <= bufferLength) return;
  bufferLength = frames;
  for (MonoBuffer& b : oscBuffer) b.Resize(frames);
  subBuffer.Resize(frames);
  clickBuffer.Resize(frames);
  for (MonoBuffer& b : oscBuffer) b.Clear();
  subBuffer.Clear();
  clickBuffer.Clear();
}

void Note::FreeBuffers() {
  volumeEnvelope.stage = AdsrEnvelope::kIdle;
  filterEnvelope.stage = AdsrEnvelope::kIdle;
  for (MonoBuffer& b : oscBuffer) b.Free();
  subBuffer.Free();
  clickBuffer.Free();
  bufferLength = 0;
  sampleIndex = 0;
  blockOffset = 0;
  releaseAt = kNoRelease;
}

void Note::Attach(NotePoolOwner* newOwner, const SynthParameters* newParams, const double* newPitchBendFactor,
                  const WaveformProvider* newWaveformProvider, const PitchEnvelope* newPitchEnvelope) {
  owner = newOwner;
  params = newParams;
  pitchBendFactor = newPitchBendFactor != nullptr ? newPitchBendFactor : &kNoBend;
  waveformProvider = newWaveformProvider;
  pitchEnvelope = owner != nullptr ? newPitchEnvelope : nullptr;
}

void Note::SetNote(int32_t midiNote) {
  if (IsSounding()) return;
  note = midiNote;
  if (params == nullptr) return;
  const int32_t mode = NoteModeIndex(params->NoteTransposeMode);
  const NoteMode& m = NoteModeOf(mode);
  noteFrequency = m.fixedFrequency != 0.0 ? m.fixedFrequency
                                          : Pow(2.0, (midiNote - 69) / 12.0) * 440.0 * 2.0 * m.standardFactor;
  baseIncrement = noteFrequency / sampleRate;
  currentFrequency = noteFrequency * params->transposeFactor;
  fmOscillator.SetRate(currentFrequency / fmOscillator.maxFrequency);

  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    const double s = params->*kOscillatorKeys[n].phase - 0.5;
    const double start = s >= 0.0 ? s : 1.0 + s;
    incrementPending[n] = false;
    for (int32_t u = 0; u < kMaxUnisonVoices; ++u) {
      blep[n][u].phase = start;
      blep[n][u].increment = currentFrequency / blep[n][u].sampleRate;
      waveOsc[n][u].phase = start;
      waveOsc[n][u].increment = currentFrequency / waveOsc[n][u].sampleRate;
    }
  }

  Arpeggiator& arp = arpeggiator;
  arp.stepIndex = 0;
  arp.stepCounter = 0;
  arp.stepRatio = 1.0;
  arp.stepFraction = 0.0625;
  arp.mode = mode;
  arp.pattern = mode == kMinorArpeggioMode ? arp.minorUp : arp.majorUp;
  // A host without a usable tempo (none, negative, not a number, or so slow that a step would not
  // fit the counter) keeps the tempo of the previous note, 120 before any.
  const double hostTempo = owner != nullptr ? owner->GetHostTempo() : arp.tempo;
  if (hostTempo > 0.0 && std::isfinite(hostTempo) &&
      60.0 / hostTempo * arp.stepFraction * sampleRate < INT32_MAX)
    arp.tempo = hostTempo;
  arp.stepLength = static_cast<int32_t>(60.0 / arp.tempo * arp.stepFraction * sampleRate);
  arp.nextStep = static_cast<uint32_t>(arp.stepLength);
}

void Note::Start(int32_t noteVelocity) {
  volumeEnvelope.stage = AdsrEnvelope::kAttack;
  volumeEnvelope.output = 0.0;
  filterEnvelope.stage = AdsrEnvelope::kAttack;
  filterEnvelope.output = 0.0;
  samplesSinceStart = 0;
  renderedSinceStart = 0;
  sampleIndex = 0;
  blockOffset = 0;
  releaseAt = kNoRelease;
  subPhase = 0.0;
  fadeIndex = 0;
  for (MonoBuffer& b : oscBuffer) b.Clear();
  subBuffer.Clear();
  clickBuffer.Clear();
  // The note's own glides start where they would arrive. Carried over, they held the previous note's
  // values (or 0 on a voice's first note, a fade-in), so a note sounded different on each voice it
  // could take; and which voice that is depends on where the host's blocks fall, as a voice falls idle
  // only in the render pass of its block.
  if (params != nullptr) {
    const SynthParameters& p = *params;
    for (int32_t n = 0; n < kOscillatorCount; ++n) {
      const OscillatorKeys& keys = kOscillatorKeys[n];
      volumeSmoother[n].state = p.*keys.volume;
      saturationSmoother[n].state = p.*keys.saturation;
      // The LFO starts at 0, so the pan starts at its centre.
      panSmoother[n].state = p.*keys.pan;
      filterUnits[n].balanceSmoother.state = p.*keys.filterType;
    }
  }
  arpeggiator.glidedRatio = arpeggiator.stepRatio;
  noise.Seed();
  // The pink noise's low-passes start from silence too, not from the voice's previous note.
  for (PinkNoiseState& pink : pinkNoise) pink = PinkNoiseState{};
  // The note's first pitch comes from modulators at their start, not from where the voice's previous
  // note left them.
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    lfo[n].value = 0.0;
    lfo[n].phase = 0.0;
    pitchLfoPhase[n] = 0.0;
  }
  fmOscillator.value = 0.0;
  fmOscillator.phase = 0.0;
  UpdatePitch(1.0);
  // That step moved the FM on; the note's first sample starts it again from 0.
  fmOscillator.value = 0.0;
  fmOscillator.phase = 0.0;
  for (OscFilterUnit& f : filterUnits) f.Reset();
  velocity = noteVelocity / 127.0;
}

void Note::SetWaveform(int32_t oscillator, double x) {
  if (oscillator < 1 || oscillator > kOscillatorCount || !std::isfinite(x)) return;
  const int32_t n = oscillator - 1;
  // A value that selects no waveform leaves the oscillator without a table: it plays silence.
  const int32_t w = WaveformProvider::WaveformNumber(x);
  usesPolyBLEP[n] = w >= 0 && w < kPolyBlepWaveformCount;
  if (usesPolyBLEP[n]) {
    for (PolyBLEP& b : blep[n]) {
      b.waveform = kPolyBlepSettings[w].waveform;
      b.pulseWidth = kPolyBlepSettings[w].pulseWidth;
      b.levelOffset = kPolyBlepSettings[w].levelOffset;
    }
  }
  const WaveTable* table = waveformProvider != nullptr && w >= 0 ? &waveformProvider->waveTables[w] : nullptr;
  for (WaveTableOscillator& o : waveOsc[n]) o.table = table;
  noiseKind[n] = w == kWhiteNoiseWaveform ? 1 : w == kPinkNoiseWaveform ? 2 : 0;
}

void Note::SetUnisonVoices(double x) {
  unisonCount = static_cast<uint16_t>(ChoiceIndex(x, kMaxUnisonVoices) + 1);
}

void Note::Release() {
  if (releaseAt != kNoRelease) return;
  // The sample pass has written this many samples of the block so far: the note-off falls here.
  releaseAt = blockOffset + sampleIndex + (samplesSinceStart == 0 ? 1 : 0);
}

double Note::ArpeggioRatio() {
  Arpeggiator& arp = arpeggiator;
  if (arp.mode < kFirstArpeggioMode) return 1.0;
  const uint32_t c = arp.stepCounter;
  arp.stepCounter = c + 1;
  if (c > arp.nextStep) {
    arp.nextStep += static_cast<uint32_t>(arp.stepLength);
    arp.stepIndex = static_cast<uint8_t>((arp.stepIndex + 1) % 3);
    arp.stepRatio = arp.pattern[arp.stepIndex];
  }
  arp.glidedRatio = arp.glideA * arp.glidedRatio + arp.glideB * arp.stepRatio;
  return arp.glidedRatio;
}

inline void Note::SetIncrements(int32_t n, double f, double fB) {
  PolyBLEP* b = blep[n];
  const Pair frequency = {f, fB};
  const Pair increment = frequency / Pair{b[0].sampleRate, b[1].sampleRate};
  for (int32_t u = 0; u < kMaxUnisonVoices; ++u) {
    b[u].increment = increment[u];
    // Both run at the voice's rate; the division is shared when they do.
    WaveTableOscillator& w = waveOsc[n][u];
    w.increment = w.sampleRate == b[u].sampleRate ? increment[u] : frequency[u] / w.sampleRate;
  }
}

void Note::RefreshUnisonRatio() {
  if (unisonDetune == unisonRatioDetune) return;
  unisonRatioDetune = unisonDetune;
  unisonRatio = 1.0 / (1.0 + kSemitoneStep * unisonDetune);
}

void Note::SettleIncrements(int32_t n) {
  incrementPending[n] = false;
  SetIncrements(n, pendingFrequency[n][0], pendingFrequency[n][1]);
}

namespace {

// One sample's pitch factor from the pitch envelope's factor: times transpose, bend, arpeggio step and
// FM swing, in that order.
[[gnu::always_inline]] inline double PitchFactorOf(double pitchFactor, double transpose, double bend,
                                                   double arpeggio, double fmValue) {
  const double fm = 1.0 + fmValue * kFmDepth;
  return pitchFactor * transpose * bend * arpeggio * fm;
}

// The sub's phase step: the note's pitch with or without the arpeggio and FM.
[[gnu::always_inline]] inline double SubIncrementOf(double baseIncrement, double g, double pitchFactor,
                                                    double transpose, double bend, bool subFollowsFm) {
  return subFollowsFm ? baseIncrement * g : baseIncrement * pitchFactor * transpose * bend;
}

}  // namespace

inline double Note::PitchStep(double pitchFactor, double transpose, double bend, bool subFollowsFm) {
  const double fmValue = fmOscillator.Step();
  const double g = PitchFactorOf(pitchFactor, transpose, bend, ArpeggioRatio(), fmValue);
  subPhase =
      WrapDown(subPhase + SubIncrementOf(baseIncrement, g, pitchFactor, transpose, bend, subFollowsFm));
  return g;
}

bool Note::PitchFollowsLfo(int32_t n) const {
  const SynthParameters& p = *params;
  const OscillatorKeys& keys = kOscillatorKeys[n];
  return p.*keys.onOff > 0.5 && p.*keys.freqModAmount != 0.0;
}

double Note::NextLfoPitchFactor(int32_t n) {
  return LfoPitchFactor(params->*kOscillatorKeys[n].freqModAmount * lfo[n].StepFrom(pitchLfoPhase[n]));
}

void Note::StepPitch(double pitchFactor, bool sample) {
  if (owner == nullptr || params == nullptr) return;
  const SynthParameters& p = *params;

  // The vibrato moves with every sample: the LFO is run here over the samples that the render pass
  // steps it through later, to the same values. (Taken from the render pass, it held the value the
  // previous block left, and stepped once a host block.)
  double lfoFactor[kOscillatorCount];
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    lfoFactor[n] = sample && PitchFollowsLfo(n)
                       ? NextLfoPitchFactor(n)
                       : LfoPitchFactor(p.*kOscillatorKeys[n].freqModAmount * lfo[n].value);
  }
  const double g = PitchStep(pitchFactor, p.transposeFactor, *pitchBendFactor, p.BassLayerToFm != 0.0);

  RefreshUnisonRatio();
  // Six increments a sample: the divisions run two at a time, each lane exactly as a single division.
  // An oscillator that is off may be switched on before the next sample, so its frequencies are
  // kept, and divided only if it plays.
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    const double f = currentFrequency * coarsePitch[n] * fineTune[n] * lfoFactor[n] * g;
    if (!sample || OscillatorPlays(p, n)) {
      incrementPending[n] = false;
      SetIncrements(n, f, f * unisonRatio);
    } else {
      pendingFrequency[n][0] = f;
      pendingFrequency[n][1] = f * unisonRatio;
      incrementPending[n] = true;
    }
  }
}

bool Note::SawPair(int32_t n, double& sum) {
  PolyBLEP* b = blep[n];
  if (b[0].waveform != PolyBLEP::kSawtooth || b[1].waveform != PolyBLEP::kSawtooth) return false;
  const Pair t = {b[0].phase, b[1].phase};
  const Pair dt = {b[0].increment, b[1].increment};
  const Pair rate = {b[0].sampleRate, b[1].sampleRate};
  const Pair reach = {PolyBLEP::CorrectionIncrement(dt[0], rate[0]),
                      PolyBLEP::CorrectionIncrement(dt[1], rate[1])};
  const Pair v = t + 0.5;
  const Pair u = v < 1.0 ? v : v - 1.0;
  const Pair next = t + dt;
  // Only the plain case: below a quarter of the rate, no wrap beyond the shortcut's range, no
  // correction near the jump (NaN fails every test). Anything else takes the voice by voice path.
  const auto plain = (rate * reach < rate * 0.25) & (v > 0.0) & (v < 2.0) & (u >= reach) &
                     (u <= 1.0 - reach) & (next > 0.0) & (next < 2.0);
  if (!(plain[0] && plain[1])) return false;
  const Pair y = 2.0 * u - 1.0;
  const Pair a = Pair{b[0].amplitude, b[1].amplitude} * y + Pair{b[0].levelOffset, b[1].levelOffset};
  sum = 0.0 + a[0];
  sum += a[1];
  const Pair wrapped = next < 1.0 ? next : next - 1.0;
  b[0].phase = wrapped[0];
  b[1].phase = wrapped[1];
  return true;
}

void Note::GenerateOscillator(int32_t n, int32_t i) {
  if (incrementPending[n]) SettleIncrements(n);
  double x;
  if (noiseKind[n] == 1) {
    x = WhiteNoise(noise);
  } else if (noiseKind[n] == 2) {
    x = pinkNoise[n].Next(noise);
  } else {
    const int32_t voices = std::clamp<int32_t>(unisonCount, 1, kMaxUnisonVoices);
    double sum = 0.0;
    if (usesPolyBLEP[n]) {
      if (voices != 2 || !SawPair(n, sum)) {
        for (int32_t u = 0; u < voices; ++u) {
          PolyBLEP& b = blep[n][u];
          sum += b.GetSample() + b.levelOffset;
          b.phase = Fraction(b.phase + b.increment);
        }
      }
    } else {
      for (int32_t u = 0; u < voices; ++u) sum += waveOsc[n][u].Next();
    }
    // The average of one or two voices: dividing by 1 or 2 is exact, and so is halving.
    x = voices == 2 ? sum * 0.5 : sum;
  }
  oscBuffer[n].data[i] = x;
}

void Note::GenerateSample() {
  if (owner == nullptr || params == nullptr || waveformProvider == nullptr) return;
  const SynthParameters& p = *params;
  const int32_t i = blockOffset + sampleIndex;
  // A position outside the buffers (no buffers yet, or an offset beyond the block) is not written.
  const bool inBlock = i >= 0 && i < bufferLength;
  if (inBlock) {
    for (int32_t n = 0; n < kOscillatorCount; ++n) {
      if (OscillatorPlays(p, n)) GenerateOscillator(n, i);
    }
    if (p.BassLayerAmount > 0.0) subBuffer.data[i] = SubSine();
  }
  const double t = samplesSinceStart / sampleRate;
  if (inBlock && p.BassLayerClick > 0.0) clickBuffer.data[i] = clickLayer.GetSample(p.BassLayerClick, t);
  StepPitch(pitchEnvelope != nullptr ? pitchEnvelope->GetValue(t) : 1.0, true);
  ++samplesSinceStart;
  if (++sampleIndex >= bufferLength) sampleIndex = 0;
}

bool Note::BeginSamples(SampleStretch& st) {
  if (owner == nullptr || params == nullptr || waveformProvider == nullptr) return false;
  const SynthParameters& p = *params;
  st.inOrder = false;
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    st.on[n] = OscillatorPlays(p, n);
    st.tuned[n] = PitchFollowsLfo(n);
    st.untunedStem[n] = currentFrequency * coarsePitch[n] * fineTune[n];
    // An oscillator that follows its LFO takes its stems per sample (TuneStretch).
    if (!st.tuned[n])
      st.stem[n] = st.untunedStem[n] * LfoPitchFactor(p.*kOscillatorKeys[n].freqModAmount * lfo[n].value);
    // Noise oscillators draw from the voice's generator in sample order, oscillator by oscillator; every
    // other oscillator depends only on its own state and the pitch, so it runs through a stretch alone.
    st.inOrder = st.inOrder || (st.on[n] && noiseKind[n] != 0);
  }
  st.g = 1.0;
  RefreshUnisonRatio();
  return true;
}

void Note::EndSamples(const SampleStretch& st) {
  // An oscillator that is off keeps the frequencies of the last sample for when it comes on.
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    if (st.on[n]) continue;
    const double f = st.stem[n] * st.g;
    pendingFrequency[n][0] = f;
    pendingFrequency[n][1] = f * unisonRatio;
    incrementPending[n] = true;
  }
}

void Note::GenerateSamples(int32_t count) {
  Note* self = this;
  GenerateSamplesOf(&self, 1, count);
}

void Note::GenerateSamplesOf(Note* const* voices, int32_t voiceCount, int32_t count) {
  if (count <= 0) return;
  for (int32_t first = 0; first < voiceCount; first += kRenderGroup) {
    SampleStretch st[kRenderGroup];
    Note* group[kRenderGroup];
    int32_t m = 0;
    for (int32_t v = first; v < std::min(voiceCount, first + kRenderGroup); ++v) {
      Note& voice = *voices[v];
      if (!voice.BeginSamples(st[m])) continue;
      if (!st[m].inOrder) {
        group[m++] = &voice;
        continue;
      }
      // A voice that draws noise runs alone and at once, so that the draws keep the voices' order.
      for (int32_t done = 0; done < count; done += kRenderRun)
        voice.PitchStretch(st[m], std::min(count - done, kRenderRun), true);
      voice.EndSamples(st[m]);
    }
    // The voices of the group stretch by stretch: each one's pitch, then every oscillator, the
    // sawtooth pairs of all of them side by side.
    for (int32_t done = 0; done < count; done += kRenderRun) {
      const int32_t stretch = std::min(count - done, kRenderRun);
      SawLane lanes[kRenderGroup * kOscillatorCount];
      int32_t laneCount = 0;
      for (int32_t j = 0; j < m; ++j) {
        group[j]->PitchStretch(st[j], stretch, false);
        group[j]->RunOscillators(st[j], stretch, lanes, laneCount);
      }
      for (int32_t q = 0; q < laneCount; q += kRenderGroup) {
        switch (std::min(kRenderGroup, laneCount - q)) {
          case 1:
            RunSawPairs<1>(lanes + q, stretch);
            break;
          case 2:
            RunSawPairs<2>(lanes + q, stretch);
            break;
          case 3:
            RunSawPairs<3>(lanes + q, stretch);
            break;
          default:
            RunSawPairs<4>(lanes + q, stretch);
            break;
        }
      }
    }
    for (int32_t j = 0; j < m; ++j) group[j]->EndSamples(st[j]);
  }
}

void Note::TuneStretch(SampleStretch& st, int32_t count) {
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    if (!st.tuned[n]) continue;
    for (int32_t k = 0; k < count; ++k) st.tunedStem[n][k] = st.untunedStem[n] * NextLfoPitchFactor(n);
    st.stem[n] = st.tunedStem[n][count - 1];
  }
}

void Note::PitchStretch(SampleStretch& st, int32_t count, bool withOscillators) {
  const SynthParameters& p = *params;
  TuneStretch(st, count);
  const bool subOn = p.BassLayerAmount > 0.0;
  const double click = p.BassLayerClick;
  const bool needsTime = pitchEnvelope != nullptr && !pitchEnvelope->bypass;
  const bool subFollowsFm = p.BassLayerToFm != 0.0;
  const double transpose = p.transposeFactor;
  const double bend = *pitchBendFactor;
  double g = 1.0;
  st.firstIndex = samplesSinceStart;
  if (needsTime) pitchEnvelope->Sync(sampleRate);
  // Without a pitch envelope, click, sub, FM or arpeggio every sample's pitch factor is the same:
  // only the positions and the sub's phase move.
  if (!withOscillators && !needsTime && !subOn && !(click > 0.0) && fmOscillator.Silent() &&
      arpeggiator.mode < kFirstArpeggioMode) {
    g = PitchFactorOf(1.0, transpose, bend, 1.0, 0.0);
    const double subIncrement = SubIncrementOf(baseIncrement, g, 1.0, transpose, bend, subFollowsFm);
    const int32_t first = blockOffset + sampleIndex;
    st.steady = true;
    st.firstAt =
        first >= 0 && sampleIndex + count <= bufferLength && first + count <= bufferLength ? first : -1;
    if (st.firstAt >= 0) {
      for (int32_t k = 0; k < count; ++k) st.at[k] = first + k;
      sampleIndex += count;
      if (sampleIndex >= bufferLength) sampleIndex = 0;
    } else {
      for (int32_t k = 0; k < count; ++k) {
        const int32_t i = blockOffset + sampleIndex;
        st.at[k] = i >= 0 && i < bufferLength ? i : -1;
        if (++sampleIndex >= bufferLength) sampleIndex = 0;
      }
    }
    std::fill(st.factor, st.factor + count, g);
    for (int32_t k = 0; k < count; ++k) subPhase = WrapDown(subPhase + subIncrement);
    samplesSinceStart += static_cast<uint32_t>(count);
    st.g = g;
    return;
  }
  st.steady = false;
  st.firstAt = -1;
  // Once the time since the start reaches the end of both click recordings that the amount mixes,
  // every later sample of the click is +0 (the time only grows).
  const double clickSilentFrom = click > 0.0 ? clickLayer.SilentFrom(click) : 0.0;
  bool clickOver = false;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t i = blockOffset + sampleIndex;
    const bool inBlock = i >= 0 && i < bufferLength;
    st.at[k] = inBlock ? i : -1;
    if (inBlock) {
      if (withOscillators) {
        for (int32_t n = 0; n < kOscillatorCount; ++n) {
          if (st.on[n]) GenerateOscillator(n, i);
        }
      }
      if (subOn) subBuffer.data[i] = SubSine();
      if (click > 0.0) {
        double c = 0.0;
        if (!clickOver) {
          const double t = samplesSinceStart / sampleRate;
          clickOver = t >= clickSilentFrom;
          if (!clickOver) c = clickLayer.GetSample(click, t);
        }
        clickBuffer.data[i] = c;
      }
    }
    double pitchFactor = 1.0;
    if (needsTime) pitchFactor = pitchEnvelope->ValueAt(samplesSinceStart);

    g = PitchStep(pitchFactor, transpose, bend, subFollowsFm);
    st.factor[k] = g;
    if (withOscillators) {
      for (int32_t n = 0; n < kOscillatorCount; ++n) {
        if (!st.on[n]) continue;
        const double f = (st.tuned[n] ? st.tunedStem[n][k] : st.stem[n]) * g;
        incrementPending[n] = false;
        SetIncrements(n, f, f * unisonRatio);
      }
    }
    ++samplesSinceStart;
    if (++sampleIndex >= bufferLength) sampleIndex = 0;
  }
  st.g = g;
}

bool Note::PlainSawPair(int32_t n) const {
  const PolyBLEP* b = blep[n];
  return usesPolyBLEP[n] && noiseKind[n] == 0 && std::clamp<int32_t>(unisonCount, 1, kMaxUnisonVoices) == 2 &&
         b[0].waveform == PolyBLEP::kSawtooth && b[1].waveform == PolyBLEP::kSawtooth;
}

double Note::SubSine() {
  if (memos == nullptr) return Sin(kTwoPi * subPhase);
  const double in[1] = {subPhase};
  if (const double* remembered = memos->sub.Find(samplesSinceStart, in)) return *remembered;
  const double s = Sin(kTwoPi * subPhase);
  memos->sub.Store(samplesSinceStart, in, {s});
  return s;
}

bool Note::PlainSine(int32_t n) const {
  return usesPolyBLEP[n] && noiseKind[n] == 0 && std::clamp<int32_t>(unisonCount, 1, kMaxUnisonVoices) == 1 &&
         blep[n][0].waveform == PolyBLEP::kSine;
}

void Note::SineRun(const SampleStretch& st, int32_t n, int32_t count) {
  PolyBLEP& b = blep[n][0];
  IndexMemo<1, 1>& memo = memos->sine;
  double* out = oscBuffer[n].data;
  const double amplitude = b.amplitude;
  const double offset = b.levelOffset;
  const double rate = b.sampleRate;
  const double stem = st.stem[n];
  const double* tunedStem = st.tuned[n] ? st.tunedStem[n] : nullptr;
  double phase = b.phase;
  double increment = b.increment;
  for (int32_t k = 0; k < count; ++k) {
    if (st.at[k] >= 0) {
      // GetSample's sine (the same at every reach), plus the level offset, added to a sum from 0.
      const double in[1] = {phase};
      const uint32_t index = st.firstIndex + static_cast<uint32_t>(k);
      double s;
      if (const double* remembered = memo.Find(index, in)) {
        s = *remembered;
      } else {
        s = Sin(kTwoPi * phase);
        memo.Store(index, in, {s});
      }
      double sum = 0.0;
      sum += amplitude * s + offset;
      out[st.at[k]] = sum;
      phase = Fraction(phase + increment);
    }
    // Only the first voice's increment is read within the stretch; the rest are set after it.
    increment = (tunedStem != nullptr ? tunedStem[k] : stem) * st.factor[k] / rate;
  }
  b.phase = phase;
  const double f = stem * st.factor[count - 1];
  SetIncrements(n, f, f * unisonRatio);
}

void Note::RunOscillators(const SampleStretch& st, int32_t count, SawLane* lanes, int32_t& laneCount) {
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    if (!st.on[n]) continue;
    if (incrementPending[n]) SettleIncrements(n);
    if (PlainSawPair(n)) {
      lanes[laneCount++] = {this, n, &st};
      continue;
    }
    if (memos != nullptr && PlainSine(n)) {
      SineRun(st, n, count);
      continue;
    }
    // Any other oscillator: its samples one by one, each followed by the next sample's increments.
    const double stem = st.stem[n];
    const double* tunedStem = st.tuned[n] ? st.tunedStem[n] : nullptr;
    for (int32_t k = 0; k < count; ++k) {
      if (st.at[k] >= 0) GenerateOscillator(n, st.at[k]);
      const double f = (tunedStem != nullptr ? tunedStem[k] : stem) * st.factor[k];
      SetIncrements(n, f, f * unisonRatio);
    }
  }
}

template <int32_t M>
void Note::RunSawPairs(const SawLane* lanes, int32_t count) {
  bool steady = true;
  for (int32_t j = 0; j < M; ++j)
    steady = steady && lanes[j].stretch->steady && lanes[j].stretch->firstAt >= 0 &&
             !lanes[j].stretch->tuned[lanes[j].oscillator];
  if (steady) {
    SawQuadLane quads[M];
    for (int32_t j = 0; j < M; ++j) {
      Note& voice = *lanes[j].voice;
      const int32_t n = lanes[j].oscillator;
      const SampleStretch& st = *lanes[j].stretch;
      quads[j] = {voice.blep[n], voice.oscBuffer[n].data + st.firstAt, st.stem[n], voice.unisonRatio, st.g};
    }
    const auto fallback = [&](int32_t j, int32_t k) {
      lanes[j].voice->GenerateOscillator(lanes[j].oscillator, lanes[j].stretch->firstAt + k);
    };
#if QUILLFEN_WIDE_KERNELS
    if (WideKernels()) {
      SawQuadsWide<M>(quads, count, fallback);
    } else {
      SawQuadsBaseline<M>(quads, count, fallback);
    }
#else
    SawQuadsBaseline<M>(quads, count, fallback);
#endif
    for (int32_t j = 0; j < M; ++j) {
      const double f = quads[j].stem * quads[j].factor;
      lanes[j].voice->SetIncrements(lanes[j].oscillator, f, f * quads[j].ratio);
    }
    return;
  }
  // The phases and increments stay in registers; every value is the one SawPair and the increment
  // step give, and a sample outside the plain case takes GenerateOscillator's path.
  Pair t[M], dt[M], rate[M], widen[M], amplitude[M], offset[M];
  double* out[M];
  double stem[M];
  const double* tunedStem[M];  // per sample, for an oscillator that follows its LFO; else null
  double ratio[M];
  for (int32_t j = 0; j < M; ++j) {
    const PolyBLEP* b = lanes[j].voice->blep[lanes[j].oscillator];
    t[j] = Pair{b[0].phase, b[1].phase};
    dt[j] = Pair{b[0].increment, b[1].increment};
    rate[j] = Pair{b[0].sampleRate, b[1].sampleRate};
    // The corrections' reach per cycle of increment (exactly 1 up to the correction rate).
    widen[j] =
        Pair{PolyBLEP::CorrectionIncrement(1.0, rate[j][0]), PolyBLEP::CorrectionIncrement(1.0, rate[j][1])};
    amplitude[j] = Pair{b[0].amplitude, b[1].amplitude};
    offset[j] = Pair{b[0].levelOffset, b[1].levelOffset};
    out[j] = lanes[j].voice->oscBuffer[lanes[j].oscillator].data;
    stem[j] = lanes[j].stretch->stem[lanes[j].oscillator];
    tunedStem[j] = lanes[j].stretch->tuned[lanes[j].oscillator]
                       ? lanes[j].stretch->tunedStem[lanes[j].oscillator]
                       : nullptr;
    ratio[j] = lanes[j].voice->unisonRatio;
  }
  for (int32_t k = 0; k < count; ++k) {
    // Unrolled, so that every lane's phase stays in a register.
#pragma GCC unroll 4
    for (int32_t j = 0; j < M; ++j) {
      const SampleStretch& st = *lanes[j].stretch;
      const int32_t i = st.at[k];
      if (i >= 0) {
        const Pair v = t[j] + 0.5;
        const Pair u = v < 1.0 ? v : v - 1.0;
        const Pair next = t[j] + dt[j];
        const Pair reach = dt[j] * widen[j];
        const auto plain = (rate[j] * reach < rate[j] * 0.25) & (v > 0.0) & (v < 2.0) & (u >= reach) &
                           (u <= 1.0 - reach) & (next > 0.0) & (next < 2.0);
        if (plain[0] && plain[1]) {
          const Pair y = 2.0 * u - 1.0;
          const Pair a = amplitude[j] * y + offset[j];
          double sum = 0.0 + a[0];
          sum += a[1];
          out[j][i] = sum * 0.5;
          t[j] = next < 1.0 ? next : next - 1.0;
        } else {
          PolyBLEP* b = lanes[j].voice->blep[lanes[j].oscillator];
          b[0].phase = t[j][0];
          b[1].phase = t[j][1];
          b[0].increment = dt[j][0];
          b[1].increment = dt[j][1];
          lanes[j].voice->GenerateOscillator(lanes[j].oscillator, i);
          t[j] = Pair{b[0].phase, b[1].phase};
        }
      }
      // The pitch repeats more often than not: the same factor gives the same increments.
      if (tunedStem[j] != nullptr) {
        const double f = tunedStem[j][k] * st.factor[k];
        dt[j] = Pair{f, f * ratio[j]} / rate[j];
      } else if (k == 0 ||
                 std::bit_cast<uint64_t>(st.factor[k]) != std::bit_cast<uint64_t>(st.factor[k - 1])) {
        const double f = stem[j] * st.factor[k];
        dt[j] = Pair{f, f * ratio[j]} / rate[j];
      }
    }
  }
  for (int32_t j = 0; j < M; ++j) {
    Note& voice = *lanes[j].voice;
    const int32_t n = lanes[j].oscillator;
    voice.blep[n][0].phase = t[j][0];
    voice.blep[n][1].phase = t[j][1];
    const double f = stem[j] * lanes[j].stretch->factor[count - 1];
    voice.SetIncrements(n, f, f * ratio[j]);
  }
}

}  // namespace Quillfen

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
#include "engine/core/SampleBuffers.h"
#include "engine/voice/NotePoolOwner.h"
#include "engine/voice/PitchEnvelope.h"
#include "engine/waveforms/WaveformProvider.h"
#include "platform/runtime/Random.h"

namespace Quillfen {

const double kNoteFadeIn[kNoteFadeInLength] = {
    0.0,   0.125, 0.241666666666667, 0.35, 0.45,  0.541666666666667, 0.625, 0.7, 0.766666666666667,
    0.825, 0.875, 0.916666666666667, 0.95, 0.975, 0.991666666666667, 1.0};

namespace {

// Twelve of them: the FM swing.
constexpr double kFmDepth = 0.7135571323115437;
// Below this, drive never lowers the level: the gain is max(1, 7.77 x saturation).
constexpr double kMinDrive = 0.1287001287001287;
constexpr double kDriveGain = 7.77;
// The drive curve's scale: atan(1), the arctangent at full level.
const double kAtanOne = std::atan(1.0);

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

// The keys of one oscillator in the program record.
struct OscillatorKeys {
  double SynthParameters::*onOff;
  double SynthParameters::*phase;
  double SynthParameters::*volume;
  double SynthParameters::*saturation;
  double SynthParameters::*pan;
  double SynthParameters::*filterType;
  double SynthParameters::*filterCutoff;
  double SynthParameters::*filterResonance;
  double SynthParameters::*lfoVolumeAmount;
  double SynthParameters::*freqModAmount;
  double SynthParameters::*filtModAmount;
  double SynthParameters::*lfoPanAmount;
};

constexpr OscillatorKeys kOscillatorKeys[kOscillatorCount] = {
    {&SynthParameters::Osc1OnOff, &SynthParameters::OscPhase1, &SynthParameters::OscVolume1,
     &SynthParameters::OscSat1, &SynthParameters::OscPan1, &SynthParameters::OscFilterType1,
     &SynthParameters::OscFilterCutoff1, &SynthParameters::OscFilterResonance1,
     &SynthParameters::OscLfoVolumeAmount1, &SynthParameters::OscFreqModAmount1,
     &SynthParameters::OscFiltModAmount1, &SynthParameters::OscLfoPanAmount1},
    {&SynthParameters::Osc2OnOff, &SynthParameters::OscPhase2, &SynthParameters::OscVolume2,
     &SynthParameters::OscSat2, &SynthParameters::OscPan2, &SynthParameters::OscFilterType2,
     &SynthParameters::OscFilterCutoff2, &SynthParameters::OscFilterResonance2,
     &SynthParameters::OscLfoVolumeAmount2, &SynthParameters::OscFreqModAmount2,
     &SynthParameters::OscFiltModAmount2, &SynthParameters::OscLfoPanAmount2},
    {&SynthParameters::Osc3OnOff, &SynthParameters::OscPhase3, &SynthParameters::OscVolume3,
     &SynthParameters::OscSat3, &SynthParameters::OscPan3, &SynthParameters::OscFilterType3,
     &SynthParameters::OscFilterCutoff3, &SynthParameters::OscFilterResonance3,
     &SynthParameters::OscLfoVolumeAmount3, &SynthParameters::OscFreqModAmount3,
     &SynthParameters::OscFiltModAmount3, &SynthParameters::OscLfoPanAmount3},
};

// Whether oscillator n plays: switched on, with a volume above 0.
bool OscillatorPlays(const SynthParameters& p, int32_t n) {
  const OscillatorKeys& keys = kOscillatorKeys[n];
  return p.*keys.volume > 0.0 && p.*keys.onOff > 0.5;
}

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

}  // namespace

Arpeggiator::Arpeggiator() {
  majorUp[0] = 1.0;
  majorUp[1] = std::pow(kSemitone, 4.0);
  majorUp[2] = std::pow(kSemitone, 7.0);
  minorUp[0] = 1.0;
  minorUp[1] = std::pow(kSemitone, 3.0);
  minorUp[2] = std::pow(kSemitone, 7.0);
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
  noteFrequency = m.fixedFrequency != 0.0
                      ? m.fixedFrequency
                      : std::pow(2.0, (midiNote - 69) / 12.0) * 440.0 * 2.0 * m.standardFactor;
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
  sampleIndex = 0;
  blockOffset = 0;
  releaseAt = kNoRelease;
  subPhase = 0.0;
  fadeIndex = 0;
  for (MonoBuffer& b : oscBuffer) b.Clear();
  subBuffer.Clear();
  clickBuffer.Clear();
  UpdatePitch(1.0);
  for (Modulator& m : lfo) {
    m.value = 0.0;
    m.phase = 0.0;
  }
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

void Note::ReleaseEnvelopes() {
  releaseAt = kNoRelease;
  if (volumeEnvelope.stage != AdsrEnvelope::kIdle) volumeEnvelope.stage = AdsrEnvelope::kRelease;
  if (filterEnvelope.stage != AdsrEnvelope::kIdle) filterEnvelope.stage = AdsrEnvelope::kRelease;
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

void Note::StepPitch(double pitchFactor, bool everyOscillator) {
  if (owner == nullptr || params == nullptr) return;
  const SynthParameters& p = *params;

  double lfoFactor[kOscillatorCount];
  for (int32_t n = 0; n < kOscillatorCount; ++n)
    lfoFactor[n] = LfoPitchFactor(p.*kOscillatorKeys[n].freqModAmount * lfo[n].value);
  const double fm = 1.0 + fmOscillator.Step() * kFmDepth;
  const double r = ArpeggioRatio();
  const double bend = *pitchBendFactor;
  const double h = pitchFactor * p.transposeFactor * bend * r;
  const double g = h * fm;

  RefreshUnisonRatio();
  // Six increments a sample: the divisions run two at a time, each lane exactly as a single division.
  // An oscillator that is off may be switched on before the next sample, so its frequencies are
  // kept, and divided only if it plays.
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    const double f = currentFrequency * coarsePitch[n] * fineTune[n] * lfoFactor[n] * g;
    if (everyOscillator || OscillatorPlays(p, n)) {
      incrementPending[n] = false;
      SetIncrements(n, f, f * unisonRatio);
    } else {
      pendingFrequency[n][0] = f;
      pendingFrequency[n][1] = f * unisonRatio;
      incrementPending[n] = true;
    }
  }

  const double subIncrement =
      p.BassLayerToFm == 0.0 ? baseIncrement * pitchFactor * p.transposeFactor * bend : baseIncrement * g;
  const double s = subPhase + subIncrement;
  subPhase = WrapDown(s);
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
    x = WhiteNoise();
  } else if (noiseKind[n] == 2) {
    x = pinkNoise[n].Next();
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

bool Note::DrawsNoise() const {
  if (params == nullptr) return false;
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    if (noiseKind[n] != 0 && OscillatorPlays(*params, n)) return true;
  }
  return false;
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
    if (p.BassLayerAmount > 0.0) subBuffer.data[i] = std::sin(kTwoPi * subPhase);
  }
  const double t = samplesSinceStart / sampleRate;
  if (inBlock && p.BassLayerClick > 0.0) clickBuffer.data[i] = clickLayer.GetSample(p.BassLayerClick, t);
  StepPitch(pitchEnvelope != nullptr ? pitchEnvelope->GetValue(t) : 1.0, false);
  ++samplesSinceStart;
  if (++sampleIndex >= bufferLength) sampleIndex = 0;
}

bool Note::BeginSamples(SampleStretch& st) {
  if (owner == nullptr || params == nullptr || waveformProvider == nullptr) return false;
  const SynthParameters& p = *params;
  st.inOrder = false;
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    st.on[n] = OscillatorPlays(p, n);
    const double lfoFactor = LfoPitchFactor(p.*kOscillatorKeys[n].freqModAmount * lfo[n].value);
    st.stem[n] = currentFrequency * coarsePitch[n] * fineTune[n] * lfoFactor;
    // Noise oscillators draw from the one generator in sample order, oscillator by oscillator; every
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

void Note::PitchStretch(SampleStretch& st, int32_t count, bool withOscillators) {
  const SynthParameters& p = *params;
  const bool subOn = p.BassLayerAmount > 0.0;
  const double click = p.BassLayerClick;
  const bool needsTime = pitchEnvelope != nullptr && !pitchEnvelope->bypass;
  const bool subFollowsFm = p.BassLayerToFm != 0.0;
  const double transpose = p.transposeFactor;
  const double bend = *pitchBendFactor;
  double g = 1.0;
  // Without a pitch envelope, click, sub, FM or arpeggio every sample's pitch factor is the same:
  // only the positions and the sub's phase move.
  if (!withOscillators && !needsTime && !subOn && !(click > 0.0) && fmOscillator.Silent() &&
      arpeggiator.mode < kFirstArpeggioMode) {
    const double fm = 1.0 + 0.0 * kFmDepth;
    g = 1.0 * transpose * bend * 1.0 * fm;
    const double subIncrement = subFollowsFm ? baseIncrement * g : baseIncrement * 1.0 * transpose * bend;
    for (int32_t k = 0; k < count; ++k) {
      const int32_t i = blockOffset + sampleIndex;
      st.at[k] = i >= 0 && i < bufferLength ? i : -1;
      st.factor[k] = g;
      subPhase = WrapDown(subPhase + subIncrement);
      if (++sampleIndex >= bufferLength) sampleIndex = 0;
    }
    samplesSinceStart += static_cast<uint32_t>(count);
    st.g = g;
    return;
  }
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
      if (subOn) subBuffer.data[i] = std::sin(kTwoPi * subPhase);
    }
    // The time since the start is needed only by the click and a pitch envelope that is not bypassed.
    double pitchFactor = 1.0;
    if (needsTime || (inBlock && click > 0.0)) {
      const double t = samplesSinceStart / sampleRate;
      if (inBlock && click > 0.0) clickBuffer.data[i] = clickLayer.GetSample(click, t);
      if (needsTime) pitchFactor = pitchEnvelope->GetValue(t);
    }

    const double fm = 1.0 + fmOscillator.Step() * kFmDepth;
    const double r = ArpeggioRatio();
    const double h = pitchFactor * transpose * bend * r;
    g = h * fm;
    st.factor[k] = g;
    if (withOscillators) {
      for (int32_t n = 0; n < kOscillatorCount; ++n) {
        if (!st.on[n]) continue;
        const double f = st.stem[n] * g;
        incrementPending[n] = false;
        SetIncrements(n, f, f * unisonRatio);
      }
    }
    const double subIncrement =
        subFollowsFm ? baseIncrement * g : baseIncrement * pitchFactor * transpose * bend;
    const double s = subPhase + subIncrement;
    subPhase = WrapDown(s);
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

void Note::RunOscillators(const SampleStretch& st, int32_t count, SawLane* lanes, int32_t& laneCount) {
  for (int32_t n = 0; n < kOscillatorCount; ++n) {
    if (!st.on[n]) continue;
    if (incrementPending[n]) SettleIncrements(n);
    if (PlainSawPair(n)) {
      lanes[laneCount++] = {this, n, &st};
      continue;
    }
    // Any other oscillator: its samples one by one, each followed by the next sample's increments.
    for (int32_t k = 0; k < count; ++k) {
      if (st.at[k] >= 0) GenerateOscillator(n, st.at[k]);
      const double f = st.stem[n] * st.factor[k];
      SetIncrements(n, f, f * unisonRatio);
    }
  }
}

template <int32_t M>
void Note::RunSawPairs(const SawLane* lanes, int32_t count) {
  // The phases and increments stay in registers; every value is the one SawPair and the increment
  // step give, and a sample outside the plain case takes GenerateOscillator's path.
  Pair t[M], dt[M], rate[M], widen[M], amplitude[M], offset[M];
  double* out[M];
  double stem[M];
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
      if (k == 0 || std::bit_cast<uint64_t>(st.factor[k]) != std::bit_cast<uint64_t>(st.factor[k - 1])) {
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

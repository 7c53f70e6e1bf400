/*
 * Tests of a single voice's pitch, oscillator set-up and per-sample generation, driven through a
 * VoiceRig that attaches the voice to parameters, host tempo, bend and a pitch envelope, and read
 * back through Probe, which exposes the voice's internal fields. SetNote fixes the note frequency
 * and base increment from the note mode, and Play starts the note, which takes one pitch step.
 * Each GenerateSample call then writes one sample per oscillator buffer, and each UpdatePitch call
 * recomputes the oscillator increments from bend, envelope, LFO, FM and arpeggio. Most checks use
 * exact equality, so they pin down the order in which factors are applied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/voice/ClickSamples.h"
#include "engine/waveforms/WaveformProvider.h"
#include "platform/runtime/Random.h"
#include "tests/support/NoteProbe.h"
#include "tests/support/VoiceRig.h"

using namespace Quillfen;
using namespace Quillfen::testing;

namespace {

// The second unison voice's increment is divided by 1 + kK, and the unison test expects that to
// equal, within double rounding, dividing by kSemitone.
constexpr double kK = 0.05946309435929531;

// Increment is in cycles per sample, so multiplying by the sample rate gives hertz.
double Frequency(const PolyBLEP& b) { return b.increment * b.sampleRate; }

}  // namespace

// Mode 0 puts note 69 at 880 Hz, an octave above mode 1's 440. Modes 3 to 7 give fixed frequencies
// whatever the note, as the note 20 and note 100 cases show. Modes 8 and 9 start at mode 0's
// pitch.
TEST(Note, FrequencyOfEveryNoteMode) {
  struct Case {
    int mode, note;
    double frequency;
  };
  for (const Case& c : {Case{0, 69, 880.0}, Case{0, 81, 1760.0}, Case{0, 57, 440.0}, Case{1, 69, 440.0},
                        Case{2, 69, 1760.0}, Case{3, 20, 39.2}, Case{4, 100, 44.0}, Case{5, 69, 50.0},
                        Case{6, 69, 56.0}, Case{7, 69, 64.84}, Case{8, 69, 880.0}, Case{9, 69, 880.0}}) {
    VoiceRig rig;
    // Mode indices map into the parameter's 0 to 1 range as mode / 9, so mode 9 is 1.0.
    rig.params.NoteTransposeMode = c.mode / 9.0;
    rig.note.SetNote(c.note);
    EXPECT_EQ(Probe(rig.note).noteFrequency, c.frequency) << c.mode << " " << c.note;
    EXPECT_EQ(Probe(rig.note).baseIncrement, c.frequency / 44100.0);
  }
}

// Indices outside 0 to 9, such as 10 and -1, fall back to mode 0's name.
TEST(Note, ModeNames) {
  EXPECT_EQ(NoteModeName(0), "Standard MIDI");
  EXPECT_EQ(NoteModeName(3), "Low Kick 39.2Hz");
  EXPECT_EQ(NoteModeName(7), "Drum Body 64.8Hz");
  EXPECT_EQ(NoteModeName(9), "Arp. Moll Up 1/16");
  EXPECT_EQ(NoteModeName(10), "Standard MIDI");
  EXPECT_EQ(NoteModeName(-1), "Standard MIDI");
}

TEST(Note, TransposeReachesTheOscillatorsTwiceAndTheSubOnce) {
  VoiceRig rig;
  rig.params.transposeFactor = 2.0;
  rig.Play(69);
  // Transpose is applied once to the voice frequency (880 × 2 = 1760) and again at the oscillators
  // (3520 Hz). The sub uses only the first factor.
  EXPECT_EQ(Probe(rig.note).currentFrequency, 1760.0);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(Probe(rig.note).blep[n][0].increment, 3520.0 / 44100.0);
  EXPECT_EQ(Probe(rig.note).waveOsc[0][0].increment, 3520.0 / 44100.0);
  // Start takes one pitch step, which moves the sub by one increment.
  EXPECT_EQ(Probe(rig.note).subPhase, 880.0 / 44100.0 * 1.0 * 2.0);
}

TEST(Note, PitchBendAndPitchEnvelopeMoveEveryOscillator) {
  VoiceRig rig;
  rig.pitchEnvelope.amount = 0.5;  // 11x after 7 ms
  rig.bend = 2.0;
  rig.Play(69);
  EXPECT_EQ(Probe(rig.note).blep[0][0].increment, 880.0 * 2.0 / 44100.0);
  EXPECT_EQ(Probe(rig.note).subPhase, 880.0 / 44100.0 * 2.0);
  // The first sample is written with the start increments and then evaluates the envelope at t = 0.
  rig.note.GenerateSample();
  EXPECT_EQ(Probe(rig.note).blep[0][0].increment, 880.0 * 2.0 / 44100.0);
  rig.note.GenerateSample();
  // The envelope is read one sample's time after the start, 1 / 44100 s, matching the second
  // GenerateSample.
  const double m = rig.pitchEnvelope.GetValue(1.0 / 44100.0);
  EXPECT_GT(m, 1.0);
  EXPECT_EQ(Probe(rig.note).blep[0][0].increment, 880.0 * (m * 1.0 * 2.0 * 1.0) / 44100.0);
}

// Each start phase is OscPhase1 + 0.5, wrapped into [0, 1): 0.75 gives 0.25 and 0.0 gives 0.5.
// Both unison slots of both oscillator kinds get it.
TEST(Note, StartPhaseFromOscPhase) {
  for (const auto& [phase, start] : {std::pair{0.75, 0.25}, {0.5, 0.0}, {0.25, 0.75}, {0.0, 0.5}}) {
    VoiceRig rig;
    rig.params.OscPhase1 = phase;
    rig.Play(60);
    for (int u = 0; u < 2; ++u) {
      EXPECT_EQ(Probe(rig.note).blep[0][u].phase, start) << phase;
      EXPECT_EQ(Probe(rig.note).waveOsc[0][u].phase, start) << phase;
    }
  }
}

// A unison amount of 1.0 selects two voices, and a detune of 1.0 puts the second voice one
// semitone below the first.
TEST(Note, UnisonSecondVoiceUpToASemitoneBelowAndAveraged) {
  VoiceRig rig;
  rig.note.SetUnisonVoices(1.0);
  rig.note.SetUnisonDetune(1.0);
  EXPECT_EQ(Probe(rig.note).unisonCount, 2);
  rig.Play(45);
  const double f = Frequency(Probe(rig.note).blep[0][0]);
  EXPECT_DOUBLE_EQ(Frequency(Probe(rig.note).blep[0][1]), f / kSemitone);
  EXPECT_EQ(Probe(rig.note).blep[0][1].increment, f * (1.0 / (1.0 + kK)) / 44100.0);

  rig.params.OscPhase1 = 0.75;  // both voices start at a quarter cycle, where they differ soon after
  rig.note.SetNote(45);
  // Each oscillator's current sample is read before GenerateSample advances it, so the buffer must
  // hold the mean of exactly those two values.
  for (int s = 0; s < 10; ++s) {
    const double a = Probe(rig.note).blep[0][0].GetSample();
    const double b = Probe(rig.note).blep[0][1].GetSample();
    rig.note.GenerateSample();
    EXPECT_EQ(Probe(rig.note).oscBuffer[0].data[s], (a + b) / 2.0);
  }

  rig.note.SetUnisonVoices(0.0);
  EXPECT_EQ(Probe(rig.note).unisonCount, 1);
}

// At full amount, an LFO value of -1 or 1 moves oscillator 1 down or up one semitone, and 0 leaves
// it at 880 Hz.
TEST(Note, LfoMovesPitchBySemitoneEitherWay) {
  VoiceRig rig;
  rig.params.OscFreqModAmount1 = 1.0;
  rig.Play(69);
  for (const auto& [value, factor] : {std::pair{-1.0, 1.0 / kSemitone}, {1.0, kSemitone}, {0.0, 1.0}}) {
    Probe(rig.note).lfo[0].value = value;
    rig.note.UpdatePitch(1.0);
    EXPECT_DOUBLE_EQ(Frequency(Probe(rig.note).blep[0][0]), 880.0 * factor) << value;
    EXPECT_EQ(Frequency(Probe(rig.note).blep[1][0]), 880.0);  // oscillator 2 keeps its own LFO
  }
}

// Over one second (44100 pitch updates) the ratio must rise through 1 about 220 times. That shows
// the FM oscillator cycles at the voice's 220 Hz, swinging the pitch symmetrically by about
// ±0.7136.
TEST(Note, FmSwingsTheOscillatorsAtTheVoiceFrequency) {
  VoiceRig rig;
  Probe(rig.note).fmOscillator.depth = 1.0;
  rig.Play(45);  // 220 Hz
  EXPECT_EQ(Probe(rig.note).fmOscillator.frequency, 220.0);
  double lo = 10.0;
  double hi = 0.0;
  int crossings = 0;
  double previous = 1.0;
  for (int s = 0; s < 44100; ++s) {
    rig.note.UpdatePitch(1.0);
    const double ratio = Frequency(Probe(rig.note).blep[0][0]) / 220.0;
    lo = std::min(lo, ratio);
    hi = std::max(hi, ratio);
    if (previous < 1.0 && ratio >= 1.0) ++crossings;
    previous = ratio;
  }
  EXPECT_NEAR(lo, 0.2864, 1e-4);
  EXPECT_NEAR(hi, 1.7136, 1e-4);
  EXPECT_NEAR(crossings, 220, 1);
}

// Mode 8 steps through ratios of 4 and 7 semitones and mode 9 through 3 and 7, each then returning
// to 1. 1378 samples is 44100 × 60 / 120 / 16 = 1378.125, truncated.
TEST(Note, ArpeggioStepsOnTheSixteenthOfTheHostTempo) {
  for (const auto& [mode, ratios] :
       {std::pair{8, std::array{std::pow(kSemitone, 4.0), std::pow(kSemitone, 7.0)}},
        {9, std::array{std::pow(kSemitone, 3.0), std::pow(kSemitone, 7.0)}}}) {
    VoiceRig rig;
    rig.params.NoteTransposeMode = mode / 9.0;
    rig.Play(60);
    EXPECT_EQ(Probe(rig.note).arpeggiator.stepLength, 1378);
    int samples = 1;  // the start's pitch step
    // The loop is capped at 10000 updates, so a missing step fails the test instead of hanging it.
    auto stepTo = [&, mode = mode](double ratio, int expectedSamples) {
      const double before = Probe(rig.note).arpeggiator.stepRatio;
      while (Probe(rig.note).arpeggiator.stepRatio == before && samples < 10000) {
        rig.note.UpdatePitch(1.0);
        ++samples;
      }
      EXPECT_EQ(samples, expectedSamples) << mode;
      EXPECT_EQ(Probe(rig.note).arpeggiator.stepRatio, ratio) << mode;
    };
    stepTo(ratios[0], 1380);  // the step is taken in the call after the 1379th sample
    stepTo(ratios[1], 2758);
    stepTo(1.0, 4136);
    // The ratio glides there: a few samples later the oscillators play the step.
    for (int s = 0; s < 40; ++s) rig.note.UpdatePitch(1.0);
    EXPECT_NEAR(Frequency(Probe(rig.note).blep[0][0]), Probe(rig.note).noteFrequency, 1e-9);
  }
}

// At 60 BPM the step doubles to 2756. Zero, negative, NaN, infinite and vanishingly small tempos
// all keep the last valid length and reset the next step to it.
TEST(Note, ArpeggioStepLengthSurvivesAHostWithoutTempo) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  VoiceRig rig;
  rig.params.NoteTransposeMode = 8.0 / 9.0;
  rig.owner.hostTempo = 0.0;
  rig.note.SetNote(60);
  EXPECT_EQ(Probe(rig.note).arpeggiator.stepLength, 1378);  // 120 BPM before any valid tempo
  rig.owner.hostTempo = 60.0;
  rig.note.SetNote(60);
  EXPECT_EQ(Probe(rig.note).arpeggiator.stepLength, 2756);
  for (double tempo : {0.0, -120.0, nan, inf, 1e-300}) {
    rig.owner.hostTempo = tempo;
    rig.note.SetNote(60);
    EXPECT_EQ(Probe(rig.note).arpeggiator.stepLength, 2756) << tempo;
    EXPECT_EQ(Probe(rig.note).arpeggiator.nextStep, 2756u) << tempo;
  }
}

// Waveform indices are passed as index / 40. Index 8 selects noise kind 1, 9 selects kind 2, and 1
// returns to a PolyBLEP sawtooth.
TEST(Note, WhiteNoiseIgnoresPitch) {
  VoiceRig rig;
  rig.params.Osc2OnOff = 1.0;
  rig.params.OscVolume2 = 1.0;
  rig.note.SetWaveform(2, 8.0 / 40.0);
  EXPECT_EQ(Probe(rig.note).noiseKind[1], 1);
  // The note's start seeds the voice's own generator from the shared one; later draws of the shared
  // generator do not reach the voice.
  runtime::srand(77);
  rig.Play(30);
  NoiseGenerator own;
  runtime::srand(77);
  own.Seed();
  // Reseeding and drawing from the shared generator during generation must leave the voice's noise
  // unchanged.
  runtime::srand(5);
  for (int s = 0; s < 200; ++s) {
    rig.note.GenerateSample();
    static_cast<void>(runtime::rand());
  }
  for (int s = 0; s < 200; ++s) {
    const double expected = WhiteNoise(own);
    EXPECT_EQ(Probe(rig.note).oscBuffer[1].data[s], expected);
    ASSERT_GE(expected, -1.0);
    ASSERT_LE(expected, 1.0);
  }
  rig.note.SetWaveform(2, 9.0 / 40.0);
  EXPECT_EQ(Probe(rig.note).noiseKind[1], 2);
  rig.note.SetWaveform(2, 1.0 / 40.0);
  EXPECT_EQ(Probe(rig.note).noiseKind[1], 0);
  EXPECT_TRUE(Probe(rig.note).usesPolyBLEP[1]);
  EXPECT_EQ(Probe(rig.note).blep[1][1].waveform, PolyBLEP::kSawtooth);
}

// Indices 2 to 4 narrow the pulse from 0.5 to 0.125, and each case's level offset is 2 ×
// pulseWidth − 1. Every unison slot of oscillator 3 is checked.
TEST(Note, GeometricWaveformsUsePolyBLEP) {
  struct Case {
    int w, waveform;
    double pulseWidth, levelOffset;
  };
  VoiceRig rig;
  for (const Case& c :
       {Case{0, PolyBLEP::kSine, 0.5, 0.0}, Case{2, PolyBLEP::kRectangle, 0.5, 0.0},
        Case{3, PolyBLEP::kRectangle, 0.25, -0.5}, Case{4, PolyBLEP::kRectangle, 0.125, -0.75},
        Case{5, PolyBLEP::kTriangle, 0.5, 0.0}}) {
    rig.note.SetWaveform(3, c.w / 40.0);
    EXPECT_TRUE(Probe(rig.note).usesPolyBLEP[2]);
    for (const PolyBLEP& b : Probe(rig.note).blep[2]) {
      EXPECT_EQ(b.waveform, c.waveform) << c.w;
      EXPECT_EQ(b.pulseWidth, c.pulseWidth) << c.w;
      EXPECT_EQ(b.levelOffset, c.levelOffset) << c.w;
    }
  }
}

// Table index w selects provider.waveTables[w]. A copy of the first oscillator, advanced in step
// with the voice, must reproduce its buffer sample for sample.
TEST(Note, TableWaveformsPlayTheProvidersTables) {
  VoiceRig rig;
  const WaveformProvider& provider = *TestWaveformProvider();
  for (int w : {6, 14, 40}) {
    rig.note.SetWaveform(1, w / 40.0);
    EXPECT_FALSE(Probe(rig.note).usesPolyBLEP[0]);
    EXPECT_EQ(Probe(rig.note).noiseKind[0], 0);
    for (const WaveTableOscillator& o : Probe(rig.note).waveOsc[0])
      EXPECT_EQ(o.table, &provider.waveTables[w]) << w;
  }
  rig.params.OscPhase1 = 0.6;
  rig.Play(57);
  WaveTableOscillator reference = Probe(rig.note).waveOsc[0][0];
  for (int s = 0; s < 64; ++s) {
    rig.note.GenerateSample();
    EXPECT_EQ(Probe(rig.note).oscBuffer[0].data[s], reference.Next()) << s;
  }
  EXPECT_NE(Probe(rig.note).oscBuffer[0].data[10], 0.0);
  // A value that selects no waveform leaves the oscillator silent; one that is not a number is refused.
  rig.note.SetWaveform(1, 1.5);
  EXPECT_EQ(Probe(rig.note).waveOsc[0][0].table, nullptr);
  rig.note.SetWaveform(1, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(Probe(rig.note).waveOsc[0][0].table, nullptr);
  EXPECT_FALSE(Probe(rig.note).usesPolyBLEP[0]);
}

// The sub sample is the sine of the sub phase held before the first GenerateSample, and the click
// plays from kClickSamples[0].
TEST(Note, SilentOscillatorKeepsItsBufferAndSubAndClickAreWritten) {
  VoiceRig rig;
  rig.params.BassLayerAmount = 1.0;
  rig.params.BassLayerClick = 1.0 / 9.0;
  rig.params.OscPhase1 = 0.75;
  rig.Play(69);
  Probe(rig.note).oscBuffer[0].data[1] = 0.123;
  const double subPhase = Probe(rig.note).subPhase;
  const double first = Probe(rig.note).blep[0][0].GetSample();
  rig.note.GenerateSample();
  EXPECT_EQ(Probe(rig.note).oscBuffer[0].data[0], first);
  EXPECT_NE(first, 0.0);
  EXPECT_EQ(Probe(rig.note).subBuffer.data[0], std::sin(2.0 * std::numbers::pi * subPhase));
  EXPECT_EQ(Probe(rig.note).clickBuffer.data[0], kClickSamples[0].data[0]);
  // At zero volume the oscillator's buffer is left untouched (0.123 stays), while the click buffer
  // still advances.
  rig.params.OscVolume1 = 0.0;
  rig.note.GenerateSample();
  EXPECT_EQ(Probe(rig.note).oscBuffer[0].data[1], 0.123);
  EXPECT_EQ(Probe(rig.note).clickBuffer.data[1], kClickSamples[0].data[1]);
}

// A rate change must keep oscillator and LFO frequencies in hertz. A rate of zero is refused,
// leaving 88200.
TEST(Note, SampleRateChangeKeepsSecondsAndPitch) {
  VoiceRig rig;
  Probe(rig.note).volumeEnvelope.SetAttack(0.5);
  rig.Play(69);
  rig.note.SetSampleRate(88200.0);
  EXPECT_EQ(Probe(rig.note).volumeEnvelope.AttackRate(), 8820.0);
  EXPECT_EQ(Frequency(Probe(rig.note).blep[0][0]), 880.0);
  EXPECT_EQ(Probe(rig.note).waveOsc[0][1].increment * 88200.0, 880.0);
  EXPECT_EQ(Probe(rig.note).lfo[0].GetSampleRate(), 88200.0);
  rig.note.SetSampleRate(0.0);  // refused
  EXPECT_EQ(rig.note.GetSampleRate(), 88200.0);
}

// Without a rig the voice writes nothing and its sample index stays at 0.
TEST(Note, UnattachedVoiceGeneratesNothing) {
  Note note;
  note.ResizeBuffers(16);
  note.SetNote(60);
  note.Start(100);
  note.GenerateSample();
  EXPECT_EQ(Probe(note).oscBuffer[0].data[0], 0.0);
  EXPECT_EQ(Probe(note).sampleIndex, 0);
}

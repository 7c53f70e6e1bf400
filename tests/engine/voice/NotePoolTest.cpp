/*
 * Checks NotePool: which voice a note takes, releases, note-on offsets, pending pitch bends and
 * their smoothing, the note-frequency text, and how record keys are turned into each voice's state
 * through ApplyVoiceKey and ApplyRecord. It also checks that running the sample pass in stretches,
 * or reading from the memo tables, gives the same output bits. Events go to the pool first, then
 * Tick runs per sample, and then RenderVoices runs once per block. A released voice enters its
 * release stage only in that render pass. PoolRig gives 64-sample blocks; StretchRig gives 256.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/record/ProgramKeys.h"
#include "engine/voice/MidiDispatcher.h"
#include "engine/waveforms/WaveformProvider.h"
#include "platform/runtime/Random.h"
#include "tests/support/NoteProbe.h"
#include "tests/support/VoiceRig.h"

using namespace Quillfen;
using namespace Quillfen::testing;

namespace {

// A 64-sample rig whose voices all have a release of 1.0, so released voices keep counting as
// sounding.
struct PoolRig : VoicePoolRig {
  PoolRig() : VoicePoolRig(64) {
    for (Note& voice : pool->notes) {
      Probe(voice).volumeEnvelope.SetRelease(1.0);  // long releases keep released voices sounding
      Probe(voice).filterEnvelope.SetRelease(1.0);
    }
  }

  Note& Voice(int i) { return pool->notes[static_cast<size_t>(i)]; }

  // The render pass of one block, where a note-off takes effect.
  void Render() {
    StereoBuffer mix(64);
    MonoBuffer sub(64);
    pool->RenderVoices(mix, sub.data, nullptr, nullptr, nullptr, 64);
  }
};

}  // namespace

TEST(NotePool, NoteTakesTheFirstIdleVoiceAndIsDroppedWhenNoneIs) {
  PoolRig rig;
  rig.pool->OnNoteOn(40, 100, 0);
  rig.pool->OnNoteOn(41, 100, 0);
  EXPECT_EQ(Probe(rig.Voice(0)).note, 40);
  EXPECT_EQ(Probe(rig.Voice(1)).note, 41);
  rig.pool->OnNoteOff(40, 0);
  EXPECT_TRUE(rig.Voice(0).IsSounding());  // releasing still counts as sounding
  // Voice 0 is still releasing, so note 42 takes voice 2.
  rig.pool->OnNoteOn(42, 100, 0);
  EXPECT_EQ(Probe(rig.Voice(2)).note, 42);

  for (int k = 3; k < NotePool::kVoiceCount; ++k) rig.pool->OnNoteOn(k, 100, 0);
  for (const Note& voice : rig.pool->notes) ASSERT_TRUE(voice.IsSounding());
  const double velocityBefore = Probe(rig.Voice(5)).velocity;
  // When every voice is sounding, the new note is dropped and no voice is taken over: voice 5
  // keeps its velocity.
  rig.pool->OnNoteOn(120, 10, 0);
  for (const Note& voice : rig.pool->notes) EXPECT_NE(Probe(voice).note, 120);
  EXPECT_EQ(Probe(rig.Voice(5)).velocity, velocityBefore);
  rig.Render();
  EXPECT_EQ(Probe(rig.Voice(0)).volumeEnvelope.stage, AdsrEnvelope::kRelease);
}

TEST(NotePool, NoteOffReleasesEveryVoiceOfThatNoteFromItsPresentLevel) {
  PoolRig rig;
  rig.pool->OnNoteOn(50, 100, 0);
  rig.pool->OnNoteOff(50, 0);
  // Voice 0 still sounds, so the second note 50 takes voice 1 and note 51 takes voice 2.
  rig.pool->OnNoteOn(50, 100, 0);  // a second voice of the same note while the first releases
  rig.pool->OnNoteOn(51, 100, 0);
  Probe(rig.Voice(1)).volumeEnvelope.SetAttack(1.0);
  Probe(rig.Voice(1)).volumeEnvelope.output = 0.3;
  Probe(rig.Voice(1)).filterEnvelope.stage = AdsrEnvelope::kIdle;

  // No voice plays note 99, so nothing changes.
  rig.pool->OnNoteOff(99, 0);
  EXPECT_EQ(Probe(rig.Voice(1)).releaseAt, Note::kNoRelease);
  rig.pool->OnNoteOff(50, 0);
  // Struck at this very sample: each sounds for one sample before its release.
  EXPECT_EQ(Probe(rig.Voice(0)).releaseAt, 1);
  EXPECT_EQ(Probe(rig.Voice(1)).releaseAt, 1);
  EXPECT_EQ(Probe(rig.Voice(2)).releaseAt, Note::kNoRelease);
  rig.Render();
  EXPECT_EQ(Probe(rig.Voice(0)).volumeEnvelope.stage, AdsrEnvelope::kRelease);
  EXPECT_EQ(Probe(rig.Voice(1)).volumeEnvelope.stage, AdsrEnvelope::kRelease);
  // One attack step above 0.3, then falling slowly.
  EXPECT_GT(Probe(rig.Voice(1)).volumeEnvelope.output, 0.29);
  EXPECT_LT(Probe(rig.Voice(1)).volumeEnvelope.output, 0.31);
  EXPECT_EQ(Probe(rig.Voice(1)).filterEnvelope.stage, AdsrEnvelope::kIdle);  // an idle envelope stays idle
  EXPECT_NE(Probe(rig.Voice(2)).volumeEnvelope.stage, AdsrEnvelope::kRelease);
  EXPECT_NE(Probe(rig.Voice(2)).filterEnvelope.stage, AdsrEnvelope::kRelease);
}

TEST(NotePool, BlockOffsetOfTheNoteOnNeverNegative) {
  PoolRig rig;
  // Each voice writes its first sample at its blockOffset, so after one Tick voice 0 has zeros
  // below index 17. Voice 1's offset of -5 is clamped to 0.
  rig.params.OscPhase1 = 0.75;  // starts at the crest, so the first sample is not 0
  rig.pool->OnNoteOn(50, 100, 17);
  rig.pool->OnNoteOn(51, 100, -5);
  EXPECT_EQ(Probe(rig.Voice(0)).blockOffset, 17);
  EXPECT_EQ(Probe(rig.Voice(1)).blockOffset, 0);
  rig.pool->Tick();
  EXPECT_NE(Probe(rig.Voice(1)).oscBuffer[0].data[0], 0.0);
  EXPECT_EQ(Probe(rig.Voice(0)).oscBuffer[0].data[16], 0.0);
  EXPECT_NE(Probe(rig.Voice(0)).oscBuffer[0].data[17], 0.0);
}

TEST(NotePool, PitchBendTargetFromValueAndRange) {
  struct Case {
    double value, range, target;
  };
  // The power as the pool computes it: the engine's own, the same on every platform.
  for (const Case& c : {Case{0.5, 2.0, kSemitone}, Case{0.7, 0.0, 1.0}, Case{-1.0, 0.0, 1.0},
                        Case{-1.0, 12.0, Pow(kSemitone, -12.0)}, Case{0.0, 12.0, 1.0}}) {
    PoolRig rig;
    rig.pool->ApplyVoiceKey(kParamPitchBendRange, c.range / 12.0);
    rig.pool->OnPitchBend(0, c.value);
    rig.pool->Tick();
    EXPECT_EQ(rig.pool->bendTarget, c.target) << c.value << " " << c.range;
  }
  EXPECT_NEAR(Pow(kSemitone, -12.0), 0.5, 1e-15);
}

TEST(NotePool, NineBendsInOneSampleLastOfEightWins) {
  PoolRig rig;
  // With the default range of 2 semitones, only the eighth bend, 0.8, shows up in the target; the
  // ninth does not. Every pending slot is taken until Tick frees them all.
  for (int k = 1; k <= 9; ++k) rig.pool->OnPitchBend(0, k / 10.0);
  for (const PendingEvent& e : rig.pool->pendingEvents) EXPECT_FALSE(e.free);
  rig.pool->Tick();
  EXPECT_EQ(rig.pool->bendTarget, std::pow(kSemitone, 2.0 * 0.8));
  for (const PendingEvent& e : rig.pool->pendingEvents) EXPECT_TRUE(e.free);
}

TEST(NotePool, BendFactorIsSmoothedAndPublished) {
  PoolRig rig;
  rig.pool->OnPitchBend(0, 0.5);
  // A bend of 0.5 over 2 semitones aims at one semitone above 1. Halfway is reached on tick 31 and
  // 99 percent on tick 205, about 6.6 times as long, which fits a factor of 0.01 reached by
  // repeated halving.
  const double step = kSemitone - 1.0;
  int half = 0;
  int settled = 0;
  for (int s = 1; s <= 300; ++s) {
    rig.pool->Tick();
    const double moved = rig.bendFactor - 1.0;
    if (half == 0 && moved >= step / 2.0) half = s;
    if (settled == 0 && moved >= step * 0.99) settled = s;
  }
  EXPECT_EQ(half, 31);
  EXPECT_EQ(settled, 205);
  // The smoother keeps its state across stream preparation; only pending events are dropped.
  rig.pool->OnPitchBend(0, -0.5);
  // ResetEvents drops the pending -0.5, so the target stays at one semitone.
  rig.pool->ResetEvents();
  rig.pool->Tick();
  EXPECT_EQ(rig.pool->bendTarget, kSemitone);
}

TEST(NotePool, VoicesReadTheBendOfThePreviousSample) {
  PoolRig rig;
  rig.pool->OnNoteOn(69, 127, 0);
  rig.pool->OnPitchBend(0, 1.0);
  // On this first Tick the published factor is still 1, so the voice's increment stays at 880 Hz.
  rig.pool->Tick();  // the voice's pitch step still reads 1.0
  const PolyBLEP& b = Probe(rig.Voice(0)).blep[0][0];
  EXPECT_EQ(b.increment * 44100.0, 880.0);
  const double published = rig.bendFactor;
  EXPECT_GT(published, 1.0);
  rig.pool->Tick();
  // The product repeats the voice's pitch factors, of which only the bend differs from 1 here. The
  // voice picks up the factor published on the previous Tick.
  EXPECT_EQ(b.increment, 880.0 * (1.0 * 1.0 * published * 1.0) / 44100.0);
}

TEST(NotePool, NoteFrequencyStoredAndShown) {
  NoteFrequencyText display;
  PoolRig rig;
  rig.pool->OnNoteOn(69, 100, 0);
  EXPECT_EQ(rig.owner.lastNoteFrequency, 880.0);  // stored also without a display

  rig.owner.display = &display;
  char text[NoteFrequencyText::kCapacity];
  struct Case {
    int note;
    double transpose;
    const char* text;
    double frequency;
  };
  // With transpose 1, note 69 reads 880 Hz and is named A5. A frequency of 0.0 in a case means
  // only the text is checked.
  for (const Case& c : {Case{69, 1.0, "880.00Hz [A5]", 880.0}, Case{60, 1.0, "523.25Hz [C5]", 0.0},
                        Case{69, 2.0, "1760.00Hz [A5]", 1760.0}, Case{1, 1.0, "17.32Hz [C#0]", 0.0}}) {
    rig.params.transposeFactor = c.transpose;
    rig.pool->OnNoteOn(c.note, 100, 0);
    if (c.frequency != 0.0) {
      EXPECT_EQ(rig.owner.lastNoteFrequency, c.frequency);
    }
    ASSERT_GE(display.Read(text), 0);
    EXPECT_STREQ(text, c.text);
  }
  // The same text again is not a change.
  const int64_t sequence = display.Sequence();
  rig.pool->OnNoteOn(1, 100, 0);
  // Note 1 gives the same text as the last case, so the sequence does not advance.
  EXPECT_EQ(display.Sequence(), sequence);
}

TEST(NoteFrequencyText, ReaderNeverSeesAHalfWrittenText) {
  NoteFrequencyText display;
  const char* texts[] = {"55.00Hz [A2]", "10548.08Hz [E10]"};
  std::atomic<bool> done{false};
  std::thread writer([&] {
    // The writer keeps switching between two texts of different lengths, so a torn read would mix
    // them.
    for (int k = 0; k < 200000; ++k) display.Publish(texts[k % 2]);
    done = true;
  });
  int reads = 0;
  int torn = 0;
  char text[NoteFrequencyText::kCapacity];
  // Keep reading until the writer has finished and at least one read has succeeded; Read returns
  // at most 0 while a write is under way or before the first one.
  while (!done || reads == 0) {
    if (display.Read(text) <= 0) continue;  // under way, or nothing published yet
    ++reads;
    if (std::strcmp(text, texts[0]) != 0 && std::strcmp(text, texts[1]) != 0) ++torn;
  }
  writer.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0);
}

// Every record key the voices hold a converted copy of, through the pool's one door: each case sets
// keys in order on a fresh pool (voice 0 playing A4, the record's transpose at 2) and says what every
// voice, or the pool, then holds.
TEST(NotePool, VoiceKeysReachEveryVoice) {
  using Keys = std::vector<std::pair<int32_t, double>>;
  using Check = std::function<void(const NotePool&, const Note&)>;
  struct Case {
    const char* what;
    Keys keys;
    Check check;
  };
  // Equals kSemitone - 1. Fine tune above the centre is 1 + (2x - 1) × kFineStep, which gives
  // kSemitone at x = 1 and 1 + 0.5 × kFineStep at 0.75. Below the centre it is the reciprocal of
  // the matching value above.
  constexpr double kFineStep = 0.05946309435929531;
  std::vector<Case> cases;
  // Coarse pitch and fine tune of each oscillator: an octave and a semitone each way.
  const struct {
    double x, coarse, fine;
  } tunings[] = {{0.5, 1.0, 1.0},
                 {0.0, 0.5, 1.0 / kSemitone},
                 {1.0, 2.0, kSemitone},
                 {0.25, std::pow(kSemitone, -6.0), 1.0 / (1.0 + 0.5 * kFineStep)},
                 {0.75, std::pow(kSemitone, 6.0), 1.0 + 0.5 * kFineStep}};
  for (int32_t n = 0; n < 3; ++n) {
    for (const auto& t : tunings) {
      cases.push_back({"coarse pitch and fine tune",
                       Keys{{kParamOscPitch1 + kOscillatorKeyStride * n, t.x},
                            {kParamOscFreq1 + kOscillatorKeyStride * n, t.x}},
                       [n, t](const NotePool&, const Note& v) {
                         EXPECT_NEAR(Probe(v).coarsePitch[n], t.coarse, 1e-12);
                         EXPECT_NEAR(Probe(v).fineTune[n], t.fine, 1e-15);
                       }});
    }
    // At the centre the factors must be exactly 1, not merely close, so a voice that is not tuned
    // is not changed.
    cases.push_back({"centre pitch and tune are exactly 1",
                     Keys{{kParamOscPitch1 + kOscillatorKeyStride * n, 0.5},
                          {kParamOscFreq1 + kOscillatorKeyStride * n, 0.5}},
                     [n](const NotePool&, const Note& v) {
                       EXPECT_EQ(Probe(v).coarsePitch[n], 1.0);
                       EXPECT_EQ(Probe(v).fineTune[n], 1.0);
                     }});
  }
  const auto add = [&](const char* what, Keys keys, Check check) {
    cases.push_back({what, std::move(keys), std::move(check)});
  };
  add("sine is band-limited", {{kParamOscWaveform2, 0.0}},
      [](const NotePool&, const Note& v) { EXPECT_TRUE(Probe(v).usesPolyBLEP[1]); });
  add("User16 is a wave table", {{kParamOscWaveform2, 1.0}}, [](const NotePool&, const Note& v) {
    EXPECT_FALSE(Probe(v).usesPolyBLEP[1]);
    // Index 1 is the second oscillator. A key of 1.0 points its wave oscillator at entry 40 of the
    // test provider's tables.
    EXPECT_EQ(Probe(v).waveOsc[1][0].table, &TestWaveformProvider()->waveTables[40]);
  });
  add("filter types", {{kParamOscFilterType3Left, 0.4}, {kParamOscFilterType3Right, 0.6}},
      [](const NotePool&, const Note& v) {
        EXPECT_EQ(Probe(v).filterUnits[2].leftTypeValue, 0.4);
        EXPECT_EQ(Probe(v).filterUnits[2].rightTypeValue, 0.6);
      });
  add("LFO rates", {{kParamOscModFrequency2, 0.35}, {kParamOscModFrequency3, 0.5}},
      [](const NotePool&, const Note& v) {
        EXPECT_EQ(Probe(v).lfo[1].rate, 0.35);
        // A rate of 0.5 × maxFrequency 20 gives 10 Hz, or 10 / 44100 per sample.
        EXPECT_EQ(Probe(v).lfo[2].increment, 10.0 / 44100.0);
      });
  add("LFO shapes", {{kParamOsc3LfoMode, 0.25}, {kParamOsc2LfoMode, 1.0}, {kParamOsc1LfoMode, 0.5}},
      [](const NotePool&, const Note& v) {
        // The same key-to-shape mapping as LfoShapeName: 0.25 is positive, 0.5 negative and 1.0
        // inverted, the last with a scale of -1.
        EXPECT_EQ(Probe(v).lfo[2].polarity, 1);
        EXPECT_EQ(Probe(v).lfo[1].polarity, 4);
        EXPECT_EQ(Probe(v).lfo[1].scale, -1.0);
        EXPECT_EQ(Probe(v).lfo[0].polarity, 2);
        EXPECT_EQ(Probe(v).lfo[0].scale, 1.0);
      });
  add("envelope times at the default scale", {{kParamEnvRelease, 0.5}, {kParamFilterDecay, 0.25}},
      [](const NotePool&, const Note& v) {
        // At the default time scale of 0.2, a time of 0.5 gives 0.5 × 0.2 × 44100 samples.
        EXPECT_EQ(Probe(v).volumeEnvelope.ReleaseRate(), 0.5 * 0.2 * 44100.0);
        EXPECT_EQ(Probe(v).filterEnvelope.DecayRate(), 0.25 * 0.2 * 44100.0);
      });
  add("envelope times, durations and shape",
      {{kParamEnvDuration, 0.6},
       {kParamFilterDuration, 0.2},
       {kParamEnvAttack, 0.2},
       {kParamEnvDecay, 0.3},
       {kParamEnvSustain, 0.4},
       {kParamEnvRelease, 0.5},
       {kParamFilterAttack, 0.7},
       {kParamFilterDecay, 0.8},
       {kParamFilterSustain, 0.9},
       {kParamFilterRelease, 0.1},
       {kParamAdsrShape, 0.35}},
      [](const NotePool&, const Note& v) {
        // A duration key times 5 gives the time scale, so 0.6 gives 3.0 and 0.2 gives 1.0. Each
        // rate is time × scale × 44100.
        EXPECT_EQ(Probe(v).volumeEnvelope.AttackRate(), 0.2 * 3.0 * 44100.0);
        EXPECT_EQ(Probe(v).volumeEnvelope.DecayRate(), 0.3 * 3.0 * 44100.0);
        EXPECT_EQ(Probe(v).volumeEnvelope.SustainLevel(), 0.4);
        EXPECT_EQ(Probe(v).volumeEnvelope.ReleaseRate(), 0.5 * 3.0 * 44100.0);
        EXPECT_EQ(Probe(v).filterEnvelope.AttackRate(), 0.7 * 1.0 * 44100.0);
        EXPECT_EQ(Probe(v).filterEnvelope.DecayRate(), 0.8 * 1.0 * 44100.0);
        EXPECT_EQ(Probe(v).filterEnvelope.SustainLevel(), 0.9);
        EXPECT_EQ(Probe(v).filterEnvelope.ReleaseRate(), 0.1 * 1.0 * 44100.0);
        EXPECT_EQ(Probe(v).volumeEnvelope.Shape(), 0.35);
        EXPECT_EQ(Probe(v).filterEnvelope.Shape(), 0.35);
        // The shape leaves the time scales as they were.
        EXPECT_EQ(Probe(v).volumeEnvelope.TimeScale(), 0.6 * 5.0);
        EXPECT_EQ(Probe(v).filterEnvelope.TimeScale(), 0.2 * 5.0);
      });
  add("transpose retunes to the record's factor", {{kParamGlobalTranspose, 1.0}},
      [](const NotePool&, const Note& v) {
        // The record's factor changed to 2 after the note on, so only a retune brings it in. The
        // check holds for every voice, idle ones too, and the FM oscillator follows the note.
        EXPECT_EQ(Probe(v).currentFrequency, Probe(v).noteFrequency * 2.0);
        if (Probe(v).note == 69) {
          EXPECT_EQ(Probe(v).fmOscillator.frequency, 1760.0);
        }
      });
  add("one unison voice below one half", {{kParamUnisonVoices, 0.49}},
      [](const NotePool&, const Note& v) { EXPECT_EQ(Probe(v).unisonCount, 1); });
  add("two unison voices from one half", {{kParamUnisonVoices, 0.5}},
      [](const NotePool&, const Note& v) { EXPECT_EQ(Probe(v).unisonCount, 2); });
  add("unison detune and FM depth", {{kParamUnisonDetune, 0.3}, {kParamFmAmount, 0.65}},
      [](const NotePool&, const Note& v) {
        EXPECT_EQ(Probe(v).unisonDetune, 0.3);
        EXPECT_EQ(Probe(v).fmOscillator.depth, 0.65);
      });
  add("pitch envelope off only at exactly 0", {{kParamPitchOnOff, 0.0}},
      [](const NotePool& pool, const Note&) { EXPECT_TRUE(pool.pitchEnvelope.bypass); });
  add("pitch envelope on", {{kParamPitchOnOff, 0.0}, {kParamPitchOnOff, 0.001}},
      [](const NotePool& pool, const Note&) { EXPECT_FALSE(pool.pitchEnvelope.bypass); });
  add("pitch envelope amount, decay of twice the duration, drift",
      {{kParamPitchAmount, 0.4}, {kParamPitchDuration, 0.3}, {kParamPitchDown, 0.2}},
      [](const NotePool& pool, const Note&) {
        EXPECT_EQ(pool.pitchEnvelope.amount, 0.4);
        // Decay is twice the duration key: 0.3 gives 0.6.
        EXPECT_EQ(pool.pitchEnvelope.decay, 0.6);
        EXPECT_EQ(pool.pitchEnvelope.pitchDown, 0.2);
      });
  for (double power : {0.0, 0.002}) {
    // A key of 0 is raised to the floor of 0.002.
    add("pitch envelope power has a floor", {{kParamPitchPower, power}},
        [](const NotePool& pool, const Note&) { EXPECT_EQ(pool.pitchEnvelope.power, 0.002); });
  }
  add("pitch envelope power", {{kParamPitchPower, 0.7}},
      [](const NotePool& pool, const Note&) { EXPECT_EQ(pool.pitchEnvelope.power, 0.7); });
  const struct {
    double x, semitones;
  } ranges[] = {{0.0, 0.0}, {0.25, 4.0}, {0.5, 6.0}, {0.9, 10.0}, {1.0, 12.0}, {std::nan(""), 0.0}};
  for (const auto& r : ranges) {
    add("pitch-bend range", {{kParamPitchBendRange, r.x}},
        [r](const NotePool& pool, const Note&) { EXPECT_EQ(pool.pitchBendRange, r.semitones); });
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PoolRig rig;
    // Each case starts on a fresh pool, with note 69 struck at transpose 1 before the factor
    // becomes 2. Every voice is checked, not only voice 0, so a key must reach voices that are
    // idle as well.
    rig.params.transposeFactor = 1.0;
    rig.pool->OnNoteOn(69, 100, 0);
    rig.params.transposeFactor = 2.0;
    for (const auto& [key, x] : c.keys) {
      SCOPED_TRACE(::testing::Message() << "key " << key << " = " << x);
      rig.pool->ApplyVoiceKey(key, x);
    }
    for (const Note& voice : rig.pool->notes) c.check(*rig.pool, voice);
  }
}

// A whole record reaches the voices key by key, as a program load does.
TEST(NotePool, WholeRecordReachesEveryVoice) {
  PoolRig rig;
  SynthParameters p;
  p.SetDefaults();
  p.FmAmount = 0.25;
  p.UnisonDetune = 0.4;
  p.OscModFrequency1 = 0.3;
  p.EnvSustain = 0.6;
  p.PitchDuration = 0.2;
  rig.pool->ApplyRecord(p);
  for (const Note& voice : rig.pool->notes) {
    EXPECT_EQ(Probe(voice).fmOscillator.depth, p.FmAmount);
    EXPECT_EQ(Probe(voice).unisonDetune, p.UnisonDetune);
    EXPECT_EQ(Probe(voice).lfo[0].rate, p.OscModFrequency1);
    EXPECT_EQ(Probe(voice).volumeEnvelope.SustainLevel(), p.EnvSustain);
  }
  // PitchDuration 0.2 gives a decay of 0.4, twice the duration, as with the single key.
  EXPECT_EQ(rig.pool->pitchEnvelope.decay, 0.4);
}

TEST(NotePool, NoteFromTheDispatcherSoundsFromItsOffsetUntilReleased) {
  PoolRig rig;
  rig.params.OscPhase1 = 0.75;
  MidiDispatcher midi;
  // The pool's static handlers receive the pool itself as their object.
  midi.AddNoteOnHandler(rig.pool.get(), &NotePool::NoteOnHandler);
  midi.AddNoteOffHandler(rig.pool.get(), &NotePool::NoteOffHandler);
  midi.AddPitchBendHandler(rig.pool.get(), &NotePool::PitchBendHandler);
  midi.queue.Add({5, 0x90, 57, 127, 0});
  midi.queue.Add({9, 0xE0, 0, 127, 0});
  midi.queue.Add({20, 0x80, 57, 0, 0});
  Note& voice = rig.Voice(0);
  // With a release of 0, the note off at sample 20 lets the voice finish inside the render below.
  Probe(voice).volumeEnvelope.SetRelease(0.0);
  Probe(voice).filterEnvelope.SetRelease(0.0);
  StereoBuffer mix(32);
  MonoBuffer sub(32);
  for (int s = 0; s < 32; ++s) {
    midi.Advance();
    rig.pool->Tick();
  }
  EXPECT_EQ(Probe(voice).note, 57);
  EXPECT_GT(rig.pool->bendTarget, 1.0);
  // Samples before the note-on offset of 5 stay 0. Phase 0.75 makes the first sounding sample
  // non-zero.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Probe(voice).oscBuffer[0].data[i], 0.0);
  EXPECT_NE(Probe(voice).oscBuffer[0].data[5], 0.0);
  voice.RenderBlock(mix, sub.data, nullptr, nullptr, nullptr, 32);
  EXPECT_FALSE(voice.IsSounding());  // released at once, idle within the block
}

TEST(NoteFrequencyText, TextsIgnoreTheHostsDecimalComma) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old != nullptr ? old : "C";
  // The test is skipped if no German locale is available.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "de_DE") == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma";
  }
  char text[NoteFrequencyText::kCapacity];
  NoteFrequencyText::Compose(text, 12543.853951415975, 127);
  const std::string frequencyText = text;
  const std::string modeName = NoteModeName(7);
  // The locale is restored before the expectations, so a failing check cannot leave it changed.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(frequencyText, "12543.85Hz [G10]");
  EXPECT_EQ(modeName, "Drum Body 64.8Hz");
}

namespace {

// A pool rendered block by block, its sample pass either one Tick at a time or in stretches
// between the events, as the plug-in feeds it.
struct StretchRig : PoolRig {
  // Replaces the 64-sample block of PoolRig; the constructor resizes every voice's buffers to it
  // before setUp runs.
  static constexpr int32_t kBlock = 256;

  explicit StretchRig(const std::function<void(StretchRig&)>& setUp) {
    for (Note& voice : pool->notes) voice.ResizeBuffers(kBlock);
    setUp(*this);
  }

  void ForVoices(const std::function<void(Note&)>& f) {
    for (Note& voice : pool->notes) f(voice);
  }

  // Twelve blocks with every output in a row; `events(block, sample)` runs at samples 0, 5 and 100.
  std::vector<double> Render(bool stretches, const std::function<void(int32_t, int32_t)>& events) {
    // Both rigs reseed the shared runtime sequence, so any noise they draw comes out the same.
    runtime::srand(99);
    std::vector<double> bits;
    RenderOut out(kBlock);
    for (int32_t b = 0; b < 12; ++b) {
      // Cleared each block, so each block's output starts from zero.
      out.mix.Clear();
      out.sub.Clear();
      out.volumeSum.Clear();
      out.filterSum.Clear();
      out.scope.Clear();
      constexpr int32_t kEventSamples[] = {0, 5, 100, kBlock};
      for (int32_t e = 0; e + 1 < 4; ++e) {
        events(b, kEventSamples[e]);
        // The stretches are 5, 95 and 156 samples long. Events run only at their start, so a
        // stretch holds no events.
        const int32_t count = kEventSamples[e + 1] - kEventSamples[e];
        if (stretches) {
          pool->TickSamples(count);
        } else {
          for (int32_t s = 0; s < count; ++s) pool->Tick();
        }
      }
      pool->RenderVoices(out.mix, out.sub.data, out.volumeSum.data, out.filterSum.data, out.scope.data,
                         kBlock);
      // Every output of the block is kept, including the sums and the scope, so a difference in
      // any of them shows up.
      for (const MonoBuffer* m : {&out.sub, &out.volumeSum, &out.filterSum, &out.scope})
        bits.insert(bits.end(), m->data, m->data + m->size);
      bits.insert(bits.end(), out.mix.left, out.mix.left + kBlock);
      bits.insert(bits.end(), out.mix.right, out.mix.right + kBlock);
    }
    return bits;
  }
};

}  // namespace

TEST(NotePool, SamplePassInStretchesGivesTheSameBitsAsSampleBySample) {
  struct Case {
    const char* name;
    std::function<void(StretchRig&)> setUp;
    std::function<void(StretchRig&, int32_t, int32_t)> events;
  };
  const auto notes = [](StretchRig& r, int32_t b, int32_t s) {
    // Every third block strikes note 48 + b at sample 5; two blocks later, the note off at sample
    // 100 is for the same note, 48 + b - 2.
    if (s == 5 && b % 3 == 0) r.pool->OnNoteOn(48 + b, 100, 5);
    if (s == 100 && b % 3 == 2) r.pool->OnNoteOff(48 + b - 2, 0);
  };
  const Case cases[] = {
      {"unison saws with LFOs on pitch and pan",
       [](StretchRig& r) {
         r.params.OscFreqModAmount1 = 0.3;
         r.params.OscLfoPanAmount1 = 0.5;
         r.ForVoices([](Note& v) {
           v.SetWaveform(1, 5.0 / 40.0);
           v.SetUnisonVoices(1.0);
           Probe(v).lfo[0].SetRate(0.4);
         });
         r.pool->ApplyVoiceKey(kParamUnisonDetune, 0.3);
       },
       notes},
      {"drum: three oscillators, sub, click, pitch envelope, FM",
       [](StretchRig& r) {
         SynthParameters& p = r.params;
         p.Osc2OnOff = p.Osc3OnOff = 1.0;
         p.OscSat1 = 0.3;
         p.BassLayerAmount = 0.5;
         p.BassLayerClick = 0.2;
         p.BassLayerToFm = 1.0;
         r.pool->ApplyVoiceKey(kParamPitchAmount, 0.2);
         r.ForVoices([](Note& v) {
           v.SetWaveform(2, 14.0 / 40.0);  // a wave table
           Probe(v).fmOscillator.depth = 0.3;
         });
       },
       notes},
      {"click under a bypassed pitch envelope",
       [](StretchRig& r) {
         r.params.BassLayerClick = 0.4;
         r.pool->ApplyVoiceKey(kParamPitchAmount, 0.2);
         r.pool->ApplyVoiceKey(kParamPitchOnOff, 0.0);
       },
       notes},
      {"arpeggio, and an oscillator switched on mid-way while the pitch moves",
       [](StretchRig& r) {
         r.params.NoteTransposeMode = 1.0;
         r.pool->ApplyVoiceKey(kParamPitchAmount, 0.1);
         r.pool->ApplyVoiceKey(kParamPitchDuration, 0.5);
       },
       [&](StretchRig& r, int32_t b, int32_t s) {
         notes(r, b, s);
         // The oscillator is switched on through the parameters in the middle of a block, between
         // two stretches.
         if (b == 4 && s == 100) r.params.Osc2OnOff = 1.0;
       }},
      {"pitch bends: sample by sample until the bend rests", [](StretchRig&) {},
       [&](StretchRig& r, int32_t b, int32_t s) {
         notes(r, b, s);
         if (b % 4 == 1 && s == 5) r.pool->OnPitchBend(0, 0.25 * b - 1.0);
       }},
      {"noise in two voices: sample by sample",
       [](StretchRig& r) {
         r.params.Osc2OnOff = 1.0;
         r.ForVoices([](Note& v) { v.SetWaveform(2, 9.0 / 40.0); });
       },
       [&](StretchRig& r, int32_t b, int32_t s) {
         notes(r, b, s);
         // A second note at the same sample puts two voices on noise at once, so their draws from
         // the shared sequence must come in the same order.
         if (s == 5 && b % 3 == 0) r.pool->OnNoteOn(60 + b, 90, 5);  // two voices draw in each sample
       }},
  };
  for (const Case& c : cases) {
    StretchRig single(c.setUp);
    // Two rigs built by the same setUp, differing only in how their sample pass is run.
    StretchRig stretched(c.setUp);
    const std::vector<double> expected =
        single.Render(false, [&](int32_t b, int32_t s) { c.events(single, b, s); });
    const std::vector<double> actual =
        stretched.Render(true, [&](int32_t b, int32_t s) { c.events(stretched, b, s); });
    ASSERT_EQ(expected.size(), actual.size());
    // The output must not be all zeros, so the match is not just between two silent renders.
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](double x) { return x != 0.0; })) << c.name;
    // memcmp compares bits, so even -0.0 against 0.0 counts as a difference.
    EXPECT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(double)), 0) << c.name;
  }
}

// The values the pool remembers by a note's sample index are the ones the voices compute: the same
// kick struck again finds them, and notes of another pitch and velocity that sound at the same
// indices in between compute theirs and take the entries over.
TEST(NotePool, RememberedValuesGiveTheBitsOfComputedOnes) {
  const auto setUp = [](StretchRig& r) {
    r.params.OscFilterType1 = 0.5;  // both sides heard: the right one is the high-pass biquad
    r.params.OscFilterResonance1 = 0.3;
    r.params.BassLayerAmount = 0.5;
    r.ForVoices([](Note& v) { v.SetWaveform(1, 0.0); });  // the band-limited set's sine
    r.pool->ApplyVoiceKey(kParamPitchAmount, 0.2);
    r.pool->ApplyVoiceKey(kParamFilterSustain, 0.0);
    r.pool->ApplyVoiceKey(kParamFilterDecay, 0.05);
  };
  // The kick, note 36 at velocity 127, is struck at sample 5 of blocks 0, 4 and 8 and released in
  // blocks 2 and 6. Notes 44 and 45 at velocity 90 sound at sample 100 in between.
  const auto events = [](StretchRig& r, int32_t b, int32_t s) {
    if (s == 5 && (b == 0 || b == 4 || b == 8)) r.pool->OnNoteOn(36, 127, 5);
    if (s == 100 && (b == 4 || b == 5)) r.pool->OnNoteOn(40 + b, 90, 100);
    if (s == 0 && (b == 2 || b == 6)) r.pool->OnNoteOff(36, 0);
  };
  StretchRig computed(setUp);
  StretchRig remembered(setUp);
  // Only this rig gets memo tables; the other one computes every value.
  remembered.pool->PrepareMemos(44100.0);
  const std::vector<double> expected =
      computed.Render(true, [&](int32_t b, int32_t s) { events(computed, b, s); });
  const std::vector<double> actual =
      remembered.Render(true, [&](int32_t b, int32_t s) { events(remembered, b, s); });
  ASSERT_EQ(expected.size(), actual.size());
  EXPECT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(double)), 0);
  // Both memos were in use.
  EXPECT_EQ(computed.pool->memos.sine.Size(), 0u);
  EXPECT_TRUE(remembered.pool->memos.sine.Holds(100));
  EXPECT_TRUE(remembered.pool->memos.sub.Holds(100));
  EXPECT_TRUE(remembered.pool->memos.highPass.memo.Holds(100));
}

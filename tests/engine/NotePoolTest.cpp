/*
 * Exercises NotePool, which takes note and pitch-bend events for its voices. Note events take
 * effect on the call, while bends wait in pendingEvents until Tick, which runs once per sample.
 * PoolRig attaches a pool to a FakeOwner, a plain program, a shared bend factor and a waveform
 * provider, and gives every voice 64-sample buffers. Bends are smoothed into bendFactor, which
 * voices read one sample later. NoteFrequencyText holds the frequency text the owner's display
 * reads; two tests check its concurrent reads and its independence from the numeric locale.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "engine/MidiDispatcher.h"
#include "tests/engine/VoiceTestSupport.h"

using namespace Quillfen;
using namespace Quillfen::testing;

namespace {

// The equal-tempered semitone ratio; the bend checks compare exactly against powers of it.
constexpr double kSemitone = 1.0594630943592953;

struct PoolRig {
  PoolRig() {
    SetPlainProgram(params);
    // The pool keeps these pointers, and pool is declared last so it is destroyed before the
    // objects they point to.
    pool->Attach(&owner, &params, &bendFactor, TestWaveformProvider());
    for (Note& voice : pool->notes) {
      voice.ResizeBuffers(64);
      voice.volumeEnvelope.SetRelease(1.0);  // long releases keep released voices sounding
      voice.filterEnvelope.SetRelease(1.0);
    }
  }

  Note& Voice(int i) { return pool->notes[static_cast<size_t>(i)]; }

  FakeOwner owner;
  SynthParameters params;
  double bendFactor = 1.0;
  std::unique_ptr<NotePool> pool = std::make_unique<NotePool>();
};

}  // namespace

// A released voice still counts as sounding, so note 42 skips voice 0 and takes voice 2. Once
// every voice sounds, a further note is dropped without touching any voice: none gets note 120,
// and voice 5 keeps its velocity.
TEST(NotePool, NoteTakesTheFirstIdleVoiceAndIsDroppedWhenNoneIs) {
  PoolRig rig;
  rig.pool->OnNoteOn(40, 100, 0);
  rig.pool->OnNoteOn(41, 100, 0);
  EXPECT_EQ(rig.Voice(0).note, 40);
  EXPECT_EQ(rig.Voice(1).note, 41);
  rig.pool->OnNoteOff(40, 0);
  EXPECT_TRUE(rig.Voice(0).IsSounding());  // releasing still counts as sounding
  rig.pool->OnNoteOn(42, 100, 0);
  EXPECT_EQ(rig.Voice(2).note, 42);

  for (int k = 3; k < NotePool::kVoiceCount; ++k) rig.pool->OnNoteOn(k, 100, 0);
  for (const Note& voice : rig.pool->notes) ASSERT_TRUE(voice.IsSounding());
  const double velocityBefore = rig.Voice(5).velocity;
  rig.pool->OnNoteOn(120, 10, 0);
  for (const Note& voice : rig.pool->notes) EXPECT_NE(voice.note, 120);
  EXPECT_EQ(rig.Voice(5).velocity, velocityBefore);
  EXPECT_EQ(rig.Voice(0).volumeEnvelope.stage, AdsrEnvelope::kRelease);
}

// A note-off for an unplayed note (99) changes nothing. One for note 50 releases both voices
// holding it, starting the release from the present output of 0.3 and leaving an idle filter
// envelope idle. Note 51 is untouched.
TEST(NotePool, NoteOffReleasesEveryVoiceOfThatNoteFromItsPresentLevel) {
  PoolRig rig;
  rig.pool->OnNoteOn(50, 100, 0);
  rig.pool->OnNoteOff(50, 0);
  rig.pool->OnNoteOn(50, 100, 0);  // a second voice of the same note while the first releases
  rig.pool->OnNoteOn(51, 100, 0);
  // A one-second attack with the output forced to 0.3 makes the level at release visible.
  rig.Voice(1).volumeEnvelope.SetAttack(1.0);
  rig.Voice(1).volumeEnvelope.output = 0.3;
  rig.Voice(1).filterEnvelope.stage = AdsrEnvelope::kIdle;

  rig.pool->OnNoteOff(99, 0);
  EXPECT_EQ(rig.Voice(1).volumeEnvelope.stage, AdsrEnvelope::kAttack);
  rig.pool->OnNoteOff(50, 0);
  EXPECT_EQ(rig.Voice(0).volumeEnvelope.stage, AdsrEnvelope::kRelease);
  EXPECT_EQ(rig.Voice(1).volumeEnvelope.stage, AdsrEnvelope::kRelease);
  EXPECT_EQ(rig.Voice(1).volumeEnvelope.output, 0.3);
  EXPECT_EQ(rig.Voice(1).filterEnvelope.stage, AdsrEnvelope::kIdle);  // an idle envelope stays idle
  EXPECT_EQ(rig.Voice(2).volumeEnvelope.stage, AdsrEnvelope::kAttack);
  EXPECT_EQ(rig.Voice(2).filterEnvelope.stage, AdsrEnvelope::kAttack);
}

// A negative offset is raised to 0. Offset 17 leaves samples 0 to 16 silent and starts the tone at
// 17.
TEST(NotePool, BlockOffsetOfTheNoteOnNeverNegative) {
  PoolRig rig;
  rig.params.OscPhase1 = 0.75;  // starts at the crest, so the first sample is not 0
  rig.pool->OnNoteOn(50, 100, 17);
  rig.pool->OnNoteOn(51, 100, -5);
  EXPECT_EQ(rig.Voice(0).blockOffset, 17);
  EXPECT_EQ(rig.Voice(1).blockOffset, 0);
  rig.pool->Tick();
  EXPECT_NE(rig.Voice(1).oscBuffer[0].data[0], 0.0);
  EXPECT_EQ(rig.Voice(0).oscBuffer[0].data[16], 0.0);
  EXPECT_NE(rig.Voice(0).oscBuffer[0].data[17], 0.0);
}

// The target is kSemitone^(value × range): 0.5 × 2 is one semitone up, -1 × 12 an octave down, and
// a range of 0 always gives 1.
TEST(NotePool, PitchBendTargetFromValueAndRange) {
  struct Case {
    double value, range, target;
  };
  for (const Case& c : {Case{0.5, 2.0, kSemitone}, Case{0.7, 0.0, 1.0}, Case{-1.0, 0.0, 1.0},
                        Case{-1.0, 12.0, std::pow(kSemitone, -12.0)}, Case{0.0, 12.0, 1.0}}) {
    PoolRig rig;
    rig.owner.pitchBendRange = c.range;
    rig.pool->OnPitchBend(0, c.value);
    rig.pool->Tick();
    EXPECT_EQ(rig.pool->bendTarget, c.target) << c.value << " " << c.range;
  }
  EXPECT_NEAR(std::pow(kSemitone, -12.0), 0.5, 1e-15);
}

TEST(NotePool, NineBendsInOneSampleLastOfEightWins) {
  PoolRig rig;
  // Only eight bends fit in pendingEvents within one sample, so 0.9 is dropped and 0.8, the last
  // kept, sets the target: kSemitone^(0.8 × 2), with the FakeOwner's range of 2.
  for (int k = 1; k <= 9; ++k) rig.pool->OnPitchBend(0, k / 10.0);
  for (const PendingEvent& e : rig.pool->pendingEvents) EXPECT_FALSE(e.free);
  rig.pool->Tick();
  EXPECT_EQ(rig.pool->bendTarget, std::pow(kSemitone, 2.0 * 0.8));
  for (const PendingEvent& e : rig.pool->pendingEvents) EXPECT_TRUE(e.free);
}

// After a bend of 0.5 the published factor covers half the semitone step at sample 31 and 99% of
// it at sample 205, pinning the smoothing speed. ResetEvents then drops the pending -0.5, so the
// target stays at kSemitone.
TEST(NotePool, BendFactorIsSmoothedAndPublished) {
  PoolRig rig;
  rig.pool->OnPitchBend(0, 0.5);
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
  rig.pool->ResetEvents();
  rig.pool->Tick();
  EXPECT_EQ(rig.pool->bendTarget, kSemitone);
}

// Within a Tick the voices use the factor published by the previous Tick. The first step is 880 /
// 44100 for note 69, and the next is 880 × published / 44100.
TEST(NotePool, VoicesReadTheBendOfThePreviousSample) {
  PoolRig rig;
  rig.pool->OnNoteOn(69, 127, 0);
  rig.pool->OnPitchBend(0, 1.0);
  rig.pool->Tick();  // the voice's pitch step still reads 1.0
  const PolyBLEP& b = rig.Voice(0).blep[0][0];
  EXPECT_EQ(b.increment * 44100.0, 880.0);
  const double published = rig.bendFactor;
  EXPECT_GT(published, 1.0);
  rig.pool->Tick();
  EXPECT_EQ(b.increment, 880.0 * (1.0 * 1.0 * published * 1.0) / 44100.0);
}

// Each note-on stores its frequency on the owner; once a display is set, it also publishes the
// frequency with two decimals and the note name. Cases with frequency 0 skip the stored-value
// check.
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
  for (const Case& c : {Case{69, 1.0, "880.00Hz [A5]", 880.0}, Case{60, 1.0, "523.25Hz [C5]", 0.0},
                        Case{69, 2.0, "1760.00Hz [A5]", 1760.0}, Case{1, 1.0, "17.32Hz [C#0]", 0.0}}) {
    rig.params.transposeFactor = c.transpose;
    rig.pool->OnNoteOn(c.note, 100, 0);
    if (c.frequency != 0.0) {
      EXPECT_EQ(rig.owner.lastNoteFrequency, c.frequency);
    }
    // Read must succeed before the text is compared.
    ASSERT_GE(display.Read(text), 0);
    EXPECT_STREQ(text, c.text);
  }
  // The same text again is not a change.
  const int64_t sequence = display.Sequence();
  // Note 1 again composes the same text as the last case, so the sequence must not move.
  rig.pool->OnNoteOn(1, 100, 0);
  EXPECT_EQ(display.Sequence(), sequence);
}

// A writer alternates two texts of different lengths 200000 times while this thread reads, and
// every text read must be one of them whole.
TEST(NoteFrequencyText, ReaderNeverSeesAHalfWrittenText) {
  NoteFrequencyText display;
  const char* texts[] = {"55.00Hz [A2]", "10548.08Hz [E10]"};
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int k = 0; k < 200000; ++k) display.Publish(texts[k % 2]);
    done = true;
  });
  int reads = 0;
  int torn = 0;
  char text[NoteFrequencyText::kCapacity];
  // Keeps reading until the writer is done and at least one read has succeeded.
  while (!done || reads == 0) {
    if (display.Read(text) <= 0) continue;  // under way, or nothing published yet
    ++reads;
    if (std::strcmp(text, texts[0]) != 0 && std::strcmp(text, texts[1]) != 0) ++torn;
  }
  writer.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0);
}

// The setters reach every voice, sounding or not, and take one-based LFO numbers: 2 reaches lfo[1]
// and 3 reaches lfo[2]. Worked values: release 0.5 gives a rate of 0.5 × 0.2 × 44100, and
// UpdateFrequencies with a transpose factor of 2 doubles note 69 to 1760 Hz.
TEST(NotePool, SettersReachEveryVoice) {
  PoolRig rig;
  rig.params.transposeFactor = 1.0;
  rig.pool->OnNoteOn(69, 100, 0);
  rig.pool->SetLfoShape(2, 1.0);
  rig.pool->SetLfoRate(3, 0.5);
  rig.pool->SetUnisonDetune(0.25);
  rig.pool->SetAmpRelease(0.5);
  rig.pool->SetFilterDecay(0.25);
  rig.params.transposeFactor = 2.0;
  rig.pool->UpdateFrequencies();
  for (const Note& voice : rig.pool->notes) {
    EXPECT_EQ(voice.lfo[1].polarity, 4);
    EXPECT_EQ(voice.lfo[1].scale, -1.0);
    EXPECT_EQ(voice.lfo[2].increment, 10.0 / 44100.0);
    EXPECT_EQ(voice.unisonDetune, 0.25);
    EXPECT_EQ(voice.volumeEnvelope.ReleaseRate(), 0.5 * 0.2 * 44100.0);
    EXPECT_EQ(voice.filterEnvelope.DecayRate(), 0.25 * 0.2 * 44100.0);
    EXPECT_EQ(voice.currentFrequency, voice.noteFrequency * 2.0);
  }
  EXPECT_EQ(rig.Voice(0).fmOscillator.frequency, 1760.0);
  rig.pool->SetLfoShape(1, 0.5);
  EXPECT_EQ(rig.Voice(63).lfo[0].polarity, 2);
  EXPECT_EQ(rig.Voice(63).lfo[0].scale, 1.0);
}

// Events queued at samples 5, 9 and 20 are passed on by Advance at their sample: note 57 on
// (0x90), a bend (0xE0) and note off (0x80). The voice stays silent until sample 5.
TEST(NotePool, NoteFromTheDispatcherSoundsFromItsOffsetUntilReleased) {
  PoolRig rig;
  rig.params.OscPhase1 = 0.75;
  MidiDispatcher midi;
  midi.AddNoteOnHandler(rig.pool.get(), &NotePool::NoteOnHandler);
  midi.AddNoteOffHandler(rig.pool.get(), &NotePool::NoteOffHandler);
  midi.AddPitchBendHandler(rig.pool.get(), &NotePool::PitchBendHandler);
  midi.queue.Add({5, 0x90, 57, 127, 0});
  midi.queue.Add({9, 0xE0, 0, 127, 0});
  midi.queue.Add({20, 0x80, 57, 0, 0});
  Note& voice = rig.Voice(0);
  // Zero releases let the note-off at sample 20 end the voice inside the 32-sample block.
  voice.volumeEnvelope.SetRelease(0.0);
  voice.filterEnvelope.SetRelease(0.0);
  StereoBuffer mix(32);
  MonoBuffer sub(32);
  for (int s = 0; s < 32; ++s) {
    midi.Advance();
    rig.pool->Tick();
  }
  EXPECT_EQ(voice.note, 57);
  EXPECT_GT(rig.pool->bendTarget, 1.0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(voice.oscBuffer[0].data[i], 0.0);
  EXPECT_NE(voice.oscBuffer[0].data[5], 0.0);
  voice.RenderBlock(mix, sub.data, nullptr, nullptr, nullptr, 32);
  EXPECT_FALSE(voice.IsSounding());  // released at once, idle within the block
}

// Switches LC_NUMERIC to a German locale, where formatted numbers use a decimal comma, and
// composes a frequency text and a mode name. The saved locale is restored before any assertion, so
// a failure leaves the process locale as it was. Both texts must still use points. The test is
// skipped if neither locale exists.
TEST(NoteFrequencyText, TextsIgnoreTheHostsDecimalComma) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The string setlocale returns may be overwritten by the next call, so it is copied first.
  const std::string saved = old != nullptr ? old : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "de_DE") == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma";
  }
  char text[NoteFrequencyText::kCapacity];
  NoteFrequencyText::Compose(text, 12543.853951415975, 127);
  const std::string frequencyText = text;
  const std::string modeName = NoteModeName(7);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(frequencyText, "12543.85Hz [G10]");
  EXPECT_EQ(modeName, "Drum Body 64.8Hz");
}

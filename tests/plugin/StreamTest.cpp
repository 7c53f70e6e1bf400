/*
 * Tests the stream side of the plugin. SetStreamFormat sizes the buffers and passes the sample
 * rate on, ReceiveMidi queues the messages it keeps, and the host tempo reaches the tempo-synced
 * LFO rates and the delay. Buffers only grow, and a format change restarts the scope unless it is
 * frozen. A tempo given to SetHostTempo takes effect through ApplyHostTempo, the next processed
 * block, or activation.
 */
#include <gtest/gtest.h>

#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"
#include "tests/support/PluginRig.h"

TEST(Stream, PreparationGrowsBuffersOnlyAndKeepsQueuedMidi) {
  ThwonkVorrim plug;
  ASSERT_TRUE(plug.SetStreamFormat(44100.0, 512));
  EXPECT_EQ(plug.voiceMix.size, 512);
  // The LFO scope buffer holds 5 values per frame: 2560 for 512 frames.
  EXPECT_EQ(plug.lfoScopeBuffer.size(), 5u * 512u);

  plug.volumeEnvelopeSum.data[3] = 0.5;
  iplug::MidiMessage on{100, 0x90, 60, 100, 0};
  plug.ReceiveMidi(&on);
  // A smaller block size keeps the 512-frame buffers and their contents, while the new rate still
  // reaches the delay, the meter and the notes.
  ASSERT_TRUE(plug.SetStreamFormat(48000.0, 256));
  for (const Quillfen::StereoBuffer* buffer : {&plug.voiceMix, &plug.effectChain.effectOut, &plug.subMix}) {
    EXPECT_EQ(buffer->size, 512);
  }
  EXPECT_EQ(plug.volumeEnvelopeSum.size, 512);
  EXPECT_EQ(plug.volumeEnvelopeSum.data[3], 0.5);
  EXPECT_EQ(plug.effectChain.tempoDelay.GetSampleRate(), 48000.0);
  EXPECT_EQ(plug.meterFollower.GetSampleRate(), 48000.0);
  EXPECT_EQ(plug.notePool.notes[63].GetSampleRate(), 48000.0);

  // Growing to 1024 frames gives new buffers, so the 0.5 at index 3 reads 0.0. The note queued
  // before both format changes still waits at offset 100.
  ASSERT_TRUE(plug.SetStreamFormat(48000.0, 1024));
  for (const Quillfen::StereoBuffer* buffer : {&plug.voiceMix, &plug.effectChain.effectOut, &plug.subMix}) {
    EXPECT_EQ(buffer->size, 1024);
  }
  EXPECT_EQ(plug.filterEnvelopeSum.size, 1024);
  EXPECT_EQ(plug.volumeEnvelopeSum.data[3], 0.0);
  EXPECT_EQ(plug.lfoScopeBuffer.size(), 5u * 1024u);
  ASSERT_EQ(plug.midiDispatcher.queue.Size(), 1);
  EXPECT_EQ(plug.midiDispatcher.queue.Peek().offset, 100);
}

TEST(Stream, PreparationRestartsTheScopeUnlessFrozen) {
  ThwonkVorrim plug;
  ScopePoint point;
  point.outLeft = 0.5;
  plug.scopeRing.Write(point);
  plug.scopeFrozen = true;
  ASSERT_TRUE(plug.SetStreamFormat(44100.0, 64));
  // The scope is frozen, so the format change keeps the written point and the head stays at 1.
  EXPECT_EQ(plug.scopeRing.Head(), 1);
  plug.scopeFrozen = false;
  ASSERT_TRUE(plug.SetStreamFormat(44100.0, 64));
  EXPECT_EQ(plug.scopeRing.Head(), 0);
  EXPECT_EQ(plug.scopeRing.At(0).outLeft, 0.0);
}

TEST(Stream, MidiIntakeKeepsNotesControllersAndBendsOfEveryChannel) {
  ThwonkVorrim plug;
  // The statuses are note off, note on for channel 10, a controller, pitch bend for channel 16,
  // poly pressure, program change, channel pressure and clock. Only the first four are queued, and
  // in that order.
  for (int status : {0x80, 0x99, 0xB0, 0xEF, 0xA0, 0xC0, 0xD0, 0xF8}) {
    iplug::MidiMessage message{0, static_cast<uint8_t>(status), 60, 1, 0};
    plug.ReceiveMidi(&message);
  }
  ASSERT_EQ(plug.midiDispatcher.queue.Size(), 4);
  for (int status : {0x80, 0x99, 0xB0, 0xEF}) {
    EXPECT_EQ(plug.midiDispatcher.queue.Peek().status, status);
    plug.midiDispatcher.queue.Remove();
  }
  // A null message must be handled without a crash.
  plug.ReceiveMidi(nullptr);
}

TEST(Stream, HostTempoSetsSyncedLfoRatesAndTheDelayBeat) {
  struct Case {
    double sync;
    double rate;  // the rate parameter afterwards; -1 = unchanged
  };
  // Index 5 (factor 1) at 120 BPM: 2 Hz of 20; index 9 (factor 16): 1.6, limited to 1; 0.05 is
  // index 0, which leaves the rate alone.
  for (const Case c : {Case{5.0 / 9.0, 0.1}, Case{1.0, 1.0}, Case{0.05, -1.0}}) {
    ThwonkVorrim plug;
    plug.SetHostTempo(120.0);
    plug.SetParameterFromHost(kParamOscModFrequency1, 0.3);
    plug.GetParam(kParamOsc1LfoTempoSync)->Set(c.sync);
    // The parameter and its live copy both get the sync value before ApplyHostTempo reads them.
    plug.liveParameters.Osc1LfoTempoSync = c.sync;
    plug.ApplyHostTempo();
    // A negative rate in a case means the rate must stay at the 0.3 set above.
    const double expected = c.rate < 0.0 ? 0.3 : c.rate;
    EXPECT_DOUBLE_EQ(plug.GetParam(kParamOscModFrequency1)->Value(), expected) << c.sync;
    EXPECT_DOUBLE_EQ(plug.liveParameters.OscModFrequency1, expected) << c.sync;
  }
}

TEST(Stream, TheBlockFollowsATempoChangeAndActivationAppliesTheTempo) {
  PluginRig<> rig;
  ThwonkVorrim& plug = *rig.plug;
  plug.SetParameterFromHost(kParamOsc2LfoTempoSync, 5.0 / 9.0);
  rig.Block(64);
  // 0.1 is what sync index 5 gives at 120 BPM, as the previous test works out.
  EXPECT_DOUBLE_EQ(plug.liveParameters.OscModFrequency2, 0.1);

  plug.SetHostTempo(90.0);
  rig.Block(64);
  EXPECT_EQ(plug.hostTempo, 90.0);
  // 90 BPM is 1.5 beats per second, and 1.5 / 20 = 0.075.
  EXPECT_DOUBLE_EQ(plug.liveParameters.OscModFrequency2, 90.0 / 60.0 / 20.0);
  EXPECT_EQ(plug.effectChain.tempoDelay.tempo, 90.0);
  // The beat is one beat in seconds: 60 / 90 ≈ 0.667.
  EXPECT_DOUBLE_EQ(plug.effectChain.tempoDelay.beat, 60.0 / 90.0);

  // No tempo: synced LFOs stop, the delay keeps its beat.
  plug.SetHostTempo(0.0);
  rig.Block(64);
  EXPECT_EQ(plug.hostTempo, 0.0);
  EXPECT_EQ(plug.liveParameters.OscModFrequency2, 0.0);
  EXPECT_DOUBLE_EQ(plug.effectChain.tempoDelay.beat, 60.0 / 90.0);

  // A tempo set while inactive is applied on activation: 150 BPM is 2.5 / 20 = 0.125.
  plug.SetActive(false);
  EXPECT_FALSE(plug.active);
  plug.SetHostTempo(150.0);
  plug.SetActive(true);
  EXPECT_TRUE(plug.active);
  EXPECT_DOUBLE_EQ(plug.liveParameters.OscModFrequency2, 150.0 / 60.0 / 20.0);
}

// The framework reports tempo 0 until the first block: a program chosen before it still gets its
// synced LFO rates from the host's tempo, 120 included.
TEST(Stream, TheFirstBlockAfterActivationAppliesTheTempo) {
  for (double tempo : {120.0, 90.0}) {
    ThwonkVorrim plug;
    ASSERT_TRUE(plug.SetStreamFormat(44100.0, 64));
    plug.SetActive(true);
    plug.SetParameterFromHost(kParamOsc1LfoTempoSync, 5.0 / 9.0);
    // Activation alone leaves the synced rate at 0.0, so only the block after SetHostTempo can set
    // it.
    EXPECT_EQ(plug.liveParameters.OscModFrequency1, 0.0);  // no tempo yet
    plug.SetHostTempo(tempo);
    double left[64], right[64];
    double* outputs[2] = {left, right};
    plug.ProcessBlock(outputs, 2, 64);
    EXPECT_DOUBLE_EQ(plug.liveParameters.OscModFrequency1, tempo / 60.0 / 20.0) << tempo;
    EXPECT_DOUBLE_EQ(plug.GetParam(kParamOscModFrequency1)->Value(), tempo / 60.0 / 20.0) << tempo;
  }
}

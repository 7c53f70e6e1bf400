/*
 * Checks that MidiDispatcher hands each queued message to the registered handlers on the sample
 * its offset names, filters note ons and offs through its held-key table, scales bend and
 * controller values, and moves late messages into the next block. The fixture registers one
 * Recorder for all four handler kinds, so every delivery is kept as a string in arrival order.
 * Each test queues messages, then calls Advance once per sample. The last test checks HandlerSet's
 * ordering and its removal of duplicates on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/voice/MidiDispatcher.h"

using namespace Quillfen;

namespace {

// The handlers are static functions taking a void* plus the message fields; the void* is the
// Recorder registered in SetUp. Doubles go in their own list so they can be compared exactly.
struct Recorder {
  std::vector<std::string> calls;
  std::vector<double> values;

  static void On(void* s, int32_t n, int32_t v, int32_t o) {
    static_cast<Recorder*>(s)->calls.push_back("on " + std::to_string(n) + " " + std::to_string(v) + " " +
                                               std::to_string(o));
  }
  static void Off(void* s, int32_t n, int32_t v) {
    static_cast<Recorder*>(s)->calls.push_back("off " + std::to_string(n) + " " + std::to_string(v));
  }
  static void Bend(void* s, int32_t o, double v) {
    static_cast<Recorder*>(s)->calls.push_back("bend " + std::to_string(o));
    static_cast<Recorder*>(s)->values.push_back(v);
  }
  static void Cc(void* s, int32_t o, int32_t c, double v) {
    static_cast<Recorder*>(s)->calls.push_back("cc " + std::to_string(o) + " " + std::to_string(c));
    static_cast<Recorder*>(s)->values.push_back(v);
  }
};

struct Fixture : ::testing::Test {
  MidiDispatcher midi;
  Recorder rec;
  void SetUp() override {
    midi.AddNoteOnHandler(&rec, &Recorder::On);
    midi.AddNoteOffHandler(&rec, &Recorder::Off);
    midi.AddPitchBendHandler(&rec, &Recorder::Bend);
    midi.AddControlChangeHandler(&rec, &Recorder::Cc);
  }
  // The status and data bytes are narrowed to uint8_t, so the bytes test can pass 128 to 255,
  // which fit a byte but not seven bits.
  void Add(int offset, int status, int d1, int d2) {
    midi.queue.Add(
        {offset, static_cast<uint8_t>(status), static_cast<uint8_t>(d1), static_cast<uint8_t>(d2), 0});
  }
  // Runs samples and returns the calls made at each sample index.
  std::vector<std::string> RunUntil(int samples) {
    for (int i = 0; i < samples; ++i) midi.Advance();
    return rec.calls;
  }
};

using MidiDispatcherTest = Fixture;

}  // namespace

TEST_F(MidiDispatcherTest, NoteOnIsDeliveredOnItsSample) {
  // Offset 5 is due on the sixth Advance: five Advances deliver nothing, and the sixth delivers it
  // with the offset passed on unchanged.
  Add(5, 0x90, 60, 100);
  RunUntil(5);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_FALSE(midi.IsKeyDown(60));
  midi.Advance();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"on 60 100 5"}));
  EXPECT_TRUE(midi.IsKeyDown(60));
}

TEST_F(MidiDispatcherTest, HeldKeyTableFiltersRepeatsAndStrayNoteOffs) {
  Add(0, 0x80, 61, 10);  // key not down: nobody
  Add(0, 0x90, 60, 100);
  Add(1, 0x90, 60, 90);  // repeated note on for a held key: ignored
  // Velocity 0 is turned into a note off whose velocity is 0, which gives the "off 60 0" entry.
  Add(2, 0x90, 60, 0);   // note on with velocity 0 is a note off
  Add(3, 0x80, 60, 64);  // already up
  Add(4, 0x90, 60, 70);
  // Status 0x8F is still a note off, so the channel does not filter note offs.
  Add(5, 0x8F, 60, 33);  // note off on another channel
  RunUntil(6);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"on 60 100 0", "off 60 0", "on 60 70 4", "off 60 33"}));
}

TEST_F(MidiDispatcherTest, PitchBendAndControlChangeValues) {
  // Bend bytes are LSB then MSB of a 14-bit value centred on 8192: (0, 64) gives 0.0, (0, 0) gives
  // -1.0, and (127, 127) gives 8191 / 8192 = 0.9998779296875. Controller value 127 gives 1.0.
  Add(0, 0xE0, 0, 64);
  Add(0, 0xE0, 0, 0);
  Add(0, 0xE0, 127, 127);
  Add(3, 0xB0, 7, 127);
  RunUntil(4);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"bend 0", "bend 0", "bend 0", "cc 3 7"}));
  EXPECT_EQ(rec.values, (std::vector<double>{0.0, -1.0, 0.9998779296875, 1.0}));
}

TEST_F(MidiDispatcherTest, EqualOffsetsInQueueOrderAndNegativeOffsetsOnFirstSample) {
  Add(2, 0x90, 40, 1);
  Add(2, 0x90, 30, 2);
  // Although it was added last, -3 is delivered first, on the first Advance, with its offset kept.
  Add(-3, 0x90, 50, 3);
  midi.Advance();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"on 50 3 -3"}));
  RunUntil(2);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"on 50 3 -3", "on 40 1 2", "on 30 2 2"}));
}

TEST_F(MidiDispatcherTest, MessagesBeyondTheBlockMoveToTheNextBlock) {
  Add(100, 0x90, 60, 100);
  RunUntil(64);
  // EndBlock(64) sets the position back to 0 and takes 64 from the offsets still queued: 100
  // becomes 36, which is due on the 37th Advance of the next block.
  midi.EndBlock(64);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(midi.Position(), 0);
  EXPECT_EQ(midi.queue.Peek().offset, 36);
  RunUntil(36);
  EXPECT_TRUE(rec.calls.empty());
  midi.Advance();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"on 60 100 36"}));
}

TEST_F(MidiDispatcherTest, BytesOutsideSevenBitsNeverReachTheKeyTable) {
  for (int d1 : {128, 200, 255}) {
    Add(0, 0x90, d1, 100);
    Add(0, 0x80, d1, 0);
  }
  // Only the key number is limited to seven bits; velocity 255 reaches the handler unchanged.
  Add(0, 0x90, 127, 255);
  RunUntil(1);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"on 127 255 0"}));
}

TEST(HandlerSet, OrderedByObjectThenFunctionAndUnique) {
  // Static, so the captureless static functions in F can reach it.
  static std::vector<int> order;
  order.clear();
  struct F {
    static void A(void* o, int32_t, int32_t) { order.push_back(*static_cast<int*>(o) * 10 + 1); }
    static void B(void* o, int32_t, int32_t) { order.push_back(*static_cast<int*>(o) * 10 + 2); }
  };
  int objs[2] = {1, 2};
  HandlerSet<MidiDispatcher::NoteOffFn> set;
  set.Add(&objs[1], &F::A);
  set.Add(&objs[0], &F::B);
  set.Add(&objs[0], &F::A);
  // The same object and function pair added a second time is not stored again, which leaves three
  // entries.
  set.Add(&objs[0], &F::A);
  EXPECT_EQ(set.Size(), 3);
  set.Call(0, 0);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[2], 21);  // the higher object address comes last
  // objs[0] lies below objs[1] in the array, so both of its handlers come first. Their order
  // between A and B is not checked.
  EXPECT_EQ(order[0] / 10, 1);
  EXPECT_EQ(order[1] / 10, 1);
}

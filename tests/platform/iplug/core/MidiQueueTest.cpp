/*
 * Checks a queue of timed messages. Peek yields the lowest offset first, with ties in the order
 * they were added. Growing past the starting capacity keeps every message. Flush drops removed
 * entries and moves the rest down by a block length, and Resize works in whole pages and never
 * shrinks.
 */
#include <gtest/gtest.h>

#include "platform/iplug/core/MidiQueue.h"

namespace {
struct Msg {
  int offset;
  int tag;
};
}  // namespace

TEST(MidiQueue, KeepsOffsetOrderAndArrivalOrderForEqualOffsets) {
  iplug::MidiQueue<Msg> q(4, 4);
  for (Msg m : {Msg{5, 0}, Msg{2, 1}, Msg{5, 2}, Msg{0, 3}, Msg{2, 4}}) ASSERT_TRUE(q.Add(m));
  // The offsets sorted are 0, 2, 2, 5, 5. The two at 2 leave as tags 1 then 4, and the two at 5 as
  // 0 then 2, which is the order they were added.
  const int expected[] = {3, 1, 4, 0, 2};
  for (int tag : expected) {
    ASSERT_FALSE(q.Empty());
    EXPECT_EQ(q.Peek().tag, tag);
    q.Remove();
  }
  EXPECT_TRUE(q.Empty());
}

TEST(MidiQueue, GrowsWithoutLosingQueuedMessages) {
  iplug::MidiQueue<Msg> q(2, 3);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(q.Add({i, i}));
  EXPECT_EQ(q.Size(), 100);
  EXPECT_GE(q.Capacity(), 100);
  for (int i = 0; i < 100; ++i, q.Remove()) EXPECT_EQ(q.Peek().tag, i);
}

TEST(MidiQueue, FlushDropsDeliveredAndShiftsOffsets) {
  iplug::MidiQueue<Msg> q;
  q.Add({10, 0});
  q.Add({100, 1});
  q.Remove();  // delivered
  // The removed message is gone, and the one at 100 moves to 100 - 64 = 36 at front index 0.
  q.Flush(64);
  ASSERT_EQ(q.Size(), 1);
  EXPECT_EQ(q.Front(), 0);
  EXPECT_EQ(q.Peek().offset, 36);
  EXPECT_EQ(q.Peek().tag, 1);
}

TEST(MidiQueue, ResizeRoundsUpToWholePagesAndKeepsMessages) {
  iplug::MidiQueue<Msg> q(4, 4);  // 8-byte messages: 512 per page
  q.Add({1, 7});
  // 600 is more than one page holds, so the capacity rounds up to two pages.
  q.Resize(600);
  EXPECT_EQ(q.Capacity(), 1024);
  q.Resize(10);  // never shrinks
  EXPECT_EQ(q.Capacity(), 1024);
  ASSERT_EQ(q.Size(), 1);
  EXPECT_EQ(q.Peek().tag, 7);
}

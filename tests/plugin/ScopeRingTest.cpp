/*
 * Tests a ring of scope points with a fixed capacity. Reset fills it with zeroed, non-gap points
 * in storage that stays at one address. Write and WriteGaps store at the head modulo the capacity
 * and advance the head, which wraps to 0 at a multiple of the capacity. Writes made before Reset
 * or after Release change nothing.
 */
#include <gtest/gtest.h>

#include "plugin/ScopeRing.h"

TEST(ScopeRing, ResetHoldsCapacityEmptyPointsWithStorageThatNeverMoves) {
  ScopeRing ring;
  ring.Reset();
  ASSERT_EQ(ring.Capacity(), 1000);
  ASSERT_EQ(ring.Size(), 1000);
  EXPECT_EQ(ring.Head(), 0);
  for (int i = 0; i < ring.Size(); ++i) {
    EXPECT_EQ(ring.At(i).outLeft, 0.0);
    EXPECT_FALSE(ring.At(i).gap);
  }
  const ScopePoint* storage = &ring.At(0);
  ScopePoint point;
  point.outLeft = 0.5;
  for (int i = 0; i < 2500; ++i) ring.Write(point);
  ring.Reset();
  EXPECT_EQ(&ring.At(0), storage);
  EXPECT_EQ(ring.At(0).outLeft, 0.0);
}

TEST(ScopeRing, WritesGoToHeadModCapacityAndHeadWrapsAtAMultipleOfIt) {
  ScopeRing ring;
  ring.Reset();
  ScopePoint point;
  for (int i = 0; i < 64999; ++i) {
    point.outLeft = i;
    ring.Write(point);
  }
  // The head counts past the capacity of 1000 and wraps only at 65000, the largest multiple of
  // 1000 not above 65536.
  EXPECT_EQ(ring.Head(), 64999);
  EXPECT_EQ(ring.At(64998 % 1000).outLeft, 64998.0);
  point.outLeft = -1.0;
  ring.Write(point);  // at 64999 mod 1000 = 999
  EXPECT_EQ(ring.Head(), 0);
  EXPECT_EQ(ring.At(999).outLeft, -1.0);
  // The next point follows at index 0, so the history stays in order across the wrap.
  point.outLeft = -2.0;
  ring.Write(point);
  EXPECT_EQ(ring.At(0).outLeft, -2.0);
  EXPECT_EQ(ring.Head(), 1);

  ScopeRing odd;
  odd.Reset(7);  // 65536 / 7 * 7 = 65534
  for (int i = 0; i < 65534; ++i) odd.Write(point);
  EXPECT_EQ(odd.Head(), 0);
}

TEST(ScopeRing, GapMarks) {
  ScopeRing ring;
  ring.Reset();
  ring.WriteGaps(20);
  EXPECT_EQ(ring.Head(), 20);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(ring.At(i).gap, i < 20) << i;
  // MakeAllGaps marks every slot but leaves the head at 20.
  ring.MakeAllGaps();
  EXPECT_EQ(ring.Head(), 20);
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(ring.At(i).gap);
}

TEST(ScopeRing, WritesBeforeAnyResetOrAfterReleaseAreIgnored) {
  ScopeRing ring;
  // Before any Reset there is no storage, so the gaps are dropped and the head stays at 0.
  ring.WriteGaps(3);
  EXPECT_EQ(ring.Head(), 0);
  ring.Reset();
  ring.Release();
  ring.WriteGaps(3);
  EXPECT_EQ(ring.Size(), 0);
  EXPECT_EQ(ring.Head(), 0);
}

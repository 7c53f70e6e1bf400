/*
 * Checks ScopeRing, a fixed ring of ScopePoint values written by the audio thread and gap marks
 * written by the editor, read by the display through Head, At and Capacity. Reset sizes it (1000
 * points by default) and zeroes every point. Writes before Reset or after Release are ignored.
 * Head counts writes and returns to 0 at the largest multiple of the capacity not above 65536, so
 * each write lands at Head mod capacity. The last test runs both writers on separate threads at
 * once.
 */
#include <gtest/gtest.h>

#include <thread>

#include "controls/ScopeRing.h"

TEST(ScopeRing, ResetHoldsCapacityEmptyPoints) {
  ScopeRing ring;
  ring.Reset();
  ASSERT_EQ(ring.Capacity(), 1000);
  ASSERT_EQ(ring.Size(), 1000);
  EXPECT_EQ(ring.Head(), 0);
  for (int i = 0; i < ring.Size(); ++i) {
    EXPECT_EQ(ring.At(i).outLeft, 0.0);
    EXPECT_FALSE(ring.At(i).gap);
  }
  ScopePoint point;
  point.outLeft = 0.5;
  point.gap = true;
  // 2500 writes wrap the 1000 points twice with non-zero values and gap flags, so the second Reset
  // is seen to clear them.
  for (int i = 0; i < 2500; ++i) ring.Write(point);
  ring.Reset();
  EXPECT_EQ(ring.Head(), 0);
  for (int i = 0; i < ring.Size(); ++i) {
    EXPECT_EQ(ring.At(i).outLeft, 0.0);
    EXPECT_FALSE(ring.At(i).gap);
  }
}

TEST(ScopeRing, WritesGoToHeadModCapacityAndHeadWrapsAtAMultipleOfIt) {
  ScopeRing ring;
  ring.Reset();
  ScopePoint point;
  // 65536 / 1000 × 1000 = 65000 is the wrap point, so after 64999 writes one more brings Head to
  // 0.
  for (int i = 0; i < 64999; ++i) {
    point.outLeft = i;
    ring.Write(point);
  }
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
  // Twenty gap marks from head 0 fill points 0 to 19 and advance Head by 20.
  ring.WriteGaps(20);
  EXPECT_EQ(ring.Head(), 20);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(ring.At(i).gap, i < 20) << i;
  // Marks every point as a gap but leaves Head where it was.
  ring.MakeAllGaps();
  EXPECT_EQ(ring.Head(), 20);
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(ring.At(i).gap);
}

TEST(ScopeRing, WritesBeforeAnyResetOrAfterReleaseAreIgnored) {
  ScopeRing ring;
  // Before any Reset there is no storage, so the gap writes leave Head at 0.
  ring.WriteGaps(3);
  EXPECT_EQ(ring.Head(), 0);
  ring.Reset();
  ring.Release();
  ring.WriteGaps(3);
  EXPECT_EQ(ring.Size(), 0);
  EXPECT_EQ(ring.Head(), 0);
}

TEST(ScopeRing, AudioPointsAndEditorGapMarksWrittenAtOnceAllKeepTheirPlace) {
  ScopeRing ring;
  ring.Reset();
  constexpr int kAudioPoints = 30000;
  constexpr int kGapRuns = 100;
  // Every audio point carries 0.5 in lfo3, while Reset and gap points hold 0.0, so the display may
  // read only those two values.
  std::thread audio([&ring] {
    ScopePoint point;
    for (int i = 0; i < kAudioPoints; ++i) {
      point.outLeft = point.outRight = point.lfo1 = point.lfo2 = point.lfo3 = point.volumeEnvelope =
          point.filterEnvelope = 0.5;
      ring.Write(point);
    }
  });
  std::thread editor([&ring] {
    for (int i = 0; i < kGapRuns; ++i) ring.WriteGaps(20);
  });
  // The display reads while both write: a column may mix two points for one frame, but every
  // value it sees is one that was written.
  for (int pass = 0; pass < 50; ++pass) {
    const int head = ring.Head();
    for (int i = 0; i < ring.Capacity(); ++i) {
      const double value = ring.At((head + i) % ring.Capacity()).lfo3;
      EXPECT_TRUE(value == 0.0 || value == 0.5) << value;
    }
  }
  // Both writers are joined before the final count. 30000 points plus 100 runs of 20 gaps make
  // 32000 writes, below the 65000 wrap, so Head equals that count.
  audio.join();
  editor.join();
  // No position was claimed twice or lost.
  EXPECT_EQ(ring.Head(), kAudioPoints + kGapRuns * 20);
}

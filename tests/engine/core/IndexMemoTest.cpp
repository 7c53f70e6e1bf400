#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/IndexMemo.h"

using namespace Quillfen;

// An entry counts only for inputs of exactly its bits, at its own index, until it is replaced or
// forgotten.
TEST(IndexMemo, FindsOnlyWhatWasStoredForTheSameBits) {
  IndexMemo<2, 1> memo;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double a[2] = {0.25, 0.0};
  EXPECT_EQ(memo.Find(0, a), nullptr);  // not prepared: nothing is kept
  memo.Store(0, a, {1.0});
  EXPECT_EQ(memo.Find(0, a), nullptr);

  memo.Prepare(100.0, 0.5);
  ASSERT_EQ(memo.Size(), 50u);
  EXPECT_EQ(memo.Find(3, a), nullptr);  // fresh entries hold nothing, not even for zero inputs
  const double zeros[2] = {0.0, 0.0};
  EXPECT_EQ(memo.Find(3, zeros), nullptr);
  EXPECT_FALSE(memo.Holds(3));
  memo.Store(3, a, {1.0});
  EXPECT_TRUE(memo.Holds(3));
  ASSERT_NE(memo.Find(3, a), nullptr);
  EXPECT_EQ(*memo.Find(3, a), 1.0);
  struct Case {
    const char* name;
    uint32_t index;
    double in[2];
  };
  const Case misses[] = {
      {"another index", 4, {0.25, 0.0}},
      {"negative zero", 3, {0.25, -0.0}},
      {"next value", 3, {std::nextafter(0.25, 1.0), 0.0}},
      {"NaN", 3, {nan, 0.0}},
      {"past the entries", 50, {0.25, 0.0}},
  };
  for (const Case& c : misses) EXPECT_EQ(memo.Find(c.index, c.in), nullptr) << c.name;

  // A miss with other inputs takes the entry over; a NaN input is remembered by its bits too.
  const double b[2] = {nan, 2.0};
  memo.Store(3, b, {5.0});
  EXPECT_EQ(memo.Find(3, a), nullptr);
  ASSERT_NE(memo.Find(3, b), nullptr);
  EXPECT_EQ(*memo.Find(3, b), 5.0);
  memo.Store(50, a, {9.0});  // past the entries: ignored
  EXPECT_EQ(memo.Find(50, a), nullptr);

  memo.Forget();
  EXPECT_FALSE(memo.Holds(3));
  EXPECT_EQ(memo.Find(3, b), nullptr);
  memo.Store(3, a, {7.0});
  EXPECT_EQ(*memo.Find(3, a), 7.0);
  memo.Prepare(100.0, 0.5);  // the same size: still forgets
  EXPECT_EQ(memo.Find(3, a), nullptr);
}

TEST(IndexMemo, SizeFollowsTheRateWithinItsBound) {
  IndexMemo<1, 1> memo;
  struct Case {
    double rate, seconds;
    size_t size;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {{44100.0, 1.0, 44100},
                        {44100.5, 1.0, 44101},
                        {384000.0, 1.0, IndexMemo<1, 1>::kMaxEntries},
                        {0.0, 1.0, 0},
                        {-48000.0, 1.0, 0},
                        {nan, 1.0, 0},
                        {std::numeric_limits<double>::infinity(), 1.0, 0}};
  for (const Case& c : cases) {
    memo.Prepare(c.rate, c.seconds);
    EXPECT_EQ(memo.Size(), c.size) << c.rate;
  }
}

/*
 * Checks the per-thread random generator. It covers fixed sequences after srand, one thread's
 * draws leaving another thread's sequence alone, and what a thread draws before any seeding.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/runtime/Random.h"

TEST(Random, ExactSequencesAfterSeeding) {
  struct Case {
    uint32_t seed;
    int expected[4];
  };
  for (const Case& c : {Case{1, {41, 18467, 6334, 26500}}, Case{1800, {5916, 21731, 31338, 29873}}}) {
    runtime::srand(c.seed);
    for (int v : c.expected) EXPECT_EQ(runtime::rand(), v) << "seed " << c.seed;
  }
}

TEST(Random, StateIsPerThread) {
  runtime::srand(1600);
  const int first = runtime::rand();
  runtime::srand(1600);
  // Another thread drawing in between does not disturb this thread's sequence.
  std::thread other([] {
    for (int i = 0; i < 1000; ++i) runtime::rand();
  });
  other.join();
  EXPECT_EQ(runtime::rand(), first);
}

TEST(Random, InitialStateIsOne) {
  int fresh = -1;
  // A new thread has never been seeded, so its first draw shows the starting state; 41 equals the
  // first value after seeding with 1.
  std::thread t([&] { fresh = runtime::rand(); });
  t.join();
  EXPECT_EQ(fresh, 41);
}

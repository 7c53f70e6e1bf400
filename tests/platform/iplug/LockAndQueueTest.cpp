/*
 * Tests three concurrency helpers. The first is a critical section the owning thread may enter
 * again. The second is a queue of parameter indices fed by many threads and drained by one. The
 * third is a guard that turns on subnormal flushing for its scope.
 */
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "platform/iplug/DenormalGuard.h"
#include "platform/iplug/ParamChangeQueue.h"
#include "platform/iplug/core/CriticalSection.h"

TEST(CriticalSection, IsReentrantForItsOwnerAndExcludesOthers) {
  iplug::CriticalSection section;
  section.Enter();
  // The owner's TryEnter succeeds while it holds the section, making two entries. Other threads
  // fail until both entries are left.
  ASSERT_TRUE(section.TryEnter());
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = section.TryEnter(); }).join();
  EXPECT_FALSE(otherGotIt);
  section.Leave();
  std::thread([&] { otherGotIt = section.TryEnter(); }).join();
  EXPECT_FALSE(otherGotIt) << "still held once";
  section.Leave();
  std::thread([&] {
    otherGotIt = section.TryEnter();
    if (otherGotIt) section.Leave();
  }).join();
  EXPECT_TRUE(otherGotIt);
}

TEST(ParamChangeQueue, QueuesEachIndexOnceUntilPopped) {
  iplug::ParamChangeQueue queue(5);
  // The queue takes indices 0 to 4. Pushing one already queued succeeds but adds nothing, so 3
  // pops once, in first-push order.
  for (int index : {3, 1, 3, 3, 4}) EXPECT_TRUE(queue.Push(index));
  EXPECT_FALSE(queue.Push(5));
  EXPECT_FALSE(queue.Push(-1));
  int index = -1;
  for (int expected : {3, 1, 4}) {
    ASSERT_TRUE(queue.Pop(&index));
    EXPECT_EQ(index, expected);
  }
  EXPECT_FALSE(queue.Pop(&index));
  EXPECT_TRUE(queue.Push(3));
  ASSERT_TRUE(queue.Pop(&index));
  EXPECT_EQ(index, 3);
}

TEST(ParamChangeQueue, ManyProducersAndOneConsumerLoseNoIndex) {
  constexpr int kParams = 159;
  iplug::ParamChangeQueue queue(kParams);
  std::atomic<bool> done{false};
  std::set<int> seen;
  std::thread consumer([&] {
    int index = 0;
    for (;;) {
      if (queue.Pop(&index)) {
        seen.insert(index);
      } else if (done.load()) {
        break;
      }
    }
  });
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t) {
    producers.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        // Producer t pushes every fourth index from t, so the four producers together cover all
        // 159.
        for (int i = t; i < kParams; i += 4) queue.Push(i);
      }
    });
  }
  for (std::thread& producer : producers) producer.join();
  done.store(true);
  consumer.join();
  // The consumer may find the queue empty, and then producers push and done is set before it
  // checks, so it can stop early. Draining here catches those indices.
  int index = 0;
  while (queue.Pop(&index)) seen.insert(index);
  EXPECT_EQ(seen.size(), static_cast<size_t>(kParams));
}

TEST(DenormalGuard, FlushesSubnormalsInsideAndRestoresTheModeAfter) {
  const unsigned before = _mm_getcsr();
  // volatile keeps the multiply at run time under the current mode. 1e-310 is subnormal, and so is
  // half of it.
  volatile double tiny = 1e-310;
  {
    iplug::DenormalGuard guard;
    // 0x8040 covers the flush-to-zero and denormals-are-zero bits of MXCSR.
    EXPECT_EQ(_mm_getcsr() & 0x8040u, 0x8040u);
    volatile double product = tiny * 0.5;
    EXPECT_EQ(product, 0.0);
  }
  EXPECT_EQ(_mm_getcsr(), before);
  volatile double product = tiny * 0.5;
  EXPECT_NE(product, 0.0);
}

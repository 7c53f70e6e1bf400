/*
 * Steps a per-thread linear congruential state, starting at 1, on each rand() call.
 */
#include "platform/runtime/Random.h"

namespace runtime {
namespace {
thread_local uint32_t gState = 1;
}

void srand(uint32_t seed) { gState = seed; }

uint32_t RandState() { return gState; }

int rand() {
  gState = gState * 214013u + 2531011u;
  return static_cast<int>((gState >> 16) & 0x7FFFu);
}

}  // namespace runtime

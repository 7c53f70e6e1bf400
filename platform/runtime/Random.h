#pragma once

#include <cstdint>

// The runtime library's pseudo-random generator with its exact sequence:
// state = state * 214013 + 2531011 (mod 2^32), rand() = (state >> 16) & 0x7FFF, initial state 1.
// The state is kept per thread so that one instance's audio thread drawing noise can never land
// between another constructor's seed and its table draws; the C library's own rand() is never used.
namespace runtime {

inline constexpr int kRandMax = 0x7FFF;

void srand(uint32_t seed);
int rand();
// The thread's state: srand(state) later continues the sequence exactly where it was read, so a
// table made once per process can leave the generator as making it again would.
uint32_t RandState();

}  // namespace runtime

#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/SampleBuffers.h"

namespace unit_bench {

constexpr int kBlock = 512;

inline void FillNoise(Quillfen::StereoBuffer& b) {
  uint32_t seed = 1;
  for (int i = 0; i < b.size; ++i) {
    seed = seed * 1664525u + 1013904223u;
    b.left[i] = b.right[i] = static_cast<double>(seed >> 8) / (1 << 23) - 1.0;
  }
}

// A unit's Process on a 512-sample block of fresh noise each time (the copy, a small part of the
// time, is counted), so curves and filters see a real signal rather than their own output; with
// `glide`, `change(up)` starts a new glide every block.
template <class Unit, class Change>
void RunUnit(benchmark::State& state, Unit& unit, Change change) {
  Quillfen::StereoBuffer noise(kBlock), b(kBlock);
  FillNoise(noise);
  bool up = false;
  for (auto _ : state) {
    std::copy_n(noise.left, kBlock, b.left);
    std::copy_n(noise.right, kBlock, b.right);
    if (state.range(0)) {
      change(up);
      up = !up;
    }
    unit.Process(b, kBlock);
    benchmark::DoNotOptimize(b.left[0]);
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}

}  // namespace unit_bench

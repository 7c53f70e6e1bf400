#pragma once

// The benchmarks' block loop: a unit's Process timed on a fresh copy of one source block each time,
// so curves and filters see a real signal rather than their own output (the copy, a small part of
// the time, is counted).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/SampleBuffers.h"

namespace bench_loop {

constexpr int kBlock = 512;

// Noise in -1..1 from a fixed linear congruential sequence, the same on both sides.
inline void FillNoise(Quillfen::StereoBuffer& b) {
  uint32_t seed = 1;
  for (int i = 0; i < b.size; ++i) {
    seed = seed * 1664525u + 1013904223u;
    b.left[i] = b.right[i] = static_cast<double>(seed >> 8) / (1 << 23) - 1.0;
  }
}

// Two tones on each side, other ones left and right.
inline void FillTwoTones(Quillfen::StereoBuffer& b) {
  for (int i = 0; i < b.size; ++i) {
    b.left[i] = 0.6 * std::sin(0.031 * i) + 0.2 * std::sin(0.47 * i);
    b.right[i] = 0.5 * std::sin(0.029 * i) - 0.3 * std::sin(0.53 * i);
  }
}

// A source block and the copy a unit processes in place.
struct FreshBlock {
  explicit FreshBlock(void (*fill)(Quillfen::StereoBuffer&)) { fill(source); }
  Quillfen::StereoBuffer& Fresh() {
    std::copy_n(source.left, kBlock, io.left);
    std::copy_n(source.right, kBlock, io.right);
    return io;
  }

  Quillfen::StereoBuffer source{kBlock};
  Quillfen::StereoBuffer io{kBlock};
};

// Times unit.Process on a fresh block, after `beforeBlock` has set up that block's change.
template <class Unit, class BeforeBlock>
void RunBlocks(benchmark::State& state, Unit& unit, void (*fill)(Quillfen::StereoBuffer&),
               BeforeBlock beforeBlock) {
  FreshBlock block(fill);
  for (auto _ : state) {
    beforeBlock();
    unit.Process(block.Fresh(), kBlock);
    benchmark::DoNotOptimize(block.io.left[kBlock - 1]);
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}

// RunBlocks on noise; with a first argument other than 0, `change(up)` starts a new glide every
// block, up and down in turn.
template <class Unit, class Change>
void RunGlides(benchmark::State& state, Unit& unit, Change change) {
  const bool glide = state.range(0) != 0;
  bool up = false;
  RunBlocks(state, unit, FillNoise, [&] {
    if (!glide) return;
    change(up);
    up = !up;
  });
}

}  // namespace bench_loop

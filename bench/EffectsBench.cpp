#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SampleBuffers.h"
#include "engine/effects/EnvFollower.h"
#include "engine/effects/OutputLimiter.h"
#include "engine/effects/Phaser.h"
#include "engine/effects/RingModulator.h"
#include "engine/effects/TempoDelay.h"
#include "tests/support/BenchLoop.h"

namespace {

using bench_loop::FillTwoTones;
using bench_loop::kBlock;

// Times unit.Process on a fresh two-tone block, after `beforeBlock` has set up that block's change.
template <class Unit, class BeforeBlock>
void RunBlocks(benchmark::State& state, Unit& unit, BeforeBlock beforeBlock) {
  bench_loop::RunBlocks(state, unit, FillTwoTones, beforeBlock);
}

// Ring modulator per waveform (0 one sine carrier, 4 three carriers), settled or with the amount
// gliding in from 0 on every block.
void BM_RingModulator(benchmark::State& state) {
  const bool glide = state.range(1) != 0;
  Quillfen::RingModulator ring;
  ring.SetFrequency(0.1);
  ring.SetWaveform(static_cast<double>(state.range(0)) / 4.0);
  ring.SetAmount(0.8);
  ring.amountSmoother.state = 0.8;
  RunBlocks(state, ring, [&] {
    if (glide) ring.amountSmoother.state = 0.0;
  });
}
BENCHMARK(BM_RingModulator)->Args({0, 0})->Args({0, 1})->Args({4, 0})->Args({4, 1});

// Phaser at full feedback, settled or with the depth gliding in from 0 on every block.
void BM_Phaser(benchmark::State& state) {
  const bool glide = state.range(0) != 0;
  Quillfen::Phaser phaser;
  phaser.SetRate(0.2);
  phaser.SetFeedback(1.0);
  phaser.SetDepth(0.9);
  phaser.depthSmoother.state = 0.9;
  RunBlocks(state, phaser, [&] {
    if (glide) phaser.depthSmoother.state = 0.0;
  });
}
BENCHMARK(BM_Phaser)->Arg(0)->Arg(1);

// Tempo delay with feedback; it has no glide of its own, so the second run changes the spread and
// with it the delay lengths on every block.
void BM_TempoDelay(benchmark::State& state) {
  const bool glide = state.range(0) != 0;
  Quillfen::TempoDelay delay;
  delay.SetSampleRate(44100.0);
  delay.SetAmount(0.5);
  delay.SetFeedback(0.6);
  delay.SetDump(0.4);
  double spread = 0.5;
  RunBlocks(state, delay, [&] {
    if (!glide) return;
    spread = spread >= 1.0 ? 0.0 : spread + 0.001;
    delay.SetSpread(spread);
  });
}
BENCHMARK(BM_TempoDelay)->Arg(0)->Arg(1);

// The output stage's limiter over one block, settled or with the level jumping on every block.
void BM_OutputLimiter(benchmark::State& state) {
  const bool glide = state.range(0) != 0;
  Quillfen::OutputLimiter limiter;
  limiter.SetThreshold(0.5);
  for (int i = 0; i < 10000; ++i) limiter.Advance();
  bench_loop::FreshBlock block(FillTwoTones);
  bool high = false;
  for (auto _ : state) {
    if (glide) {
      high = !high;
      limiter.SetThreshold(high ? 0.9 : 0.2);
    }
    Quillfen::StereoBuffer& io = block.Fresh();
    for (int i = 0; i < kBlock; ++i) {
      limiter.Advance();
      io.left[i] = limiter.Transfer(io.left[i]);
      io.right[i] = limiter.Transfer(io.right[i]);
    }
    benchmark::DoNotOptimize(io.left[kBlock - 1]);
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_OutputLimiter)->Arg(0)->Arg(1);

// The meter follower over one block of output.
void BM_EnvFollower(benchmark::State& state) {
  Quillfen::EnvFollower follower;
  bench_loop::FreshBlock block(FillTwoTones);
  for (auto _ : state) {
    for (int i = 0; i < kBlock; ++i) follower.Follow(block.source.left[i], block.source.right[i]);
    benchmark::DoNotOptimize(follower.levelLeft);
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_EnvFollower);

// The same block followed as the audio block follows it, with the levels published once.
void BM_EnvFollowerBlock(benchmark::State& state) {
  Quillfen::EnvFollower follower;
  bench_loop::FreshBlock block(FillTwoTones);
  for (auto _ : state) {
    follower.FollowBlock(block.source.left, block.source.right, kBlock);
    benchmark::DoNotOptimize(follower.levelLeft);
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_EnvFollowerBlock);

}  // namespace

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/chain/EffectChain.h"
#include "engine/core/SampleBuffers.h"
#include "engine/record/ProgramKeys.h"
#include "engine/record/SynthParameters.h"
#include "tests/support/BenchLoop.h"

namespace {

using bench_loop::kBlock;

// The chain as the plug-in drives it for one block of a two-tone voice mix: the sub path, the units
// and the dry/wet mix, then the output stage into the host's buffers. Arg 0: the default program's
// chain; 1: every unit on, half wet, the limiter pressing.
void BM_EffectChainBlock(benchmark::State& state) {
  Quillfen::SynthParameters record;
  if (state.range(0) != 0) {
    record.FilterOnOff = 1.0;
    record.ModulationOnOff = 1.0;
    record.RingModulationAmount = 0.4;
    record.PhaserDepth = 0.6;
    record.DistortionOnOff = 1.0;
    record.Distortion = 0.7;
    record.TempoDelayAmount = 0.4;
    record.Saturation = 0.5;
    record.DryWet = 0.5;
    record.LimiterMode = 1.0;
    record.LimiterLevel = 0.3;
    record.BassLayerToFilter = 1.0;
  }
  Quillfen::EffectChain chain(&record);
  chain.Prepare(44100.0, kBlock, 120.0);
  for (int key = kParamBassAmount; key <= kParamPhaserTempoSync; ++key)
    chain.ApplyKey(key, *Quillfen::KeyFieldOf(record, key), 120.0);
  Quillfen::StereoBuffer voiceMix(kBlock);
  bench_loop::FillTwoTones(voiceMix);
  // The sub path works in place: a fresh copy each block.
  bench_loop::FreshBlock sub(bench_loop::FillNoise);
  const std::vector<double> envelope(kBlock, 0.5);
  std::vector<double> left(kBlock);
  std::vector<double> right(kBlock);
  double* outputs[2] = {left.data(), right.data()};
  double peakLeft = 0.0;
  double peakRight = 0.0;
  for (auto _ : state) {
    chain.ProcessSub(sub.Fresh(), kBlock);
    chain.Process(voiceMix, envelope.data(), envelope.data(), kBlock);
    chain.RunOutputStage(outputs, voiceMix, sub.io.left, kBlock, peakLeft, peakRight);
    benchmark::DoNotOptimize(left[kBlock - 1]);
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_EffectChainBlock)->ArgName("allUnits")->Arg(0)->Arg(1);

}  // namespace

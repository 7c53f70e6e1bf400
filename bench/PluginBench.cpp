#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "plugin/ThwonkVorrim.h"

namespace {

constexpr int kBlock = 512;
constexpr double kRate = 44100.0;

// What a host pays to create an instance (constructor and the framework's first application of every
// parameter) and to release it.
void BM_PluginInstanceLifetime(benchmark::State& state) {
  for (auto _ : state) {
    auto plug = std::make_unique<ThwonkVorrim>();
    plug->ApplyAllParameters();
    benchmark::DoNotOptimize(plug.get());
    plug.reset();
  }
}
BENCHMARK(BM_PluginInstanceLifetime)->Unit(benchmark::kMillisecond);

// The same while a first instance lives, as a host adds a track: what that one made for the whole
// process is there already.
void BM_PluginSecondInstance(benchmark::State& state) {
  ThwonkVorrim first;
  first.ApplyAllParameters();
  BM_PluginInstanceLifetime(state);
}
BENCHMARK(BM_PluginSecondInstance)->Unit(benchmark::kMillisecond);

// A prepared, active instance and its output block.
struct ActiveInstance {
  ActiveInstance() : plug(std::make_unique<ThwonkVorrim>()), left(kBlock), right(kBlock) {
    plug->SetHostTempo(120.0);
    plug->SetStreamFormat(kRate, kBlock);
    plug->SetActive(true);
  }
  void Block() {
    double* outputs[2] = {left.data(), right.data()};
    plug->ProcessBlock(outputs, 2, kBlock);
    benchmark::DoNotOptimize(left.data());
  }

  std::unique_ptr<ThwonkVorrim> plug;
  std::vector<double> left;
  std::vector<double> right;
};

// One block of the whole instance with N voices of the super-saw program held (0: program loaded,
// nothing played yet).
void BM_PluginBlock(benchmark::State& state) {
  ActiveInstance rig;
  rig.plug->SwitchToPreset(103);
  const int voices = static_cast<int>(state.range(0));
  for (int v = 0; v < voices; ++v) rig.plug->QueueHostMidi(0, 0x90, 36 + v % 64, 100);
  rig.Block();
  for (auto _ : state) rig.Block();
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_PluginBlock)->ArgName("voices")->Arg(0)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

// One block of an instance whose last note (a kick of the default program, with its effect chain)
// ended long ago: nothing sounds and every tail has rung out.
void BM_PluginIdleBlock(benchmark::State& state) {
  ActiveInstance rig;
  rig.plug->SwitchToPreset(0);
  rig.plug->QueueHostMidi(0, 0x90, 36, 127);
  rig.Block();
  rig.plug->QueueHostMidi(0, 0x80, 36, 0);
  for (int i = 0; i < static_cast<int>(60.0 * kRate / kBlock); ++i) rig.Block();
  for (auto _ : state) rig.Block();
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_PluginIdleBlock);

}  // namespace

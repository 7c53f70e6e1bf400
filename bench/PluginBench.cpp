#include <benchmark/benchmark.h>

#include <memory>

#include "plugin/ThwonkVorrim.h"

namespace {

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

}  // namespace

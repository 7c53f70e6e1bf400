// What a host pays to bring up the plug-in: the first instance in a process (the module loaded,
// its entry called, one instance made, all released and unloaded again), and a further instance
// while another lives.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <memory>
#include <string>

#include "harness/PluginBundle.h"
#include "plugin/ThwonkVorrim.h"

namespace {

void BM_DeliverableFirstInstance(benchmark::State& state) {
  const std::string module = harness::PluginBundle::ResolveModulePath(THWONK_BUNDLE_PATH);
  for (auto _ : state) {
    std::string error;
    std::unique_ptr<harness::PluginBundle> bundle = harness::PluginBundle::Open(THWONK_BUNDLE_PATH, &error);
    if (!bundle) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(&bundle->Instance());
    bundle.reset();
    // Each round must start from a module that is not loaded, or it measures a later instance.
    if (void* still = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
      dlclose(still);
      state.SkipWithError("the module stays loaded after it is released");
      return;
    }
  }
}
BENCHMARK(BM_DeliverableFirstInstance)->Unit(benchmark::kMillisecond);

// A second instance made and released while a first one lives, as a host adds a track.
void BM_PluginSecondInstance(benchmark::State& state) {
  ThwonkVorrim first;
  first.ApplyAllParameters();
  for (auto _ : state) {
    auto plug = std::make_unique<ThwonkVorrim>();
    plug->ApplyAllParameters();
    benchmark::DoNotOptimize(plug.get());
    plug.reset();
  }
}
BENCHMARK(BM_PluginSecondInstance)->Unit(benchmark::kMillisecond);

}  // namespace

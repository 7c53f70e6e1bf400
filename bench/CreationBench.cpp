// What a host pays for the first instance in a process: the module loaded, its entry called, one
// instance made, all released and unloaded again.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <memory>
#include <string>

#include "harness/PluginBundle.h"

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

}  // namespace

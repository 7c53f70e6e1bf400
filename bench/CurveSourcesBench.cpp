#include <benchmark/benchmark.h>

#include "engine/curves/DistortionDataProvider.h"

namespace {

// Building all 82 source curves, as every plug-in instance does once when it is constructed.
void BM_DistortionDataProviderConstruction(benchmark::State& state) {
  for (auto _ : state) {
    Quillfen::DistortionDataProvider provider;
    benchmark::DoNotOptimize(provider.curves[81].data[511]);
  }
}
BENCHMARK(BM_DistortionDataProviderConstruction)->Unit(benchmark::kMicrosecond);

}  // namespace

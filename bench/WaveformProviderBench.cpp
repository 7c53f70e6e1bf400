#include <benchmark/benchmark.h>

#include "engine/waveforms/WaveformProvider.h"

namespace {

// The provider's whole set-up as every plug-in instance does it once: generated cycles, user waves
// from the data folder, then the band-limited tables (33 tables of up to 11 levels).
void BM_WaveformProviderSetUp(benchmark::State& state) {
  for (auto _ : state) {
    Quillfen::WaveformProvider provider;
    provider.GenerateTables();
    provider.BuildWaveTables();
    benchmark::DoNotOptimize(provider.waveTables[40].levelCount);
  }
}
BENCHMARK(BM_WaveformProviderSetUp)->Unit(benchmark::kMillisecond);

// The generated cycles and user waves alone, without the tables.
void BM_WaveformProviderGenerateTables(benchmark::State& state) {
  Quillfen::WaveformProvider provider;
  for (auto _ : state) {
    provider.GenerateTables();
    benchmark::DoNotOptimize(provider.generated->e17[4095]);
  }
}
BENCHMARK(BM_WaveformProviderGenerateTables)->Unit(benchmark::kMicrosecond);

}  // namespace

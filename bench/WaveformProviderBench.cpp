#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/WideKernels.h"
#include "engine/waveforms/FftInPlace.h"
#include "engine/waveforms/WaveTable.h"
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

// One table built from scratch, as the first instance in a process builds each of its 33: a
// sawtooth's cycle (every harmonic, so one transform and eleven levels of twelve). The argument
// chooses the butterflies four wide (1, where the CPU has AVX2) or two wide (0).
void BM_WaveTableBuild(benchmark::State& state) {
  const bool wide = Quillfen::UseWideKernels(state.range(0) != 0);
  if (wide != (state.range(0) != 0)) {
    state.SkipWithError("no AVX2 on this machine");
    return;
  }
  std::vector<double> cycle(Quillfen::kFftSize);
  for (int n = 0; n < Quillfen::kFftSize; ++n) cycle[n] = 2.0 * n / Quillfen::kFftSize - 1.0;
  for (auto _ : state) {
    Quillfen::WaveTable table;
    table.Build(cycle.data());
    benchmark::DoNotOptimize(table.levels[0].samples.data());
  }
  Quillfen::UseWideKernels(true);
}
BENCHMARK(BM_WaveTableBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/blocks/PolyBLEP.h"
#include "engine/voice/OscFilterUnit.h"
#include "engine/waveforms/WaveTable.h"
#include "engine/waveforms/WaveTableOscillator.h"

namespace {

constexpr int kBlock = 512;

// One oscillator's filter unit per sample, left Kellett low-pass and right Butterworth low-pass, with
// the cutoff either held or swept every sample (the sweep pays for the Butterworth design each time).
void BM_OscFilterUnit(benchmark::State& state) {
  const bool sweep = state.range(0) != 0;
  Quillfen::OscFilterUnit unit;
  unit.SetLeftType(0.0);
  unit.SetRightType(1.0);
  unit.balanceTarget = 0.5;
  double x = 0.1;
  for (auto _ : state) {
    for (int i = 0; i < kBlock; ++i) {
      x = -x;
      const double cutoff = sweep ? 0.3 + 0.0001 * i : 0.3;
      benchmark::DoNotOptimize(unit.Process(x, cutoff, 0.4));
    }
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_OscFilterUnit)->Arg(0)->Arg(1);

// One PolyBLEP sample with the caller's phase advance, per shape.
void BM_PolyBLEP(benchmark::State& state) {
  Quillfen::PolyBLEP osc;
  osc.waveform = static_cast<int32_t>(state.range(0));
  osc.increment = 110.0 / 44100.0;
  for (auto _ : state) {
    for (int i = 0; i < kBlock; ++i) {
      benchmark::DoNotOptimize(osc.GetSample() + osc.levelOffset);
      const double p = osc.phase + osc.increment;
      osc.phase = p - std::trunc(p);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_PolyBLEP)->Arg(0)->Arg(2)->Arg(3)->Arg(4)->Arg(5);

// One wave-table sample from a full-bandwidth table at 110 Hz, where the level scan runs furthest.
void BM_WaveTableOscillator(benchmark::State& state) {
  std::vector<double> cycle(Quillfen::kFftSize);
  for (int n = 0; n < Quillfen::kFftSize; ++n) cycle[n] = 2.0 * n / Quillfen::kFftSize - 1.0;
  Quillfen::WaveTable table;
  table.Build(cycle.data());
  Quillfen::WaveTableOscillator osc;
  osc.table = &table;
  osc.increment = static_cast<double>(state.range(0)) / 44100.0;
  for (auto _ : state) {
    for (int i = 0; i < kBlock; ++i) benchmark::DoNotOptimize(osc.Next());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
  table.Clear();
}
BENCHMARK(BM_WaveTableOscillator)->Arg(55)->Arg(880)->Arg(7040);

}  // namespace

#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/DistortionDataProvider.h"
#include "engine/FilterUnit.h"
#include "engine/Saturator.h"

namespace {

constexpr int kBlock = 512;

const Quillfen::DistortionDataProvider& Provider() {
  static const Quillfen::DistortionDataProvider provider;
  return provider;
}

void FillNoise(Quillfen::StereoBuffer& b) {
  uint32_t seed = 1;
  for (int i = 0; i < b.size; ++i) {
    seed = seed * 1664525u + 1013904223u;
    b.left[i] = b.right[i] = static_cast<double>(seed >> 8) / (1 << 23) - 1.0;
  }
}

// Process on a 512-sample block of fresh noise each time (the copy, a small part of the time, is
// counted), so the curve and the filters see a real signal; with `glide`, `change(up)` starts a new
// glide every block.
template <class Unit, class Change>
void RunUnit(benchmark::State& state, Unit& unit, Change change) {
  Quillfen::StereoBuffer noise(kBlock), b(kBlock);
  FillNoise(noise);
  bool up = false;
  for (auto _ : state) {
    std::copy_n(noise.left, kBlock, b.left);
    std::copy_n(noise.right, kBlock, b.right);
    if (state.range(0)) {
      change(up);
      up = !up;
    }
    unit.Process(b, kBlock);
    benchmark::DoNotOptimize(b.left[0]);
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}

// Filter 1 an RBJ low-pass, filter 2 a 24 dB Chebyshev low-pass, both audible (balance 0.5), input
// drive on; the glide moves cutoff and resonance together.
void BM_FilterUnitProcess(benchmark::State& state) {
  Quillfen::FilterUnit unit;
  unit.Init(Provider());
  unit.SetBlockSize(kBlock);
  unit.SetFilter2Type(0.6);
  unit.SetTransitionSpeed(1.0);
  unit.SetBalance(0.5);
  unit.SetInputDrive(0.4);
  unit.SetCutoff(0.6);
  unit.SetResonance(0.5);
  Quillfen::StereoBuffer settle(kBlock);
  for (int i = 0; i < 8; ++i) unit.Process(settle, kBlock);
  RunUnit(state, unit, [&unit](bool up) {
    unit.SetCutoff(up ? 0.8 : 0.4);
    unit.SetResonance(up ? 0.7 : 0.3);
  });
}
BENCHMARK(BM_FilterUnitProcess)->ArgName("glide")->Arg(0)->Arg(1);

// With `glide` the amount moves every block; settled it stays put.
void BM_SaturatorProcess(benchmark::State& state) {
  Quillfen::Saturator sat(Quillfen::Saturator::kCurveSourceOutput);
  sat.LoadCurve(Provider());
  sat.SetBlockSize(kBlock);
  sat.SetAmount(0.3);
  RunUnit(state, sat, [&sat](bool up) { sat.SetAmount(up ? 0.6 : 0.2); });
}
BENCHMARK(BM_SaturatorProcess)->ArgName("glide")->Arg(0)->Arg(1);

}  // namespace

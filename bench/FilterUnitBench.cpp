#include <benchmark/benchmark.h>

#include "engine/curves/DistortionDataProvider.h"
#include "engine/effects/FilterUnit.h"
#include "engine/effects/Saturator.h"
#include "tests/support/BenchLoop.h"

namespace {

using bench_loop::kBlock;
using bench_loop::RunGlides;

const Quillfen::DistortionDataProvider& Provider() {
  static const Quillfen::DistortionDataProvider provider;
  return provider;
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
  RunGlides(state, unit, [&unit](bool up) {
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
  RunGlides(state, sat, [&sat](bool up) { sat.SetAmount(up ? 0.6 : 0.2); });
}
BENCHMARK(BM_SaturatorProcess)->ArgName("glide")->Arg(0)->Arg(1);

}  // namespace

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/effects/DistortionSection.h"

namespace {

constexpr int kBlock = 512;

const Quillfen::DistortionDataProvider& Provider() {
  static const Quillfen::DistortionDataProvider provider;
  return provider;
}

// One 512-sample block through the audio section. Arg 0: distortion only; 1: every stage with both
// envelopes; 2: switched off with the shaper faded out.
void BM_DistortionSectionProcess(benchmark::State& state) {
  auto section = std::make_unique<Quillfen::DistortionSection>(&Provider());
  section->distortion.BuildTypeMap();
  section->SetBlockSize(kBlock);
  section->distortion.SetType(20 / 41.0);
  section->distortion.SetMode(1.0);
  section->distortion.SetAmount(0.8);
  const int config = static_cast<int>(state.range(0));
  if (config >= 1) {
    section->converter.SetReduction(0.6);
    section->SetQuantization(0.4);
    section->SetGate(0.3);
    section->shaper.SetAmount(0.7);
    section->shaper.SetMode(1.0);
  }
  if (config == 2) {
    section->SetBypass(true);
    Quillfen::StereoBuffer fade(kBlock);
    section->Process(fade, nullptr, nullptr, kBlock);
  }
  std::vector<double> envelope(kBlock, 0.75);
  const double* env = config == 1 ? envelope.data() : nullptr;
  std::vector<double> input(kBlock);
  for (int i = 0; i < kBlock; ++i) input[i] = 0.8 * std::sin(i * 0.05);
  Quillfen::StereoBuffer io(kBlock);
  for (auto _ : state) {
    // A fresh block each time (the copy is part of the figure, and small beside the stages).
    std::copy(input.begin(), input.end(), io.left);
    std::copy(input.begin(), input.end(), io.right);
    section->Process(io, env, env, kBlock);
    benchmark::DoNotOptimize(io.left[kBlock - 1]);
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_DistortionSectionProcess)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

// The three workloads played through the deliverable as a host plays it. Reports the realtime
// factor: seconds of audio per CPU second of the render loop, on one thread.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "harness/OfflineRenderer.h"
#include "harness/PluginBundle.h"
#include "harness/Workloads.h"

namespace {

void BM_Workload(benchmark::State& state, const std::string& name) {
  const std::optional<harness::Workload> workload = harness::MakeWorkload(name);
  if (!workload) {
    state.SkipWithError("unknown workload");
    return;
  }
  double audioSeconds = 0.0;
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    // A fresh instance each time, so that no tail of the previous render is left playing.
    std::string error;
    std::unique_ptr<harness::PluginBundle> bundle = harness::PluginBundle::Open(THWONK_BUNDLE_PATH, &error);
    if (!bundle) {
      state.SkipWithError(error.c_str());
      return;
    }
    harness::OfflineRenderer renderer(bundle->Instance());
    if (!renderer.Prepare(workload->sampleRate, workload->blockSize)) {
      state.SkipWithError("the plug-in refused the stream format");
      return;
    }
    bundle->Instance().SelectProgram(workload->program);
    renderer.Render(workload->score, workload->frames, workload->tempo,
                    [](const double* left, const double*, int) {
                      benchmark::DoNotOptimize(left);
                      return true;
                    });
    state.SetIterationTime(renderer.CpuSeconds());
    audioSeconds += static_cast<double>(workload->frames) / workload->sampleRate;
    cpuSeconds += renderer.CpuSeconds();
  }
  state.counters["realtime_factor"] = cpuSeconds > 0.0 ? audioSeconds / cpuSeconds : 0.0;
}

BENCHMARK_CAPTURE(BM_Workload, kick, std::string("kick"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Workload, chords, std::string("chords"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Workload, dense, std::string("dense"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

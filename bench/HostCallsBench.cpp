// What careless or hostile host calls cost the deliverable, loaded as a host loads it: preparing for
// a very long maximum block (time, and the memory the process holds afterwards, as the counter
// "MB"), a block whose event list claims 2^30 events, and a block whose every parameter queue claims
// 100,000 points.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/PluginBundle.h"
#include "harness/ProcessData.h"
#include "platform/vst3/HostObjects.h"

namespace {

constexpr double kRate = 44100.0;
constexpr int32_t kBlock = 512;

// Bytes the heap holds, in MiB: glibc's in-use bytes in its arenas plus the bytes in blocks it
// mapped separately.
double HeldMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// On failure the benchmark is marked skipped with the loader's message and null is returned, so
// the caller must return at once.
std::unique_ptr<harness::PluginBundle> OpenBundle(benchmark::State& state) {
  std::string error;
  auto bundle = harness::PluginBundle::Open(THWONK_BUNDLE_PATH, &error);
  if (bundle == nullptr) state.SkipWithError(error.c_str());
  return bundle;
}

void BM_Vst3SetupProcessing(benchmark::State& state) {
  const auto maxBlock = static_cast<int32_t>(state.range(0));
  double grown = 0.0;
  for (auto _ : state) {
    // Opening the module and taking the baseline are untimed. Only SetupProcessing falls inside
    // the measured span.
    state.PauseTiming();
    auto bundle = OpenBundle(state);
    if (bundle == nullptr) return;
    const double before = HeldMegabytes();
    state.ResumeTiming();
    const bool prepared = bundle->Instance().SetupProcessing(kRate, maxBlock);
    state.PauseTiming();
    // Taken before the instance is released, so it counts what the prepared instance holds. Each
    // iteration overwrites it, so the counter reports the last one.
    grown = HeldMegabytes() - before;
    if (!prepared) state.SkipWithError("set-up refused");
    bundle.reset();
    state.ResumeTiming();
  }
  state.counters["MB"] = grown;
}
// Three fixed iterations, each loading the module afresh, for block sizes from 512 to 65536
// frames.
BENCHMARK(BM_Vst3SetupProcessing)
    ->Arg(512)
    ->Arg(8192)
    ->Arg(65536)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// One block of 512 frames with the host objects given; the instance is prepared and active.
template <class Prepare>
void ClaimingBlock(benchmark::State& state, Prepare prepare) {
  auto bundle = OpenBundle(state);
  if (bundle == nullptr) return;
  harness::HostedInstance& instance = bundle->Instance();
  // The result of the set-up is not checked here.
  instance.SetupProcessing(kRate, kBlock);
  instance.SetActive(true);
  vst3::EventList events;
  vst3::ParameterChanges changes(instance.PluginParameterCount() + 2, 2);
  vst3::ParameterChanges outputChanges(512, 4);
  prepare(instance, events, changes);
  std::vector<double> left(kBlock), right(kBlock);
  double* channels[2] = {left.data(), right.data()};
  for (auto _ : state) {
    v3_audio_bus_buffers bus;
    // The process data is rebuilt on every block, and the output changes are cleared first so the
    // previous block's entries do not pile up.
    v3_process_data data = harness::OutputBlock(bus, kBlock, 2, V3_SAMPLE_64, channels, nullptr);
    data.input_events = events.Interface();
    data.input_params = changes.Interface();
    data.output_params = outputChanges.Interface();
    outputChanges.Clear();
    instance.Process(data);
    benchmark::DoNotOptimize(left.data());
  }
  // Deactivated before the bundle is released at the end of the scope.
  instance.SetActive(false);
}

void BM_Vst3BlockWithEventListClaiming2e30(benchmark::State& state) {
  ClaimingBlock(state, [](harness::HostedInstance&, vst3::EventList& events, vst3::ParameterChanges&) {
    events.Add(vst3::EventList::NoteOn(0, 0, 36, 0.8f));
    events.Add(vst3::EventList::NoteOff(1, 0, 36));
    // The list holds two real events but reports 2^30, that is 1,073,741,824, as its count.
    events.Claim(1u << 30);
  });
}
BENCHMARK(BM_Vst3BlockWithEventListClaiming2e30)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Vst3BlockWithQueuesClaiming1e5Points(benchmark::State& state) {
  ClaimingBlock(
      state, [](harness::HostedInstance& instance, vst3::EventList&, vst3::ParameterChanges& changes) {
        v3_param_id id = 0;
        // Every parameter whose info can be read and that is not a format parameter gets two
        // points, at offsets 0 and 300, both inside the 512-frame block.
        for (int32_t i = 0; i < instance.GetParameterCount(); ++i) {
          harness::ParameterInfo info;
          if (!instance.GetParameterInfo(i, &info) || harness::HostedInstance::IsFormatParameter(info))
            continue;
          id = info.id;
          changes.Add(id, 0, 0.25);
          changes.Add(id, 300, 0.75);
        }
        // Each queue then claims 100,000 points while holding two.
        changes.ClaimPoints(100000);
      });
}
BENCHMARK(BM_Vst3BlockWithQueuesClaiming1e5Points)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

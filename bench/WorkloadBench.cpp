// The three workloads played through the deliverable as a host plays it. Reports the realtime
// factor: seconds of audio per CPU second of the render loop, on one thread. The editor variants
// open the editor on a page and tick it 25 times a second of wall time on a second thread while
// the workload plays, as a host's UI thread does: their factors should match the closed editor's.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "harness/OfflineRenderer.h"
#include "harness/PluginBundle.h"
#include "harness/Workloads.h"

namespace {

constexpr auto kTickPeriod = std::chrono::milliseconds(40);

// Opens the editor on a page and ticks it on a thread of its own until destroyed.
class TickingEditor {
 public:
  TickingEditor(iplug::IEditorView& view, const std::string& page) : view_(view) {
    view_.Open();
    const int32_t tab = view_.GetPageTab(page.c_str());
    iplug::EditorControlInfo c;
    if (tab >= 0 && view_.GetControlInfo(tab, &c)) {
      view_.MouseDown((c.left + c.right) / 2, (c.top + c.bottom) / 2, iplug::kEditorMouseLeft);
      view_.MouseUp((c.left + c.right) / 2, (c.top + c.bottom) / 2, iplug::kEditorMouseLeft);
    }
    thread_ = std::thread([this] {
      auto next = std::chrono::steady_clock::now();
      while (!done_.load(std::memory_order_acquire)) {
        view_.Tick();
        ++ticks_;
        next += kTickPeriod;
        std::this_thread::sleep_until(next);
      }
    });
  }
  ~TickingEditor() {
    done_.store(true, std::memory_order_release);
    thread_.join();
    view_.Close();
  }
  int Ticks() const { return ticks_; }

 private:
  iplug::IEditorView& view_;
  std::atomic<bool> done_{false};
  int ticks_ = 0;
  std::thread thread_;
};

// One render of the workload through a freshly loaded deliverable; with a page, the editor shows it
// and ticks while the workload plays. The render loop's CPU seconds, or a negative value and the
// reason in error.
double RenderOnce(const harness::Workload& workload, const std::string& page, std::string* error) {
  // A fresh instance each time, so that no tail of the previous render is left playing.
  std::unique_ptr<harness::PluginBundle> bundle = harness::PluginBundle::Open(THWONK_BUNDLE_PATH, error);
  if (!bundle) return -1.0;
  harness::OfflineRenderer renderer(bundle->Instance());
  // The same clock reads as the command-line render's figures.
  renderer.TimeInStretches(harness::OfflineRenderer::kSpeedStretchFrames);
  if (!renderer.Prepare(workload.sampleRate, workload.blockSize)) {
    *error = "the plug-in refused the stream format";
    return -1.0;
  }
  bundle->Instance().SelectProgram(workload.program);
  iplug::IEditorView* view = bundle->Instance().EditorView();
  if (!page.empty() && view == nullptr) {
    *error = "the plug-in has no editor";
    return -1.0;
  }
  std::unique_ptr<TickingEditor> editor =
      page.empty() ? nullptr : std::make_unique<TickingEditor>(*view, page);
  renderer.Render(workload.score, workload.frames, workload.tempo,
                  [](const double* left, const double*, int) {
                    benchmark::DoNotOptimize(left);
                    return true;
                  });
  return renderer.CpuSeconds();
}

void BM_Workload(benchmark::State& state, const std::string& name) {
  const std::optional<harness::Workload> workload = harness::MakeWorkload(name);
  if (!workload) {
    state.SkipWithError("unknown workload");
    return;
  }
  double audioSeconds = 0.0;
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    std::string error;
    const double cpu = RenderOnce(*workload, "", &error);
    if (cpu < 0.0) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(cpu);
    audioSeconds += static_cast<double>(workload->frames) / workload->sampleRate;
    cpuSeconds += cpu;
  }
  state.counters["realtime_factor"] = cpuSeconds > 0.0 ? audioSeconds / cpuSeconds : 0.0;
}

// Each iteration renders the workload twice, with the editor closed and with it open on the page
// and ticking, in alternating order, so both factors are taken under the same load of the machine.
void BM_WorkloadEditor(benchmark::State& state, const std::string& name, const std::string& page) {
  const std::optional<harness::Workload> workload = harness::MakeWorkload(name);
  if (!workload) {
    state.SkipWithError("unknown workload");
    return;
  }
  double audioSeconds = 0.0;
  double closedSeconds = 0.0;
  double openSeconds = 0.0;
  bool openFirst = false;
  for (auto _ : state) {
    std::string error;
    double cpu[2] = {0.0, 0.0};  // closed, open
    for (int run = 0; run < 2; ++run) {
      const bool open = (run == 0) == openFirst;
      cpu[open ? 1 : 0] = RenderOnce(*workload, open ? page : "", &error);
      if (cpu[open ? 1 : 0] < 0.0) {
        state.SkipWithError(error.c_str());
        return;
      }
    }
    openFirst = !openFirst;
    state.SetIterationTime(cpu[1]);
    audioSeconds += static_cast<double>(workload->frames) / workload->sampleRate;
    closedSeconds += cpu[0];
    openSeconds += cpu[1];
  }
  if (closedSeconds <= 0.0 || openSeconds <= 0.0) return;
  state.counters["realtime_factor_closed"] = audioSeconds / closedSeconds;
  state.counters["realtime_factor_open"] = audioSeconds / openSeconds;
  // Above 1: the open editor costs the audio thread that much more time.
  state.counters["open_over_closed"] = openSeconds / closedSeconds;
}

// BM_Workload/NAME with the editor closed; BM_WorkloadEditor/NAME/PAGE closed and open side by side.
const bool kRegistered = [] {
  for (const char* name : {"kick", "chords", "dense"}) {
    const int iterations = std::string(name) == "kick" ? 3 : 2;
    benchmark::RegisterBenchmark((std::string("BM_Workload/") + name).c_str(), BM_Workload, std::string(name))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
    for (const char* page : {"synth", "scope", "about"}) {
      benchmark::RegisterBenchmark((std::string("BM_WorkloadEditor/") + name + "/" + page).c_str(),
                                   BM_WorkloadEditor, std::string(name), std::string(page))
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(iterations);
    }
  }
  return true;
}();

}  // namespace

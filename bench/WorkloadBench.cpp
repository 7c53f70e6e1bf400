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
  TickingEditor(vst3::IEditorView& view, const std::string& page) : view_(view) {
    view_.Open();
    const int32_t tab = view_.GetPageTab(page.c_str());
    vst3::EditorControlInfo c;
    if (tab >= 0 && view_.GetControlInfo(tab, &c)) {
      view_.MouseDown((c.left + c.right) / 2, (c.top + c.bottom) / 2, vst3::kEditorMouseLeft);
      view_.MouseUp((c.left + c.right) / 2, (c.top + c.bottom) / 2, vst3::kEditorMouseLeft);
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
  vst3::IEditorView& view_;
  std::atomic<bool> done_{false};
  int ticks_ = 0;
  std::thread thread_;
};

// page: empty for a closed editor, else the page the editor shows while ticking.
void BM_Workload(benchmark::State& state, const std::string& name, const std::string& page) {
  const std::optional<harness::Workload> workload = harness::MakeWorkload(name);
  if (!workload) {
    state.SkipWithError("unknown workload");
    return;
  }
  double audioSeconds = 0.0;
  double cpuSeconds = 0.0;
  int ticks = 0;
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
    vst3::IEditorView* view = bundle->Instance().EditorView();
    if (!page.empty() && view == nullptr) {
      state.SkipWithError("the plug-in has no editor");
      return;
    }
    {
      std::unique_ptr<TickingEditor> editor =
          page.empty() ? nullptr : std::make_unique<TickingEditor>(*view, page);
      renderer.Render(workload->score, workload->frames, workload->tempo,
                      [](const double* left, const double*, int) {
                        benchmark::DoNotOptimize(left);
                        return true;
                      });
      if (editor) ticks += editor->Ticks();
    }
    state.SetIterationTime(renderer.CpuSeconds());
    audioSeconds += static_cast<double>(workload->frames) / workload->sampleRate;
    cpuSeconds += renderer.CpuSeconds();
  }
  state.counters["realtime_factor"] = cpuSeconds > 0.0 ? audioSeconds / cpuSeconds : 0.0;
  if (!page.empty()) state.counters["editor_ticks"] = ticks;
}

// BM_Workload/NAME with the editor closed, BM_Workload/NAME/editor_PAGE with it open and ticking.
const bool kRegistered = [] {
  for (const char* name : {"kick", "chords", "dense"}) {
    for (const char* page : {"", "synth", "scope", "about"}) {
      const std::string label = std::string("BM_Workload/") + name + (*page != '\0' ? "/editor_" : "") + page;
      benchmark::RegisterBenchmark(label.c_str(), BM_Workload, std::string(name), std::string(page))
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(std::string(name) == "kick" ? 3 : 2);
    }
  }
  return true;
}();

}  // namespace

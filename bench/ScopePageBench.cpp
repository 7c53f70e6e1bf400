// The scope page's full repaint with all six traces in the filled mode.
#include <benchmark/benchmark.h>

#include <cmath>

#include "plugin/ThwonkVorrim.h"

namespace {

void BM_ScopePageFullPaint(benchmark::State& state) {
  ThwonkVorrim plug;
  plug.ShowScopePage();
  for (int trace = 1; trace <= IQfWaveDrawer::kTraceCount; ++trace)
    plug.Editor().waveDrawer->SetTraceShown(trace, true);
  plug.Editor().waveDrawer->SetDrawMode(IQfWaveDrawer::kFilled);
  // A full history of moving values, so every column draws lines of some length.
  ScopePoint point;
  for (int i = 0; i < ScopeRing::kCapacity; ++i) {
    const double phase = i * 0.0314;
    point.outLeft = std::sin(phase);
    point.outRight = std::cos(phase);
    point.lfo1 = std::sin(phase * 2.0);
    point.lfo2 = std::sin(phase * 3.0);
    point.lfo3 = std::sin(phase * 5.0);
    point.volumeEnvelope = std::fabs(std::sin(phase * 0.5));
    point.filterEnvelope = -std::fabs(std::cos(phase * 0.5));
    plug.scopeRing.Write(point);
  }
  for (auto _ : state) plug.Editor().graphics->PaintAll();
}
BENCHMARK(BM_ScopePageFullPaint)->Unit(benchmark::kMillisecond);

}  // namespace

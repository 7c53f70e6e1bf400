// The editor's costs: opening it with an instance, and a full repaint of the whole window.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/Images.h"
#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"
#include "resources/ImageResources.h"

namespace {

// The images the VST3 deliverable carries, as its module registers them.
void RegisterImages() {
  for (int id : resources::Vst3ImageIds()) {
    if (const resources::ImageResource* image = resources::FindImage(id))
      igraphics::RegisterImageResource(image->id, image->fileName, image->frames, image->png, image->pngSize);
  }
}

// range(0) 1 opens the editor (a full paint) before the instance goes; compare with 0. Both start
// after one untimed instance whose editor was opened, so that both find the images decoded and the
// allocator in the same state: the surface freed once raises the size up to which the C library
// serves large blocks from its heap instead of fresh pages, which would otherwise make whichever
// variant runs after an opened editor look cheaper.
void BM_PluginInstanceLifetimeEditor(benchmark::State& state) {
  RegisterImages();
  {
    ThwonkVorrim warm;
    warm.ApplyAllParameters();
    warm.Editor().graphics->Open();
  }
  const bool open = state.range(0) != 0;
  for (auto _ : state) {
    auto plug = std::make_unique<ThwonkVorrim>();
    plug->ApplyAllParameters();
    if (open) plug->Editor().graphics->Open();
    benchmark::DoNotOptimize(plug.get());
    plug.reset();
  }
}
BENCHMARK(BM_PluginInstanceLifetimeEditor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A full repaint of 1220 x 835 with every image decoded.
void BM_EditorFullPaint(benchmark::State& state) {
  RegisterImages();
  ThwonkVorrim plug;
  plug.Editor().graphics->PaintAll();
  for (auto _ : state) {
    plug.Editor().graphics->PaintAll();
    benchmark::DoNotOptimize(plug.Editor().graphics->GetPixels());
  }
}
BENCHMARK(BM_EditorFullPaint)->Unit(benchmark::kMillisecond);

// The program menu open over the synth page (128 entries, scrolling): range(0) 0 a full repaint
// with it, 1 the tick after the pointer moved to another entry (only the menu repaints).
void BM_EditorProgramMenu(benchmark::State& state) {
  RegisterImages();
  ThwonkVorrim plug;
  igraphics::IGraphics& editor = *plug.Editor().graphics;
  editor.PaintAll();
  const igraphics::MouseModifiers left(true, false);
  editor.OnMouseDown(700, 563, left);
  editor.OnMouseUp(700, 563, left);
  editor.Tick();
  const igraphics::PixelRect menu = editor.GetLayer(editor.NLayers() - 1)->Area();
  int row = 0;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      editor.PaintAll();
    } else {
      row = 1 - row;
      editor.OnMouseOver(menu.left + 20, menu.top + 40 + row * 18);
      editor.Tick();
    }
    benchmark::DoNotOptimize(editor.GetPixels());
  }
}
BENCHMARK(BM_EditorProgramMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One editor tick on a page (range(0): 0 synth, 1 scope, 2 about) after the blocks of 1/25 s of a
// kick note have marked what they mark, as a host's UI thread ticks the editor while audio runs.
// Reports the area the tick repaints: the union of the marked controls' areas.
void BM_EditorTickWhilePlaying(benchmark::State& state) {
  RegisterImages();
  constexpr int kBlock = 441;  // four blocks a tick
  ThwonkVorrim plug;
  plug.SetHostTempo(120.0);
  if (!plug.SetStreamFormat(44100.0, kBlock)) {
    state.SkipWithError("the stream format was refused");
    return;
  }
  plug.SetActive(true);
  igraphics::IGraphics& editor = *plug.Editor().graphics;
  editor.Open();
  const int page = static_cast<int>(state.range(0));
  if (page == 1) plug.ShowScopePage();
  if (page == 2) plug.ShowAboutPage();
  std::vector<double> left(kBlock), right(kBlock);
  double* outputs[2] = {left.data(), right.data()};
  int64_t frame = 0;
  const auto play = [&] {
    for (int block = 0; block < 4; ++block, frame += kBlock) {
      if (frame % 22050 == 0) plug.QueueHostMidi(0, 0x90, 36, 127);
      plug.ProcessBlock(outputs, 2, kBlock);
    }
  };
  play();
  editor.Tick();
  double pixels = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    play();
    igraphics::PixelRect area;
    for (int index = 0; index < editor.NControls(); ++index) {
      const igraphics::IControl* control = editor.GetControl(index);
      if (control->IsDirty()) area = area.Union(control->DrawArea());
    }
    area = area.Intersect(igraphics::PixelRect(0, 0, editor.Width(), editor.Height()));
    pixels += area.Empty() ? 0.0 : static_cast<double>(area.W()) * area.H();
    state.ResumeTiming();
    editor.Tick();
  }
  state.counters["repainted_pixels"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EditorTickWhilePlaying)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The editor's texts, previews and greying after one change of every program parameter, as a host
// automating them all in one block would cause.
void BM_EditorDisplaySteps(benchmark::State& state) {
  ThwonkVorrim plug;
  plug.ApplyAllParameters();
  for (auto _ : state) {
    for (int index = 0; index < kFirstReservedParameter; ++index) {
      plug.UpdateSynthDisplays(index);
      plug.UpdateEffectDisplays(index);
    }
    benchmark::DoNotOptimize(plug.Editor().distortionSignalPreview.data());
  }
}
BENCHMARK(BM_EditorDisplaySteps)->Unit(benchmark::kMicrosecond);

}  // namespace

// The editor's costs: opening it with an instance, and a full repaint of the whole window.
#include <benchmark/benchmark.h>

#include <memory>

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
    warm.editorGraphics->Open();
  }
  const bool open = state.range(0) != 0;
  for (auto _ : state) {
    auto plug = std::make_unique<ThwonkVorrim>();
    plug->ApplyAllParameters();
    if (open) plug->editorGraphics->Open();
    benchmark::DoNotOptimize(plug.get());
    plug.reset();
  }
}
BENCHMARK(BM_PluginInstanceLifetimeEditor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A full repaint of 1220 x 835 with every image decoded.
void BM_EditorFullPaint(benchmark::State& state) {
  RegisterImages();
  ThwonkVorrim plug;
  plug.editorGraphics->PaintAll();
  for (auto _ : state) {
    plug.editorGraphics->PaintAll();
    benchmark::DoNotOptimize(plug.editorGraphics->GetPixels());
  }
}
BENCHMARK(BM_EditorFullPaint)->Unit(benchmark::kMillisecond);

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
    benchmark::DoNotOptimize(plug.distortionSignalPreview.data());
  }
}
BENCHMARK(BM_EditorDisplaySteps)->Unit(benchmark::kMicrosecond);

}  // namespace

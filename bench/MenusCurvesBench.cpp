// The menus' and curve editors' paints, and a drawing stroke on the curve editor: each must fit well
// inside the editor's 5 ms budget for a full repaint.
#include <benchmark/benchmark.h>

#include "controls/IQfCurve2.h"
#include "controls/IQfDistoPresetMenu.h"
#include "controls/IQfFilterUnitMenu.h"
#include "controls/IQfPresetMenu.h"
#include "plugin/ThwonkVorrim.h"
#include "plugin/editor/TextStyles.h"

namespace {

// An editor with one menu of each kind that reads the plug-in, and the curve editor with its preview.
struct PlacedControls {
  ThwonkVorrim plug;
  IQfCurve2* curve;

  PlacedControls() {
    igraphics::IGraphics& editor = *plug.Editor().graphics;
    const igraphics::ArgbColor none(0, 0, 0, 0);
    editor.AddControl(new IQfPresetMenu(&plug, &plug, {20, 20, 200, 36}, TextStyleOf(StyleRef::kMenu), none));
    editor.AddControl(
        new IQfDistoPresetMenu(&plug, &plug, {20, 40, 200, 56}, TextStyleOf(StyleRef::kMenu), none));
    editor.AddControl(
        new IQfFilterUnitMenu(&plug, &plug, 7, {20, 60, 200, 76}, TextStyleOf(StyleRef::kMenu), none));
    curve = new IQfCurve2(&plug, &plug, {300, 300, 428, 428}, plug.Editor().distortionCurvePreview.data(),
                          plug.Editor().shaperCurvePreview.data(), 128);
    auto* preview =
        new IQfCurve2(&plug, &plug, {300, 440, 420, 476}, plug.Editor().distortionSignalPreview.data(),
                      plug.Editor().shaperSignalPreview.data(), 120);
    editor.AddControl(curve);
    editor.AddControl(preview);
    curve->companion = preview;
    plug.Editor().curveEditor = curve;
    plug.Editor().signalPreview = preview;
    editor.PaintAll();
  }
};

// The three menus' rectangles repainted (fill, text from the live values).
void BM_MenuPaint(benchmark::State& state) {
  PlacedControls placed;
  for (auto _ : state) {
    placed.plug.Editor().graphics->PaintRegion({20, 20, 200, 76});
    benchmark::DoNotOptimize(placed.plug.Editor().graphics->GetPixels());
  }
}
BENCHMARK(BM_MenuPaint)->Unit(benchmark::kMicrosecond);

// The curve editor's two 128-point polylines and the preview's two of 120, over what lies beneath.
void BM_CurveEditorPaint(benchmark::State& state) {
  PlacedControls placed;
  for (auto _ : state) {
    placed.plug.Editor().graphics->PaintRegion({300, 300, 428, 476});
    benchmark::DoNotOptimize(placed.plug.Editor().graphics->GetPixels());
  }
}
BENCHMARK(BM_CurveEditorPaint)->Unit(benchmark::kMicrosecond);

// A stroke across the curve editor, then the tick whose paint turns it into both units' curves.
void BM_CurveEditorStrokeAndApply(benchmark::State& state) {
  PlacedControls placed;
  igraphics::IGraphics& editor = *placed.plug.Editor().graphics;
  const igraphics::MouseModifiers left(true, false);
  for (auto _ : state) {
    editor.OnMouseDown(300, 310, left);
    for (int x = 0; x < 128; x += 4) editor.OnMouseDrag(300 + x, 300 + (x * 5) % 128, left);
    editor.OnMouseUp(427, 400, left);
    editor.Tick();
    benchmark::DoNotOptimize(editor.GetPixels());
  }
}
BENCHMARK(BM_CurveEditorStrokeAndApply)->Unit(benchmark::kMicrosecond);

}  // namespace

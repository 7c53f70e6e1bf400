// The audio block, the editor's paints and its gestures must make no allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "controls/IQfCurve2.h"
#include "controls/IQfDistoPresetMenu.h"
#include "controls/IQfFilterUnitMenu.h"
#include "controls/IQfLfoSignalTypePresetMenu.h"
#include "controls/IQfNoteModePresetMenu.h"
#include "controls/IQfPresetMenu.h"
#include "controls/IQfWaveformPresetMenu.h"
#include "engine/effects/DistortionType.h"
#include "plugin/ParameterTable.h"
#include "plugin/editor/TextStyles.h"
#include "tests/AllocationCounter.h"
#include "tests/support/PluginRig.h"

namespace {

// Renders blocks with the counter armed; every path of the block that can be reached from the host
// or the editor's posted requests is taken at least once.
class Armed {
 public:
  Armed() { armed = true; }
  ~Armed() { armed = false; }
};

}  // namespace

TEST(Allocation, TheAudioBlockNeverAllocates) {
  PluginRig<> rig;
  ThwonkVorrim& plug = *rig.plug;
  PreviewRequest preview;
  IQfCurve2 editor(nullptr, nullptr, igraphics::PixelRect(0, 0, 128, 128), nullptr, nullptr, 0);
  plug.Editor().playButton = &preview;
  plug.Editor().curveEditor = &editor;
  for (int index : {kParamTempoDelayAmount, kParamDistortionOnOff, kParamFilterOnOff, kParamModulationOnOff,
                    kParamPhaserDepth, kParamOsc1LfoTempoSync, kParamBassLayerToFilter}) {
    plug.SetParameterFromHost(index, 1.0);
  }
  rig.Block(512);  // anything a first block may set up lazily
  rig.left.reserve(1 << 15);
  rig.right.reserve(1 << 15);
  allocations = 0;
  {
    Armed counter;
    for (int note = 36; note < 100; ++note) rig.Midi(note % 512, 0x90, note, 100);
    rig.Midi(3, 0xE0, 0, 100);
    rig.Midi(5, 0xB0, 1, 64);
    rig.Blocks(4);
    preview.previewMode = 2;
    preview.previewNote = 48;
    plug.pendingCurveCommand = Quillfen::kCurveCommandAddNoise;
    editor.changed = true;
    plug.peakResetRequest = true;
    plug.Editor().currentPage = 1;
    rig.Blocks(2);
    plug.Editor().currentPage = 2;
    plug.SetHostTempo(97.0);  // a tempo change re-syncs the LFO from inside the block
    rig.Blocks(2);
    for (int note = 36; note < 100; ++note) rig.Midi(0, 0x80, note, 0);
    plug.liveParameters.BypassFX = 1.0;
    rig.Blocks(4);
    rig.Block(1500);  // in pieces
  }
  EXPECT_EQ(allocations.load(), 0);
}

// The framework hands a block up to 4096 events; the queue holds them from stream preparation on.
TEST(Allocation, AFullBlockOfEventsDoesNotAllocate) {
  PluginRig<> rig(44100.0, 64);
  rig.Block(64);
  rig.left.reserve(128);
  rig.right.reserve(128);
  allocations = 0;
  {
    Armed counter;
    for (int k = 0; k < iplug::IPlugBase::kMaxEventsPerBlock; ++k)
      rig.Midi(k * 64 / iplug::IPlugBase::kMaxEventsPerBlock, k % 2 == 0 ? 0x90 : 0x80, k / 2 % 128, 100);
    rig.Block(64);
  }
  EXPECT_EQ(allocations.load(), 0);
}

TEST(Allocation, EveryPageTicksAndPaintsWithoutAllocating) {
  PluginRig<> rig;
  ThwonkVorrim& plug = *rig.plug;
  igraphics::IGraphics& editor = *plug.Editor().graphics;
  for (int note = 36; note < 48; ++note) rig.Midi(0, 0x90, note, 100);
  // Warm: every page shown and painted once, every text measured.
  for (int page = 0; page < 2; ++page) {
    plug.ShowSynthPage();
    rig.Blocks(2);
    editor.PaintAll();
    editor.Tick();
    plug.ShowScopePage();
    rig.Blocks(2);
    editor.PaintAll();
    editor.Tick();
    plug.ShowAboutPage();
    rig.Blocks(2);
    editor.PaintAll();
    editor.Tick();
  }
  rig.left.reserve(1 << 15);
  rig.right.reserve(1 << 15);
  allocations = 0;
  {
    Armed counter;
    plug.ShowSynthPage();
    for (int i = 0; i < 3; ++i) {
      rig.Blocks(1);
      editor.Tick();
    }
    editor.PaintAll();
    plug.ShowScopePage();
    for (int i = 0; i < 3; ++i) {
      rig.Blocks(1);
      editor.Tick();
    }
    editor.PaintAll();
    plug.ShowAboutPage();
    for (int i = 0; i < 3; ++i) {
      rig.Blocks(1);
      editor.Tick();
    }
    editor.PaintAll();
  }
  EXPECT_EQ(allocations.load(), 0);
}

// A host automating every parameter between and inside blocks, with the synth page's texts, previews
// and greying following each change and the editor ticking on that page.
TEST(Allocation, AutomatingEveryParameterWithTheEditorOpenDoesNotAllocate) {
  PluginRig<> rig(44100.0, 256);
  ThwonkVorrim& plug = *rig.plug;
  igraphics::IGraphics& editor = *plug.Editor().graphics;
  const auto sweep = [&rig, &plug, &editor](double value) {
    for (int index = 0; index < kFirstReservedParameter; ++index) {
      plug.SetParameterFromHost(index, index % 2 == 0 ? value : 1.0 - value);
      if (index % 16 == 0) {
        rig.Block(256);
        editor.Tick();
      }
    }
  };
  // Warm: every text these values show measured and drawn once.
  for (double value : {0.25, 0.0, 0.7, 1.0, 0.3}) sweep(value);
  editor.PaintAll();
  editor.Tick();
  rig.left.reserve(1 << 16);
  rig.right.reserve(1 << 16);
  allocations = 0;
  {
    Armed counter;
    for (double value : {0.0, 0.7, 1.0, 0.3}) sweep(value);
  }
  EXPECT_EQ(allocations.load(), 0);
}

// The menus and the curve editors once placed and painted: repaints, drawing strokes, automation of
// what the menus show and the paint that applies a drawing while no blocks run.
TEST(Allocation, MenusAndCurveEditorsPaintAndDrawWithoutAllocating) {
  PluginRig<> rig;
  ThwonkVorrim& plug = *rig.plug;
  igraphics::IGraphics& editor = *plug.Editor().graphics;
  const igraphics::ArgbColor none(0, 0, 0, 0);
  const igraphics::TextStyle& style = TextStyleOf(StyleRef::kMenu);
  const auto rect = [](int y) { return igraphics::PixelRect(20, y, 200, y + 16); };
  editor.AddControl(new IQfPresetMenu(&plug, &plug, rect(20), style, none));
  editor.AddControl(new IQfDistoPresetMenu(&plug, &plug, rect(40), style, none));
  editor.AddControl(new IQfWaveformPresetMenu(&plug, &plug, 0, rect(60), style, none));
  editor.AddControl(new IQfLfoSignalTypePresetMenu(&plug, &plug, 1, rect(80), style, none));
  editor.AddControl(new IQfNoteModePresetMenu(&plug, &plug, rect(100), style, none));
  for (int menu = 0; menu < IQfFilterUnitMenu::kMenuCount; ++menu)
    editor.AddControl(new IQfFilterUnitMenu(&plug, &plug, menu, rect(120 + 20 * menu), style, none));
  auto* curve = new IQfCurve2(&plug, &plug, igraphics::PixelRect(300, 300, 428, 428),
                              plug.Editor().distortionCurvePreview.data(),
                              plug.Editor().shaperCurvePreview.data(), 128);
  auto* preview = new IQfCurve2(&plug, &plug, igraphics::PixelRect(300, 440, 420, 476),
                                plug.Editor().distortionSignalPreview.data(),
                                plug.Editor().shaperSignalPreview.data(), 120);
  editor.AddControl(curve);
  editor.AddControl(preview);
  curve->companion = preview;
  plug.Editor().curveEditor = curve;
  plug.Editor().signalPreview = preview;
  const igraphics::MouseModifiers left(true, false);
  const auto stroke = [&](int from) {
    editor.OnMouseDown(300 + from, 310, left);
    for (int x = from; x < 128; x += 7) editor.OnMouseDrag(300 + x, 300 + (x * 3) % 128, left);
    editor.OnMouseUp(427, 400, left);
  };
  const auto automate = [&](double value) {
    for (int index : {kParamDistortionType, kParamOscWaveform1, kParamOsc2LfoMode, kParamNoteTransposeMode,
                      kParamOscFilterType2Left, kParamFilterMode2}) {
      plug.SetParameterFromHost(index, value);
      editor.Tick();
    }
  };
  // On the scope page, whose own controls paint without allocating; these are on no page's list, so
  // they show on every page. Warm: everything painted, a stroke applied by the paint, one by a block.
  plug.ShowScopePage();
  editor.PaintAll();
  stroke(0);
  editor.Tick();
  plug.ActivationChanged(true);
  stroke(3);
  rig.Blocks(2);
  editor.Tick();
  plug.ActivationChanged(false);
  automate(0.75);  // every text the menus will draw, measured once
  automate(0.25);
  rig.left.reserve(1 << 15);
  rig.right.reserve(1 << 15);
  allocations = 0;
  {
    Armed counter;
    editor.PaintAll();
    stroke(1);
    editor.Tick();  // applies the drawing while no blocks run
    plug.ActivationChanged(true);
    stroke(2);
    rig.Blocks(1);  // the block applies it
    editor.Tick();
    automate(0.75);
    editor.PaintAll();
  }
  EXPECT_EQ(allocations.load(), 0);
}

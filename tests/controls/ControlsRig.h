#pragma once

#include <string>
#include <vector>

#include "controls/PluginOperations.h"
#include "platform/igraphics/IGraphics.h"
#include "tests/platform/fake/FakePlugin.h"

// A plug-in on the framework layer with the operations the controls call, recording each call.
struct FakeOperations : FakePlugin, PluginOperations {
  void ShowSynthPage() override { calls.push_back("page 0"); }
  void ShowScopePage() override { calls.push_back("page 1"); }
  void ShowAboutPage() override { calls.push_back("page 2"); }
  void SetScopeFrozen(bool frozen) override { calls.push_back(frozen ? "freeze" : "unfreeze"); }
  void ZoomScope(bool zoomIn, double steps) override {
    calls.push_back(std::string("zoom ") + (zoomIn ? "in " : "out ") + std::to_string(steps));
  }
  void SyncToTempo(int32_t target, double factor) override {
    calls.push_back("sync " + std::to_string(target) + " " + std::to_string(factor));
  }
  void DecayMeters() override { calls.push_back("decay"); }
  double LiveValue(int index) const override { return index / 100.0; }
  bool IsProcessing() const override { return processing; }
  void RunCurveCommand(int32_t command) override { calls.push_back("curve " + std::to_string(command)); }
  void ResetPeaks() override { calls.push_back("reset peaks"); }
  double MaxPeak() const override { return peak; }
  ProgramFileResult SaveProgramFileFromEditor(const std::string& path) override {
    calls.push_back("save " + path);
    return fileResult;
  }
  ProgramFileResult LoadProgramFileFromEditor(const std::string& path) override {
    calls.push_back("load " + path);
    return fileResult;
  }

  std::vector<std::string> calls;
  bool processing = false;
  double peak = 0.0;
  ProgramFileResult fileResult = ProgramFileResult::kDone;
};

// An editor as wide as the plug-in's on the fake plug-in; the editor owns what is added.
struct ControlsRig {
  FakeOperations plug;
  igraphics::IGraphics* graphics = new igraphics::IGraphics(&plug, 1220, 480, 25);

  ControlsRig() { plug.AttachEditor(graphics); }
  template <typename Control>
  Control* Add(Control* control) {
    graphics->AddControl(control);
    return control;
  }
  uint32_t Pixel(int x, int y) const { return graphics->GetDrawBitmap()->Pixel(x, y); }
};

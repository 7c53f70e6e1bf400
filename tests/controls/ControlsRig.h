/*
 * Test scaffolding for the controls: FakeOperations answers every operation a control can call by
 * appending a readable string to `calls` and returning values from public fields. ControlsRig
 * builds an editor surface on that fake and adds controls to it. EditorAnswers installs editor
 * hooks that reply to popup, text and file requests with answers a test sets beforehand, and it
 * records what each request asked. Build the rig first, because its constructor attaches the
 * editor, and install the answers before any control raises a request.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "controls/PluginOperations.h"
#include "platform/igraphics/IGraphics.h"
#include "plugin/ParameterTable.h"
#include "tests/platform/fake/FakePlugin.h"

// The left and the right mouse button.
inline const igraphics::MouseModifiers kLeft(true, false);
inline const igraphics::MouseModifiers kRight(false, true);

// A plug-in on the framework layer with the operations the controls call, recording each call.
struct FakeOperations : FakePlugin, PluginOperations {
  // The pages log as numbered strings, so a test can compare the whole call list with one vector.
  void ShowSynthPage() override { calls.push_back("page 0"); }
  void ShowScopePage() override { calls.push_back("page 1"); }
  void ShowAboutPage() override { calls.push_back("page 2"); }
  void SetScopeFrozen(bool frozen) override { calls.push_back(frozen ? "freeze" : "unfreeze"); }
  void ZoomScope(bool zoomIn, double steps) override {
    // std::to_string prints a double with six decimals, so one step zooming in logs "zoom in
    // 1.000000".
    calls.push_back(std::string("zoom ") + (zoomIn ? "in " : "out ") + std::to_string(steps));
  }
  void SyncToTempo(int32_t target, double factor) override {
    calls.push_back("sync " + std::to_string(target) + " " + std::to_string(factor));
  }
  void DecayMeters() override { calls.push_back("decay"); }
  // Each parameter reads as its index over 100; index 25 reads 0.25.
  double LiveValue(int index) const override { return index / 100.0; }
  std::span<const char* const> ChoiceNames(int index) const override {
    // The index is not checked against the table, so callers must pass a valid parameter index.
    return kParameterTable[static_cast<size_t>(index)].choiceNames;
  }
  std::span<const char* const> PaintedChoiceNames(int index) const override {
    return kParameterTable[static_cast<size_t>(index)].paintedNames;
  }
  bool IsProcessing() const override { return processing; }
  int32_t DisplayDistortionType() const override { return distortionType; }
  // A `which` of 0 selects the first filter type, and any other value selects the second.
  int32_t FilterUnitType(int32_t which) const override { return filterTypes[which == 0 ? 0 : 1]; }
  void RunCurveCommand(int32_t command) override { calls.push_back("curve " + std::to_string(command)); }
  void ApplyCurveDrawing() override { calls.push_back("apply drawing"); }
  bool ImportCurveCsv(const std::string& path) override {
    calls.push_back("import " + path);
    // The call is logged even when it fails; the result is true only while `fileResult` is kDone.
    return fileResult == ProgramFileResult::kDone;
  }
  bool ExportCurveCsv(const std::string& path) override {
    calls.push_back("export " + path);
    return fileResult == ProgramFileResult::kDone;
  }
  void ResetPeaks() override { calls.push_back("reset peaks"); }
  double MaxPeak() const override { return peak; }
  ProgramFileResult SaveProgramFileFromEditor(const std::string& path) override {
    calls.push_back("save " + path);
    // Save and load hand back `fileResult` unchanged, so a test can make them fail.
    return fileResult;
  }
  ProgramFileResult LoadProgramFileFromEditor(const std::string& path) override {
    calls.push_back("load " + path);
    return fileResult;
  }

  // Calls are kept in order and never cleared here; tests clear the list between cases.
  std::vector<std::string> calls;
  bool processing = false;
  double peak = 0.0;
  int32_t distortionType = 0;
  int32_t filterTypes[2] = {0, 0};
  ProgramFileResult fileResult = ProgramFileResult::kDone;
};

// An editor as wide as the plug-in's on the fake plug-in; the editor owns what is added.
struct ControlsRig {
  FakeOperations plug;
  // `plug` is declared first, so it is already built when this initializer takes its address.
  igraphics::IGraphics* graphics = new igraphics::IGraphics(&plug, 1220, 480, 25);

  // Attaches the editor so that the fake plug-in's editor is this surface.
  ControlsRig() { plug.AttachEditor(graphics); }
  template <typename Control>
  Control* Add(Control* control) {
    graphics->AddControl(control);
    return control;
  }
  // Reads the draw bitmap, which holds something useful only after a paint or tick.
  uint32_t Pixel(int x, int y) const { return graphics->GetDrawBitmap()->Pixel(x, y); }
};

// Answers the editor's popup, text and file requests as a test sets them, and keeps what was asked.
struct EditorAnswers {
  // Returned as the chosen popup entry; -1 is returned unless a test sets an entry.
  int popupChoice = -1;
  std::vector<std::string> popupEntries;
  std::vector<int> popupFlags;
  bool textAnswered = false;
  std::string text;
  std::string textInitial;
  int textLimit = -1;
  bool fileAnswered = false;
  std::string file;
  // Stays -1 until a file request arrives; tests reset it to see whether a dialog was asked for.
  int fileAction = -1;
  std::string fileExtensions;

  // The hooks carry `this` as their context, so the answerer must outlive every request the editor
  // can raise.
  void Install(igraphics::IGraphics* graphics) {
    iplug::EditorHooks hooks;
    hooks.context = this;
    // The lambdas capture nothing, so they can act as plain function pointers; their state comes
    // through the context.
    hooks.popup = [](void* c, const iplug::EditorPopupRequest* request) {
      auto* self = static_cast<EditorAnswers*>(c);
      // Keeps exactly `count` entries and flags from the request.
      self->popupEntries.assign(request->entries, request->entries + request->count);
      self->popupFlags.assign(request->flags, request->flags + request->count);
      return static_cast<int32_t>(self->popupChoice);
    };
    hooks.text = [](void* c, const char* initial, int32_t limit, char* out, int32_t size) {
      auto* self = static_cast<EditorAnswers*>(c);
      self->textInitial = initial;
      self->textLimit = limit;
      // snprintf cuts the answer to size - 1 characters and ends it with a terminating zero.
      std::snprintf(out, static_cast<size_t>(size), "%s", self->text.c_str());
      return self->textAnswered;
    };
    hooks.file = [](void* c, int32_t action, const char* folder, const char* extensions, char* out,
                    int32_t size) {
      (void)folder;
      auto* self = static_cast<EditorAnswers*>(c);
      self->fileAction = action;
      self->fileExtensions = extensions;
      std::snprintf(out, static_cast<size_t>(size), "%s", self->file.c_str());
      return self->fileAnswered;
    };
    graphics->SetHooks(&hooks);
  }
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/IPlugBase.h"
#include "platform/vst3/ModuleInterface.h"

namespace vst3 {

// The host interface around one plug-in instance. Parameter ids are the parameter indices; each
// distinct parameter group becomes one unit, numbered from 1 in the order in which the groups first
// occur by parameter index, under the root unit 0.
class PluginInstance final : public IPluginInstance {
 public:
  // Takes the plug-in once its constructor has run and applies every parameter once, so that the
  // plug-in's objects hold the parameters' values before the first block.
  explicit PluginInstance(std::unique_ptr<iplug::IPlugBase> plug);

  void Release() override { delete this; }

  bool SetupProcessing(double sampleRate, int32_t maxBlockSize) override;
  void SetActive(bool active) override { plug_->SetActive(active); }
  void Process(ProcessData& data) override;

  int32_t GetParameterCount() override { return plug_->NParams(); }
  bool GetParameterInfo(int32_t index, ParameterInfo* info) override;
  double GetParamNormalized(int32_t id) override;
  bool GetParamStringByValue(int32_t id, double normalized, char* text, int32_t size) override;
  int32_t GetUnitCount() override { return static_cast<int32_t>(unitNames_.size()); }
  bool GetUnitInfo(int32_t index, UnitInfo* info) override;
  bool PopParameterChange(int32_t* id, double* normalized) override;
  bool PopProgramChange() override { return plug_->TakeProgramChange(); }

  int32_t GetProgramCount() override { return plug_->NPresets(); }
  bool GetProgramName(int32_t index, char* name, int32_t size) override;
  int32_t GetCurrentProgram() override { return plug_->GetCurrentPresetIdx(); }
  bool SelectProgram(int32_t index) override { return plug_->SwitchToPreset(index); }

  bool GetState(IByteStream& stream) override;
  bool SetState(IByteStream& stream) override;
  void SetBypass(bool bypass) override { plug_->SetBypassed(bypass); }
  bool IsBypassed() override { return plug_->IsBypassed(); }

  IEditorFiles* GetEditorFiles() override { return editorFiles_.get(); }
  // The plug-in's editor file operations, acting on the plug-in this instance wraps.
  void SetEditorFiles(std::shared_ptr<IEditorFiles> files) { editorFiles_ = std::move(files); }

  iplug::IPlugBase& Plug() { return *plug_; }

 private:
  ~PluginInstance() = default;

  std::unique_ptr<iplug::IPlugBase> plug_;
  // Refers to the plug-in, so it goes first.
  std::shared_ptr<IEditorFiles> editorFiles_;
  std::vector<std::string> unitNames_;  // index = unit id; 0 is the root
  std::vector<int32_t> unitOfParam_;
};

}  // namespace vst3

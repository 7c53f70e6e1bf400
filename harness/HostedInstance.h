#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "harness/PluginHost.h"
#include "platform/vst3/Abi.h"
#include "platform/vst3/HostObjects.h"

namespace harness {

// A parameter as the host lists it, its texts converted from the host's 16-bit units.
struct ParameterInfo {
  v3_param_id id = 0;
  std::string title;
  std::string units;
  int32_t stepCount = 0;
  double defaultNormalizedValue = 0.0;
  int32_t unitId = 0;
  int32_t flags = 0;
};

struct UnitInfo {
  int32_t id = 0;
  int32_t parentUnitId = -1;
  std::string name;
  int32_t programListId = -1;
};

// One plug-in instance driven as a host drives it, through the component, its audio processor,
// its edit controller and its unit information, all reached from the component through
// query-interface. The host's own objects (host application, component handler) live here.
class HostedInstance final : public PluginHost {
 public:
  // Takes over one reference to the component, initialises it with the host application and
  // finds its other interfaces. Null, with a reason in error, when one that a host needs is missing.
  static std::unique_ptr<HostedInstance> Adopt(v3_component** component, std::string* error);
  ~HostedInstance() override;
  HostedInstance(const HostedInstance&) = delete;
  HostedInstance& operator=(const HostedInstance&) = delete;

  // Processing: set-up for the rate and the largest block in 64- or 32-bit samples, activation,
  // one block.
  bool SetupProcessing(double sampleRate, int32_t maxBlockSize, int32_t sampleSize = V3_SAMPLE_64);
  void SetActive(bool active) override;
  v3_result Process(v3_process_data& data);

  // Parameters: the plug-in's own and the format's, by index; values by id.
  int32_t GetParameterCount();
  // The plug-in's own parameters, listed first: every parameter but the format's bypass and
  // program change.
  int32_t PluginParameterCount() const override { return pluginParameters_; }
  static bool IsFormatParameter(const ParameterInfo& info) {
    return (info.flags & (V3_PARAM_IS_BYPASS | V3_PARAM_PROGRAM_CHANGE)) != 0;
  }
  bool GetParameterInfo(int32_t index, ParameterInfo* info);
  double GetParamNormalized(v3_param_id id);
  bool SetParamNormalized(v3_param_id id, double normalized);
  // The value as the plug-in shows it; false for an id it does not know.
  bool GetParamStringByValue(v3_param_id id, double normalized, std::string* text);
  int32_t GetUnitCount();
  bool GetUnitInfo(int32_t index, UnitInfo* info);

  // Programs: the program list of the root unit, chosen through the program-change parameter.
  int32_t GetProgramCount() override;
  std::string GetProgramName(int32_t index) override;
  int32_t GetCurrentProgram() override;
  bool SelectProgram(int32_t index) override;

  // The component state through a host stream.
  bool GetState(vst3::MemoryStream& stream);
  bool SetState(vst3::MemoryStream& stream);
  // The format's bypass parameter.
  void SetBypass(bool bypass);
  bool IsBypassed();

  // The editor's file operations (an interface of ours); false for a plug-in without them.
  bool HasEditorFiles() const override { return files_ != nullptr; }
  // The plug-in's editor; null for a plug-in without one.
  iplug::IEditorView* EditorView() const override;
  // The edit controller's "editor" view with one reference, or null.
  v3_plugin_view** CreateView();
  bool SaveProgramFile(const char* path) override;
  bool LoadProgramFile(const char* path) override;
  bool ExportCurveCsv(const char* path) override;

  // The format-neutral host interface: blocks in float64 with note events (the format's note
  // events carry only note on and off), parameters by index, the component state as bytes.
  bool PrepareProcessing(double sampleRate, int32_t maxBlockSize) override;
  void RenderBlock(const std::vector<BlockEvent>& events, double tempo, int64_t position, double** outputs,
                   int32_t frames) override;
  void QueueParameter(int32_t index, double normalized) override;
  void SetParameter(int32_t index, double normalized) override {
    SetParamNormalized(static_cast<v3_param_id>(index), normalized);
  }
  std::string ParameterName(int32_t index) override;
  std::string ParameterLabel(int32_t index) override;
  std::string ParameterGroup(int32_t index) override;
  bool ParameterDefault(int32_t index, double* normalized) override;
  std::string ParameterText(int32_t index, double normalized) override;
  bool GetStateBytes(std::vector<uint8_t>& out) override;
  bool SetStateBytes(const std::vector<uint8_t>& bytes) override;

  // What the plug-in told the host through the component handler, and through the output
  // parameter changes of the last block that RenderBlock played.
  vst3::ComponentHandler& Handler() { return handler_; }
  const vst3::ParameterChanges& LastOutputChanges() const { return outputChanges_; }
  v3_component** Component() { return component_; }
  v3_edit_controller** Controller() { return controller_; }

 private:
  HostedInstance() = default;

  // The first parameter whose flags hold flag; 0 when none does.
  v3_param_id FormatParameter(int32_t flag, bool* found);

  vst3::HostApplication application_{"thwonk"};
  vst3::ComponentHandler handler_;
  v3_component** component_ = nullptr;
  v3_audio_processor** processor_ = nullptr;
  v3_edit_controller** controller_ = nullptr;
  v3_unit_information** units_ = nullptr;
  vst3::editor_files** files_ = nullptr;
  vst3::editor_view** view_ = nullptr;
  bool initialized_ = false;
  bool active_ = false;
  int32_t programSteps_ = 0;
  v3_param_id programParam_ = 0;
  bool hasProgramParam_ = false;
  v3_param_id bypassParam_ = 0;
  bool hasBypassParam_ = false;
  int32_t programListId_ = -1;
  int32_t pluginParameters_ = 0;
  // What a rendered block hands the plug-in, and room for what it reports back.
  vst3::EventList blockEvents_;
  vst3::ParameterChanges pendingChanges_{512, 16};
  vst3::ParameterChanges outputChanges_{512, 4};
};

}  // namespace harness

#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/IEditorFiles.h"
#include "platform/iplug/IPlugBase.h"
#include "platform/vst3/Abi.h"

namespace vst3 {

using iplug::IEditorFiles;
using iplug::IEditorView;

// The two parameters the format adds to the plug-in's own, whose ids are their indices.
inline constexpr v3_param_id kBypassParamId = 0x10000;
inline constexpr v3_param_id kProgramChangeParamId = 0x10001;
// The one program list: the plug-in's presets, attached to the root unit.
inline constexpr int32_t kProgramListId = 1;
inline constexpr int32_t kRootUnitId = 0;

// One plug-in instance as a VST3 host sees it: a single object that is the component, the audio
// processor and the edit controller with unit information, reached from any of them through
// query-interface. Parameter ids are the parameter indices; each distinct parameter group becomes
// one unit, numbered from 1 in the order in which the groups first occur by parameter index, under
// the root unit 0.
class PluginInstance {
 public:
  // Takes the plug-in once its constructor has run and applies every parameter once, so that the
  // plug-in's objects hold the parameters' values before the first block. Made with one reference.
  explicit PluginInstance(std::unique_ptr<iplug::IPlugBase> plug);
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  // The component as the host receives it from the factory (no reference added).
  v3_component** Component() { return reinterpret_cast<v3_component**>(&component_); }
  // Any interface of the object, with one more reference; null for an unknown id.
  void* Query(const uint8_t* iid);
  uint32_t Ref() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  // Deletes the object at the last reference.
  uint32_t Unref();

  // The plug-in's editor file operations, acting on the plug-in this instance wraps.
  void SetEditorFiles(std::shared_ptr<IEditorFiles> files) { editorFiles_ = std::move(files); }
  iplug::IPlugBase& Plug() { return *plug_; }
  // The plug-in's editor when it also serves as a view; null otherwise.
  IEditorView* EditorView();
  // Tells the host's component handler what the plug-in changed by itself since the last call, only
  // values the host does not know yet: on the host's UI thread only (the editor's tick, its file
  // calls), never from inside a call of the host's.
  void NotifyHost();

 private:
  friend class PlugView;
  struct Calls;
  // What the host holds for one interface: the table of calls and the object behind it.
  struct Face {
    const void* calls;
    PluginInstance* owner;
  };

  ~PluginInstance();

  // Component.
  int32_t BusCount(int32_t mediaType, int32_t direction) const;
  v3_result BusInfo(int32_t mediaType, int32_t direction, int32_t index, v3_bus_info* info) const;
  v3_result SetActive(bool active);
  v3_result GetState(v3_bstream** stream);
  v3_result SetState(v3_bstream** stream);
  // Processor.
  v3_result SetupProcessing(const v3_process_setup* setup);
  v3_result Process(v3_process_data* data);
  void ApplyInputParameters(v3_param_changes** changes);
  void QueueNoteEvents(v3_event_list** events);
  void ReportOutputParameters(v3_param_changes** changes);
  // Controller.
  v3_result ParameterInfo(int32_t index, v3_param_info* info) const;
  v3_result ValueText(v3_param_id id, double normalized, int16_t* text) const;
  v3_result TextValue(v3_param_id id, const int16_t* text, double* normalized) const;
  double ToPlain(v3_param_id id, double normalized) const;
  double ToNormalized(v3_param_id id, double plain) const;
  double Normalized(v3_param_id id) const;
  v3_result SetNormalized(v3_param_id id, double normalized);
  void SetComponentHandler(v3_component_handler** handler);
  // Applies a parameter value from the host: a plug-in parameter or one of the format's two. True
  // when the program changed.
  bool ApplyHostValue(v3_param_id id, double normalized);
  // The "editor" view, one at a time; null for another name or while a view is alive.
  v3_plugin_view** CreateView(const char* name);
  void ViewGone() { viewAlive_.store(false, std::memory_order_release); }
  // Units.
  v3_result UnitInfo(int32_t index, v3_unit_info* info) const;
  v3_result ProgramListInfo(int32_t index, v3_program_list_info* info) const;
  v3_result ProgramName(int32_t listId, int32_t index, int16_t* name) const;

  int32_t ProgramSteps() const { return plug_->NPresets() > 1 ? plug_->NPresets() - 1 : 1; }

  Face component_;
  Face processor_;
  Face controller_;
  Face units_;
  Face contextRequirements_;
  Face files_;
  Face view_;
  std::atomic<uint32_t> refs_{1};

  std::unique_ptr<iplug::IPlugBase> plug_;
  // Refers to the plug-in, so it goes first.
  std::shared_ptr<IEditorFiles> editorFiles_;
  std::vector<std::string> unitNames_;  // index = unit id; 0 is the root
  std::vector<int32_t> unitOfParam_;
  v3_component_handler** handler_ = nullptr;
  int32_t sampleSize_ = V3_SAMPLE_64;
  // The program the host last chose through the program-change parameter.
  std::atomic<int> hostProgram_{0};
  std::atomic<bool> viewAlive_{false};
};

}  // namespace vst3

/*
 * Drives one VST3 component as a host would. Adopt initialises the component, queries its audio
 * processor and edit controller (both required) and its unit, editor-file and editor-view
 * interfaces (optional, left null when absent), then records the program-change and bypass
 * parameter ids, the count of the plug-in's own parameters and the root unit's program list. The
 * other methods forward to those cached interfaces. Programs are chosen by writing the
 * program-change parameter, and a restored state goes to the component and then to the controller.
 * The destructor undoes Adopt in reverse order.
 */
#include "harness/HostedInstance.h"

#include <algorithm>
#include <cmath>

#include "harness/ProcessData.h"
#include "platform/vst3/Utf16.h"

namespace harness {

namespace {

// Null when the component does not answer for iid; otherwise the returned pointer holds a
// reference that Release later drops.
template <class Interface>
Interface** QueryFrom(v3_component** component, const uint8_t* iid) {
  void* object = nullptr;
  if (vst3::QueryInterface(component, iid, &object) != V3_OK) return nullptr;
  return static_cast<Interface**>(object);
}

// Clearing the pointer makes a repeated call, or a call on an interface that was never found, do
// nothing.
template <class Interface>
void Release(Interface**& object) {
  if (object != nullptr) v3_cpp_obj_unref(object);
  object = nullptr;
}

}  // namespace

std::unique_ptr<HostedInstance> HostedInstance::Adopt(v3_component** component, std::string* error) {
  auto fail = [&](const char* reason) {
    if (error) *error = reason;
    return std::unique_ptr<HostedInstance>();
  };
  if (component == nullptr) return fail("no component");
  // component_ is stored before initialise, so every early return below destroys hosted and its
  // destructor still drops the component's reference; after initialized_ is set it also terminates
  // the component.
  std::unique_ptr<HostedInstance> hosted(new HostedInstance());
  hosted->component_ = component;
  if (v3_cpp_obj_initialize(component, hosted->application_.Interface()) != V3_OK)
    return fail("the component refused to initialise");
  hosted->initialized_ = true;
  hosted->processor_ = QueryFrom<v3_audio_processor>(component, v3_audio_processor_iid);
  if (hosted->processor_ == nullptr) return fail("the component has no audio processor");
  hosted->controller_ = QueryFrom<v3_edit_controller>(component, v3_edit_controller_iid);
  if (hosted->controller_ == nullptr) return fail("the component has no edit controller");
  // The unit, file and view interfaces are optional; each method that uses them checks for null
  // first.
  hosted->units_ = QueryFrom<v3_unit_information>(component, v3_unit_information_iid);
  hosted->files_ = QueryFrom<vst3::editor_files>(component, vst3::kEditorFilesIid.data());
  hosted->view_ = QueryFrom<vst3::editor_view>(component, vst3::kEditorViewIid.data());
  v3_cpp_obj(hosted->controller_)->set_component_handler(hosted->controller_, hosted->handler_.Interface());

  // Both format ids are found before the loop below, which compares against programParam_.
  hosted->programParam_ = hosted->FormatParameter(V3_PARAM_PROGRAM_CHANGE, &hosted->hasProgramParam_);
  hosted->bypassParam_ = hosted->FormatParameter(V3_PARAM_IS_BYPASS, &hosted->hasBypassParam_);
  for (int32_t i = 0; i < hosted->GetParameterCount(); ++i) {
    ParameterInfo info;
    if (!hosted->GetParameterInfo(i, &info)) continue;
    if (!IsFormatParameter(info)) ++hosted->pluginParameters_;
    // hasProgramParam_ is tested as well because programParam_ is 0 when no program-change
    // parameter exists, and 0 can be the id of an ordinary parameter.
    if (info.id == hosted->programParam_ && hosted->hasProgramParam_) hosted->programSteps_ = info.stepCount;
  }
  UnitInfo root;
  for (int32_t i = 0; i < hosted->GetUnitCount(); ++i) {
    // Unit 0 is the root; if more than one unit reports id 0, the last one wins. With no root
    // unit, programListId_ keeps its -1.
    if (hosted->GetUnitInfo(i, &root) && root.id == 0) hosted->programListId_ = root.programListId;
  }
  return hosted;
}

HostedInstance::~HostedInstance() {
  // Processing is stopped and the handler detached before any interface is released. The component
  // is terminated and released last, because every other interface was queried from it.
  if (active_) SetActive(false);
  if (controller_ != nullptr) v3_cpp_obj(controller_)->set_component_handler(controller_, nullptr);
  Release(view_);
  Release(files_);
  Release(units_);
  Release(controller_);
  Release(processor_);
  if (initialized_) v3_cpp_obj_terminate(component_);
  Release(component_);
}

v3_param_id HostedInstance::FormatParameter(int32_t flag, bool* found) {
  *found = false;
  for (int32_t i = 0; i < GetParameterCount(); ++i) {
    ParameterInfo info;
    if (GetParameterInfo(i, &info) && (info.flags & flag) != 0) {
      *found = true;
      return info.id;
    }
  }
  return 0;
}

bool HostedInstance::SetupProcessing(double sampleRate, int32_t maxBlockSize, int32_t sampleSize) {
  v3_process_setup setup = ProcessSetup(sampleRate, maxBlockSize, sampleSize);
  return v3_cpp_obj(processor_)->setup_processing(processor_, &setup) == V3_OK;
}

void HostedInstance::SetActive(bool active) {
  v3_cpp_obj(component_)->set_active(component_, active);
  v3_cpp_obj(processor_)->set_processing(processor_, active);
  active_ = active;
}

v3_result HostedInstance::Process(v3_process_data& data) {
  return v3_cpp_obj(processor_)->process(processor_, &data);
}

int32_t HostedInstance::GetParameterCount() {
  return v3_cpp_obj(controller_)->get_parameter_count(controller_);
}

bool HostedInstance::GetParameterInfo(int32_t index, ParameterInfo* info) {
  v3_param_info raw{};
  if (info == nullptr || v3_cpp_obj(controller_)->get_parameter_info(controller_, index, &raw) != V3_OK)
    return false;
  info->id = raw.param_id;
  // 128 is the size in 16-bit units of the fixed string fields, so the conversion never reads past
  // them.
  info->title = vst3::Utf16ToUtf8(raw.title, 128);
  info->units = vst3::Utf16ToUtf8(raw.units, 128);
  info->stepCount = raw.step_count;
  info->defaultNormalizedValue = raw.default_normalised_value;
  info->unitId = raw.unit_id;
  info->flags = raw.flags;
  return true;
}

double HostedInstance::GetParamNormalized(v3_param_id id) {
  return v3_cpp_obj(controller_)->get_parameter_normalised(controller_, id);
}

bool HostedInstance::SetParamNormalized(v3_param_id id, double normalized) {
  return v3_cpp_obj(controller_)->set_parameter_normalised(controller_, id, normalized) == V3_OK;
}

bool HostedInstance::GetParamStringByValue(v3_param_id id, double normalized, std::string* text) {
  v3_str_128 raw{};
  if (v3_cpp_obj(controller_)->get_parameter_string_for_value(controller_, id, normalized, raw) != V3_OK)
    return false;
  if (text) *text = vst3::Utf16ToUtf8(raw, 128);
  return true;
}

// Without unit information this reports 0 units, so the loops over units in Adopt and
// ParameterGroup do nothing.
int32_t HostedInstance::GetUnitCount() { return units_ ? v3_cpp_obj(units_)->get_unit_count(units_) : 0; }

bool HostedInstance::GetUnitInfo(int32_t index, UnitInfo* info) {
  v3_unit_info raw{};
  if (units_ == nullptr || info == nullptr || v3_cpp_obj(units_)->get_unit_info(units_, index, &raw) != V3_OK)
    return false;
  info->id = raw.id;
  info->parentUnitId = raw.parent_unit_id;
  info->name = vst3::Utf16ToUtf8(raw.name, 128);
  info->programListId = raw.program_list_id;
  return true;
}

int32_t HostedInstance::GetProgramCount() {
  if (units_ == nullptr) return 0;
  for (int32_t i = 0; i < v3_cpp_obj(units_)->get_program_list_count(units_); ++i) {
    v3_program_list_info list{};
    // The match is on the list id recorded in Adopt, not on the list's position.
    if (v3_cpp_obj(units_)->get_program_list_info(units_, i, &list) == V3_OK && list.id == programListId_)
      return list.programCount;
  }
  return 0;
}

std::string HostedInstance::GetProgramName(int32_t index) {
  v3_str_128 raw{};
  if (units_ == nullptr || v3_cpp_obj(units_)->get_program_name(units_, programListId_, index, raw) != V3_OK)
    return "";
  return vst3::Utf16ToUtf8(raw, 128);
}

int32_t HostedInstance::GetCurrentProgram() {
  if (!hasProgramParam_) return 0;
  // The normalized value is scaled back to a step index and rounded to absorb floating error; for
  // example, with 7 steps a value of 3/7 gives 3.
  return static_cast<int32_t>(std::lround(GetParamNormalized(programParam_) * programSteps_));
}

bool HostedInstance::SelectProgram(int32_t index) {
  // Indices run from 0 to programSteps_ inclusive, which is steps + 1 programs; for example, with
  // 4 steps, index 2 is sent as 0.5.
  if (!hasProgramParam_ || programSteps_ < 1 || index < 0 || index > programSteps_) return false;
  return SetParamNormalized(programParam_, static_cast<double>(index) / programSteps_);
}

bool HostedInstance::GetState(vst3::MemoryStream& stream) {
  return v3_cpp_obj(component_)->get_state(component_, stream.Interface()) == V3_OK;
}

bool HostedInstance::SetState(vst3::MemoryStream& stream) {
  // The result reflects the component alone; the controller's answer is not checked.
  const bool restored = v3_cpp_obj(component_)->set_state(component_, stream.Interface()) == V3_OK;
  // Hosts hand the controller the same state; a single object has taken it already.
  v3_cpp_obj(controller_)->set_component_state(controller_, stream.Interface());
  return restored;
}

void HostedInstance::SetBypass(bool bypass) {
  if (hasBypassParam_) SetParamNormalized(bypassParam_, bypass ? 1.0 : 0.0);
}

// A value of 0.5 or more reads as bypassed, matching the 1.0 and 0.0 that SetBypass writes.
bool HostedInstance::IsBypassed() { return hasBypassParam_ && GetParamNormalized(bypassParam_) >= 0.5; }

bool HostedInstance::SaveProgramFile(const char* path) {
  return files_ != nullptr && v3_cpp_obj(files_)->save_program_file(files_, path) == V3_OK;
}

bool HostedInstance::LoadProgramFile(const char* path) {
  return files_ != nullptr && v3_cpp_obj(files_)->load_program_file(files_, path) == V3_OK;
}

bool HostedInstance::ExportCurveCsv(const char* path) {
  return files_ != nullptr && v3_cpp_obj(files_)->export_curve_csv(files_, path) == V3_OK;
}

v3_plugin_view** HostedInstance::CreateView() {
  return v3_cpp_obj(controller_)->create_view(controller_, "editor");
}

iplug::IEditorView* HostedInstance::EditorView() const {
  return view_ != nullptr ? v3_cpp_obj(view_)->get_view(view_) : nullptr;
}

bool HostedInstance::PrepareProcessing(double sampleRate, int32_t maxBlockSize) {
  blockEvents_.Reserve(4096);
  return SetupProcessing(sampleRate, maxBlockSize);
}

void HostedInstance::RenderBlock(const std::vector<BlockEvent>& events, double tempo, int64_t position,
                                 double** outputs, int32_t frames) {
  blockEvents_.Clear();
  for (const BlockEvent& event : events) {
    // The low nibble of the status is the channel and the high nibble is the message kind; 0x93 is
    // a note on for channel 3. Kinds other than note on and note off are dropped. Velocity is
    // scaled from 0–127 to 0–1, so 100 becomes about 0.787.
    const auto channel = static_cast<int16_t>(event.status & 0x0F);
    const auto pitch = static_cast<int16_t>(event.data1);
    if ((event.status & 0xF0) == 0x90) {
      blockEvents_.Add(
          vst3::EventList::NoteOn(event.offset, channel, pitch, static_cast<float>(event.data2 / 127.0)));
    } else if ((event.status & 0xF0) == 0x80) {
      blockEvents_.Add(vst3::EventList::NoteOff(event.offset, channel, pitch));
    }
  }
  v3_process_context context{};
  // The tempo flag is set only for a positive tempo, so passing 0 tells the plug-in there is no
  // tempo.
  context.state = tempo > 0.0 ? V3_PROCESS_CTX_TEMPO_VALID : 0;
  context.bpm = tempo;
  context.project_time_in_samples = position;
  v3_audio_bus_buffers bus;
  // Two 64-bit output channels and no inputs.
  v3_process_data data = OutputBlock(bus, frames, 2, V3_SAMPLE_64, outputs, nullptr);
  ProcessWithHostObjects(processor_, data, pendingChanges_, blockEvents_, &context, outputChanges_);
}

void HostedInstance::QueueParameter(int32_t index, double normalized) {
  // The index is used directly as the parameter id at sample offset 0, in the same way
  // SetParameter does.
  pendingChanges_.Add(static_cast<v3_param_id>(index), 0, normalized);
}

std::string HostedInstance::ParameterName(int32_t index) {
  ParameterInfo info;
  return GetParameterInfo(index, &info) ? info.title : "";
}

std::string HostedInstance::ParameterLabel(int32_t index) {
  ParameterInfo info;
  return GetParameterInfo(index, &info) ? info.units : "";
}

std::string HostedInstance::ParameterGroup(int32_t index) {
  ParameterInfo info;
  // Parameters in the root unit, or in a unit that is not listed, get an empty group name.
  if (!GetParameterInfo(index, &info) || info.unitId == 0) return "";  // the root unit
  for (int32_t i = 0; i < GetUnitCount(); ++i) {
    UnitInfo unit;
    if (GetUnitInfo(i, &unit) && unit.id == info.unitId) return unit.name;
  }
  return "";
}

bool HostedInstance::ParameterDefault(int32_t index, double* normalized) {
  ParameterInfo info;
  if (!GetParameterInfo(index, &info)) return false;
  *normalized = info.defaultNormalizedValue;
  return true;
}

std::string HostedInstance::ParameterText(int32_t index, double normalized) {
  ParameterInfo info;
  std::string text;
  // The index is first resolved to an id, because the controller's text call works by id.
  return GetParameterInfo(index, &info) && GetParamStringByValue(info.id, normalized, &text) ? text : "";
}

bool HostedInstance::GetStateBytes(std::vector<uint8_t>& out) {
  vst3::MemoryStream stream;
  if (!GetState(stream)) return false;
  out = stream.Bytes();
  return true;
}

bool HostedInstance::SetStateBytes(const std::vector<uint8_t>& bytes) {
  // The stream is built from a copy, so the caller's bytes are not touched.
  vst3::MemoryStream stream{std::vector<uint8_t>(bytes)};
  return SetState(stream);
}

}  // namespace harness

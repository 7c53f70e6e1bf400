/*
 * Serves a host one plug-in object through seven faces: component, processor, edit controller,
 * unit information, context requirements, editor files and editor view. Each face pairs a static
 * call table from Calls with a pointer back to this instance. Host calls go from a Calls entry to
 * a member here and on to plug_. Parameters 0 to NParams()-1 are the plug-in's own, and two more
 * ids carry bypass and program change, listed at indices NParams() and NParams()+1. Process runs
 * the block under the plug-in's mutex: parameter changes in, notes queued, audio rendered, pending
 * changes reported out. Saved state is the plug-in's chunk followed by a 4-byte bypass flag.
 */
#include "platform/vst3/PluginInstance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/iplug/EditorView.h"
#include "platform/vst3/PlugView.h"
#include "platform/vst3/Utf16.h"

namespace vst3 {

namespace {

constexpr char kRootUnitName[] = "Root";
constexpr char kOutputBusName[] = "Output";
constexpr char kEventBusName[] = "MIDI Input";
constexpr char kBypassTitle[] = "Bypass";
constexpr char kProgramTitle[] = "Program";
constexpr char kProgramListName[] = "Factory Programs";
// The channel count reported for the event bus, and the bound a note's channel must stay under.
constexpr int32_t kMidiChannels = 16;
// The only arrangement accepted: one output carrying left and right.
constexpr v3_speaker_arrangement kStereo = V3_SPEAKER_L | V3_SPEAKER_R;

template <class Interface>
auto* CallsOf(Interface** object) {
  // The call table behind a host object's interface pointer, used for streams, event lists,
  // parameter queues and the handler.
  return v3_cpp_obj(object);
}

// std::clamp passes NaN through, so callers screen it out before calling.
double Clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

// The text a host typed, as a number; false when it is not one.
bool ParseNumber(const std::string& text, double* value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && *begin == ' ') ++begin;
  // std::from_chars accepts no leading plus sign, so one is skipped here.
  if (begin < end && *begin == '+') ++begin;
  const auto [last, ec] = std::from_chars(begin, end, *value);
  // Text after the number is not checked, so "2.5 dB" reads as 2.5; infinities and an empty number
  // are refused.
  return ec == std::errc() && last != begin && std::isfinite(*value);
}

}  // namespace

// The tables of calls each interface hands the host; each call finds the object through its face.
struct PluginInstance::Calls {
  // The host passes back the face it was given; the face's owner field leads to the instance.
  static PluginInstance* Self(void* self) { return static_cast<Face*>(self)->owner; }

  // Every face answers for the whole object.
  static v3_result QueryInterface(void* self, const v3_tuid iid, void** object) {
    if (object == nullptr) return V3_INVALID_ARG;
    *object = Self(self)->Query(reinterpret_cast<const uint8_t*>(iid));
    return *object != nullptr ? V3_OK : V3_NO_INTERFACE;
  }
  static uint32_t Ref(void* self) { return Self(self)->Ref(); }
  static uint32_t Unref(void* self) { return Self(self)->Unref(); }

  // One object is both the component and the controller, so a host may initialise it twice.
  static v3_result Initialize(void*, v3_funknown**) { return V3_OK; }
  static v3_result Terminate(void*) { return V3_OK; }

  // Component.
  static v3_result GetControllerClassId(void*, v3_tuid classId) {
    // The id is cleared so the host reads no leftover bytes before it falls back to querying this
    // same object for the controller.
    if (classId != nullptr) std::memset(classId, 0, sizeof(v3_tuid));
    return V3_NOT_IMPLEMENTED;
  }
  static v3_result SetIoMode(void*, int32_t) { return V3_NOT_IMPLEMENTED; }
  static int32_t GetBusCount(void* self, int32_t type, int32_t direction) {
    return Self(self)->BusCount(type, direction);
  }
  static v3_result GetBusInfo(void* self, int32_t type, int32_t direction, int32_t index, v3_bus_info* info) {
    return Self(self)->BusInfo(type, direction, index, info);
  }
  static v3_result GetRoutingInfo(void*, v3_routing_info*, v3_routing_info*) { return V3_NOT_IMPLEMENTED; }
  static v3_result ActivateBus(void* self, int32_t type, int32_t direction, int32_t index, v3_bool) {
    // The requested state is ignored: any index within the bus count is accepted.
    return index >= 0 && index < Self(self)->BusCount(type, direction) ? V3_OK : V3_INVALID_ARG;
  }
  static v3_result SetActive(void* self, v3_bool state) { return Self(self)->SetActive(state != 0); }
  static v3_result SetState(void* self, v3_bstream** stream) { return Self(self)->SetState(stream); }
  static v3_result GetState(void* self, v3_bstream** stream) { return Self(self)->GetState(stream); }

  // Processor.
  static v3_result SetBusArrangements(void*, v3_speaker_arrangement* inputs, int32_t inputCount,
                                      v3_speaker_arrangement* outputs, int32_t outputCount) {
    if (inputCount < 0 || outputCount < 0 || (inputCount > 0 && inputs == nullptr) ||
        (outputCount > 0 && outputs == nullptr))
      return V3_INVALID_ARG;
    // For example, no inputs and one output of kStereo gives V3_OK, while a mono output or any
    // input gives V3_FALSE.
    return inputCount == 0 && outputCount == 1 && outputs[0] == kStereo ? V3_OK : V3_FALSE;
  }
  static v3_result GetBusArrangement(void*, int32_t direction, int32_t index,
                                     v3_speaker_arrangement* arrangement) {
    if (arrangement == nullptr || direction != V3_OUTPUT || index != 0) return V3_INVALID_ARG;
    *arrangement = kStereo;
    return V3_OK;
  }
  static v3_result CanProcessSampleSize(void*, int32_t size) {
    return size == V3_SAMPLE_32 || size == V3_SAMPLE_64 ? V3_OK : V3_FALSE;
  }
  static uint32_t GetLatencySamples(void* self) {
    // A negative latency in the plug-in's config is reported as 0.
    return static_cast<uint32_t>(std::max(Self(self)->plug_->Config().latency, 0));
  }
  static v3_result SetupProcessing(void* self, v3_process_setup* setup) {
    return Self(self)->SetupProcessing(setup);
  }
  static v3_result SetProcessing(void*, v3_bool) { return V3_OK; }
  static v3_result Process(void* self, v3_process_data* data) { return Self(self)->Process(data); }
  static uint32_t GetTailSamples(void*) { return 0; }

  // Controller.
  static v3_result SetComponentState(void* self, v3_bstream** stream) {
    // The component has restored this state already: the controller shares its parameters.
    (void)self;
    // Only a null stream is refused; no bytes are read.
    return stream != nullptr ? V3_OK : V3_INVALID_ARG;
  }
  static v3_result SetControllerState(void*, v3_bstream** stream) {
    return stream != nullptr ? V3_OK : V3_INVALID_ARG;
  }
  static v3_result GetControllerState(void*, v3_bstream** stream) {
    // The controller keeps no state of its own, so nothing is written.
    return stream != nullptr ? V3_OK : V3_INVALID_ARG;
  }
  // Two more than the plug-in's own: with 10 parameters the host sees 12, bypass at index 10 and
  // program at 11.
  static int32_t GetParameterCount(void* self) { return Self(self)->plug_->NParams() + 2; }
  static v3_result GetParameterInfo(void* self, int32_t index, v3_param_info* info) {
    return Self(self)->ParameterInfo(index, info);
  }
  static v3_result GetParameterStringForValue(void* self, v3_param_id id, double normalized,
                                              v3_str_128 text) {
    return Self(self)->ValueText(id, normalized, text);
  }
  static v3_result GetParameterValueForString(void* self, v3_param_id id, int16_t* text, double* normalized) {
    return Self(self)->TextValue(id, text, normalized);
  }
  static double NormalizedToPlain(void* self, v3_param_id id, double normalized) {
    return Self(self)->ToPlain(id, normalized);
  }
  static double PlainToNormalized(void* self, v3_param_id id, double plain) {
    return Self(self)->ToNormalized(id, plain);
  }
  static double GetParameterNormalized(void* self, v3_param_id id) { return Self(self)->Normalized(id); }
  static v3_result SetParameterNormalized(void* self, v3_param_id id, double normalized) {
    return Self(self)->SetNormalized(id, normalized);
  }
  static v3_result SetComponentHandler(void* self, v3_component_handler** handler) {
    Self(self)->SetComponentHandler(handler);
    return V3_OK;
  }
  static v3_plugin_view** CreateView(void* self, const char* name) { return Self(self)->CreateView(name); }

  // Units.
  static int32_t GetUnitCount(void* self) { return static_cast<int32_t>(Self(self)->unitNames_.size()); }
  static v3_result GetUnitInfo(void* self, int32_t index, v3_unit_info* info) {
    return Self(self)->UnitInfo(index, info);
  }
  // One list: the factory programs, attached to the root unit.
  static int32_t GetProgramListCount(void*) { return 1; }
  static v3_result GetProgramListInfo(void* self, int32_t index, v3_program_list_info* info) {
    return Self(self)->ProgramListInfo(index, info);
  }
  static v3_result GetProgramName(void* self, int32_t listId, int32_t index, v3_str_128 name) {
    return Self(self)->ProgramName(listId, index, name);
  }
  static v3_result GetProgramInfo(void*, int32_t, int32_t, const char*, v3_str_128) {
    return V3_NOT_IMPLEMENTED;
  }
  static v3_result HasProgramPitchNames(void*, int32_t, int32_t) { return V3_FALSE; }
  static v3_result GetProgramPitchName(void*, int32_t, int32_t, int16_t, v3_str_128) {
    return V3_NOT_IMPLEMENTED;
  }
  // Only the root is ever reported as selected; SelectUnit below accepts any existing unit but
  // changes nothing.
  static int32_t GetSelectedUnit(void*) { return kRootUnitId; }
  static v3_result SelectUnit(void* self, int32_t unitId) {
    return unitId >= 0 && unitId < GetUnitCount(self) ? V3_OK : V3_INVALID_ARG;
  }
  static v3_result GetUnitByBus(void*, int32_t, int32_t, int32_t, int32_t, int32_t* unitId) {
    if (unitId == nullptr) return V3_INVALID_ARG;
    *unitId = kRootUnitId;
    return V3_OK;
  }
  static v3_result SetUnitProgramData(void*, int32_t, int32_t, v3_bstream**) { return V3_NOT_IMPLEMENTED; }

  // What the processor needs of the host's process context: the tempo only.
  static uint32_t GetProcessContextRequirements(void*) { return V3_PROCESS_CTX_NEED_TEMPO; }

  // The editor's files.
  template <bool (IEditorFiles::*Operation)(const char*)>
  static v3_result FileCall(void* self, const char* path) {
    PluginInstance* instance = Self(self);
    // Refused when the plug-in's editor has no files interface, as Query does.
    if (path == nullptr || !instance->editorFiles_) return V3_INVALID_ARG;
    bool done = false;
    // No exception crosses into the host; a throwing operation returns V3_INTERNAL_ERR without
    // notifying.
    try {
      done = (instance->editorFiles_.get()->*Operation)(path);
    } catch (...) {
      return V3_INTERNAL_ERR;
    }
    // Run whether or not the operation succeeded, so whatever parameter changes it queued (a
    // loaded program, say) reach the host through the handler now.
    instance->NotifyHost();
    return done ? V3_OK : V3_FALSE;
  }

  // The editor, when the plug-in's editor also serves as a view.
  static IEditorView* GetView(void* self) { return Self(self)->EditorView(); }

  // Shared at the head of every table, so any face answers the query, Ref and Unref calls for the
  // whole object.
  static constexpr v3_funknown kUnknown{QueryInterface, Ref, Unref};
  // The component and the controller share this pair.
  static constexpr v3_plugin_base kBase{Initialize, Terminate};
  static const v3_component_cpp kComponent;
  static const v3_audio_processor_cpp kProcessor;
  static const v3_edit_controller_cpp kController;
  static const v3_unit_information_cpp kUnits;
  static const v3_process_context_requirements_cpp kContextRequirements;
  static const editor_files_cpp kFiles;
  static const editor_view_cpp kView;
};

// Each table starts with the unknown calls and, where the interface has them, the base calls, then
// that interface's own calls in the host's order.
const v3_component_cpp PluginInstance::Calls::kComponent{
    kUnknown, kBase,
    v3_component{GetControllerClassId, SetIoMode, GetBusCount, GetBusInfo, GetRoutingInfo, ActivateBus,
                 SetActive, SetState, GetState}};
const v3_audio_processor_cpp PluginInstance::Calls::kProcessor{
    kUnknown, v3_audio_processor{SetBusArrangements, GetBusArrangement, CanProcessSampleSize,
                                 GetLatencySamples, SetupProcessing, SetProcessing, Process, GetTailSamples}};
const v3_edit_controller_cpp PluginInstance::Calls::kController{
    kUnknown, kBase,
    v3_edit_controller{SetComponentState, SetControllerState, GetControllerState, GetParameterCount,
                       GetParameterInfo, GetParameterStringForValue, GetParameterValueForString,
                       NormalizedToPlain, PlainToNormalized, GetParameterNormalized, SetParameterNormalized,
                       SetComponentHandler, CreateView}};
const v3_unit_information_cpp PluginInstance::Calls::kUnits{
    kUnknown, v3_unit_information{GetUnitCount, GetUnitInfo, GetProgramListCount, GetProgramListInfo,
                                  GetProgramName, GetProgramInfo, HasProgramPitchNames, GetProgramPitchName,
                                  GetSelectedUnit, SelectUnit, GetUnitByBus, SetUnitProgramData}};
const v3_process_context_requirements_cpp PluginInstance::Calls::kContextRequirements{
    kUnknown, v3_process_context_requirements{GetProcessContextRequirements}};
const editor_files_cpp PluginInstance::Calls::kFiles{
    kUnknown, editor_files{FileCall<&IEditorFiles::SaveProgramFile>, FileCall<&IEditorFiles::LoadProgramFile>,
                           FileCall<&IEditorFiles::ExportCurveCsv>}};
const editor_view_cpp PluginInstance::Calls::kView{kUnknown, editor_view{GetView}};

PluginInstance::PluginInstance(std::unique_ptr<iplug::IPlugBase> plug)
    : component_{&PluginInstance::Calls::kComponent, this},
      processor_{&PluginInstance::Calls::kProcessor, this},
      controller_{&PluginInstance::Calls::kController, this},
      units_{&PluginInstance::Calls::kUnits, this},
      contextRequirements_{&PluginInstance::Calls::kContextRequirements, this},
      files_{&PluginInstance::Calls::kFiles, this},
      view_{&PluginInstance::Calls::kView, this},
      plug_(std::move(plug)) {
  // Unit ids are indices into unitNames_, with the root's name at index 0.
  unitNames_.push_back(kRootUnitName);
  for (int i = 0; i < plug_->NParams(); ++i) {
    const std::string group = plug_->GetParam(i)->GetGroup();
    int32_t unit = kRootUnitId;
    // Groups get units in the order they first appear: groups "", "Osc", "Filter", "Osc" give
    // units root, 1, 2, 1, and unitNames_ holds Root, Osc, Filter.
    if (!group.empty()) {
      unit = 1;
      while (unit < static_cast<int32_t>(unitNames_.size()) && unitNames_[static_cast<size_t>(unit)] != group)
        ++unit;
      if (unit == static_cast<int32_t>(unitNames_.size())) unitNames_.push_back(group);
    }
    unitOfParam_.push_back(unit);
  }
  // Seeded with the current preset, so a host that sends the current program again does not
  // switch.
  hostProgram_.store(plug_->GetCurrentPresetIdx(), std::memory_order_relaxed);
  plug_->ApplyAllParameters();
  // The host reads the values of a new instance: what applying them changed is no news to it.
  plug_->MarkParametersKnownToHost();
}

// Gives back the reference held on the host's handler.
PluginInstance::~PluginInstance() { SetComponentHandler(nullptr); }

void* PluginInstance::Query(const uint8_t* iid) {
  Face* face = nullptr;
  // All three identifiers lead to the component face.
  if (SameId(iid, v3_funknown_iid) || SameId(iid, v3_plugin_base_iid) || SameId(iid, v3_component_iid)) {
    face = &component_;
  } else if (SameId(iid, v3_audio_processor_iid)) {
    face = &processor_;
  } else if (SameId(iid, v3_edit_controller_iid)) {
    face = &controller_;
  } else if (SameId(iid, v3_unit_information_iid)) {
    face = &units_;
  } else if (SameId(iid, v3_process_context_requirements_iid)) {
    face = &contextRequirements_;
  } else if (SameId(iid, kEditorFilesIid.data()) && editorFiles_) {
    face = &files_;
  } else if (SameId(iid, kEditorViewIid.data()) && EditorView() != nullptr) {
    face = &view_;
  }
  if (face == nullptr) return nullptr;
  // The reference belongs to the caller.
  Ref();
  return face;
}

// Null both when there is no editor and when the editor is not also an IEditorView.
IEditorView* PluginInstance::EditorView() { return dynamic_cast<IEditorView*>(plug_->GetEditor()); }

v3_plugin_view** PluginInstance::CreateView(const char* name) {
  // Only the view named "editor" exists.
  if (name == nullptr || std::strcmp(name, "editor") != 0 || plug_->GetEditor() == nullptr) return nullptr;
  // One editor, so one view: a second would take the first one's window away.
  if (viewAlive_.exchange(true, std::memory_order_acq_rel)) return nullptr;
  return PlugView::Create(this, plug_->GetEditor());
}

uint32_t PluginInstance::Unref() {
  const uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  // The object is deleted by the release that takes the count to zero; nothing may touch it
  // afterwards.
  if (left == 0) delete this;
  return left;
}

int32_t PluginInstance::BusCount(int32_t mediaType, int32_t direction) const {
  // No audio input, one stereo output; one event input for the notes.
  if (mediaType == V3_AUDIO) return direction == V3_OUTPUT ? 1 : 0;
  if (mediaType == V3_EVENT) return direction == V3_INPUT ? 1 : 0;
  return 0;
}

v3_result PluginInstance::BusInfo(int32_t mediaType, int32_t direction, int32_t index,
                                  v3_bus_info* info) const {
  if (info == nullptr || index < 0 || index >= BusCount(mediaType, direction)) return V3_INVALID_ARG;
  std::memset(info, 0, sizeof *info);
  info->media_type = mediaType;
  info->direction = direction;
  // The event bus reports the 16 MIDI channels.
  info->channel_count = mediaType == V3_AUDIO ? 2 : kMidiChannels;
  CopyUtf16(info->bus_name, mediaType == V3_AUDIO ? kOutputBusName : kEventBusName);
  info->bus_type = V3_MAIN;
  info->flags = V3_DEFAULT_ACTIVE;
  return V3_OK;
}

v3_result PluginInstance::SetActive(bool active) {
  // What activation changes reaches the host with the next block or the editor's next tick, not
  // from inside this call.
  plug_->SetActive(active);
  return V3_OK;
}

namespace {

// Moves size bytes through the stream in as many calls as it takes; the count moved, short only when
// the stream ends, fails or stops taking bytes.
template <class Call>
int32_t Transfer(v3_bstream** stream, Call call, uint8_t* buffer, int32_t size) {
  int32_t done = 0;
  while (done < size) {
    int32_t moved = 0;
    // A call that fails, or reports OK with no bytes moved, ends the loop instead of spinning on
    // it. The std::min keeps a stream that claims more than was asked from pushing done past size.
    // For example, size 100 with moves of 60 then 40 returns 100; 60 then 0 returns 60.
    if (call(stream, buffer + done, size - done, &moved) != V3_OK || moved <= 0) break;
    done += std::min(moved, size - done);
  }
  return done;
}

int32_t Read(v3_bstream** stream, uint8_t* buffer, int32_t size) {
  return Transfer(stream, CallsOf(stream)->read, buffer, size);
}

}  // namespace

v3_result PluginInstance::GetState(v3_bstream** stream) {
  if (stream == nullptr) return V3_INVALID_ARG;
  try {
    iplug::ChunkBuffer chunk;
    // A plug-in that cannot save reports V3_FALSE, and nothing is written.
    if (!plug_->SaveState(chunk)) return V3_FALSE;
    // The bypass flag follows the plug-in's chunk, four bytes.
    chunk.PutInt32(plug_->IsBypassed() ? 1 : 0);
    // A stream that takes fewer bytes than the state has not stored it.
    const int32_t written = Transfer(stream, CallsOf(stream)->write, chunk.Data(), chunk.Size());
    return written == chunk.Size() ? V3_OK : V3_FALSE;
  } catch (const std::bad_alloc&) {
    return V3_NOMEM;
  }
}

v3_result PluginInstance::SetState(v3_bstream** stream) {
  if (stream == nullptr) return V3_INVALID_ARG;
  try {
    // The state's length is the length of a fresh save. A stream that ends before it is whole is
    // refused and changes nothing; the bypass flag after it is taken when the stream holds it.
    iplug::ChunkBuffer chunk;
    // Saving first gives the buffer its length; its contents are then overwritten by the read.
    plug_->SaveState(chunk);
    if (Read(stream, chunk.Data(), chunk.Size()) != chunk.Size()) return V3_FALSE;
    // Held until return, across the restore, the bypass flag and the push to the editor.
    iplug::IPlugBase::HostRestore restore(*plug_);
    const int position = plug_->RestoreState(chunk, 0);
    uint8_t flag[4];
    // Any nonzero byte sets bypass, so the flag reads the same in either byte order: 01 00 00 00
    // is bypassed. Older state without the flag leaves bypass as it is.
    if (Read(stream, flag, 4) == 4) plug_->SetBypassed((flag[0] | flag[1] | flag[2] | flag[3]) != 0);
    plug_->PushAllParametersToEditor();
    return position >= 0 ? V3_OK : V3_FALSE;
  } catch (const std::bad_alloc&) {
    return V3_NOMEM;
  }
}

v3_result PluginInstance::SetupProcessing(const v3_process_setup* setup) {
  if (setup == nullptr) return V3_INVALID_ARG;
  if (setup->symbolic_sample_size != V3_SAMPLE_32 && setup->symbolic_sample_size != V3_SAMPLE_64)
    return V3_FALSE;
  try {
    if (!plug_->SetStreamFormat(setup->sample_rate, setup->max_block_size)) return V3_FALSE;
  } catch (const std::bad_alloc&) {
    return V3_NOMEM;
  }
  // Kept only once the plug-in has accepted the new rate and block size.
  sampleSize_ = setup->symbolic_sample_size;
  return V3_OK;
}

bool PluginInstance::ApplyHostValue(v3_param_id id, double normalized) {
  // True only when the value switched programs; other ids return false even when they were
  // applied.
  if (!std::isfinite(normalized)) return false;
  normalized = Clamp01(normalized);
  if (id < static_cast<v3_param_id>(plug_->NParams())) {
    plug_->SetParameterFromHost(static_cast<int>(id), normalized);
  } else if (id == kBypassParamId) {
    // Bypass is a two-state switch split at the middle: 0.5 and above is on.
    plug_->SetBypassed(normalized >= 0.5);
  } else if (id == kProgramChangeParamId) {
    // One switch per change of the parameter: hosts send the same value again and again.
    const int program = static_cast<int>(std::lround(normalized * ProgramSteps()));
    if (hostProgram_.exchange(program, std::memory_order_acq_rel) == program) return false;
    if (!plug_->SwitchToPreset(program)) return false;
    // The host learns the program's values from the next block's output changes or handler calls.
    plug_->NotifyHostAllParameters();
    return true;
  }
  return false;
}

void PluginInstance::ApplyInputParameters(v3_param_changes** changes) {
  if (changes == nullptr) return;
  // One queue per parameter, and a bounded number of points of each, whatever the counts claim.
  const int32_t count = std::min(CallsOf(changes)->get_param_count(changes), plug_->NParams() + 2);
  for (int32_t i = 0; i < count; ++i) {
    v3_param_value_queue** queue = CallsOf(changes)->get_param_data(changes, i);
    if (queue == nullptr) continue;
    const v3_param_id id = CallsOf(queue)->get_param_id(queue);
    const int64_t points = CallsOf(queue)->get_point_count(queue);
    const int64_t taken = std::min<int64_t>(points, iplug::IPlugBase::kMaxPointsPerParameter);
    for (int64_t k = 0; k < taken; ++k) {
      // A longer queue is thinned evenly; its last point, the value the host ends on, is always read.
      const auto p = static_cast<int32_t>((k + 1) * points / taken - 1);
      int32_t offset = 0;
      double value = 0.0;
      if (CallsOf(queue)->get_point(queue, p, &offset, &value) != V3_OK) continue;
      // The plug-in's own parameters apply at their offsets within the block; the format's two
      // (bypass, program) before it.
      if (id < static_cast<v3_param_id>(plug_->NParams())) {
        if (std::isfinite(value)) plug_->QueueHostParameter(offset, static_cast<int>(id), Clamp01(value));
      } else {
        // Bypass and program points take effect at once, in order, with their offsets ignored.
        ApplyHostValue(id, value);
      }
    }
  }
}

void PluginInstance::QueueNoteEvents(v3_event_list** events) {
  if (events == nullptr) return;
  // No more of the list is read than the framework's queue holds, whatever its count claims.
  const uint32_t count =
      std::min<uint32_t>(CallsOf(events)->get_event_count(events), iplug::IPlugBase::kMaxEventsPerBlock);
  for (uint32_t i = 0; i < count; ++i) {
    v3_event event{};
    if (CallsOf(events)->get_event(events, static_cast<int32_t>(i), &event) != V3_OK) continue;
    // Only note events become MIDI messages.
    if (event.type == V3_EVENT_NOTE_ON) {
      const v3_event_note_on& note = event.note_on;
      // Events whose channel or pitch falls outside MIDI's range are dropped instead of being
      // folded in.
      if (note.channel < 0 || note.channel >= kMidiChannels || note.pitch < 0 || note.pitch > 127) continue;
      // The status byte carries the channel in its low bits: a note-on on channel 2 is 0x92, and a
      // note-off on channel 2 is 0x82.
      plug_->QueueHostMidi(event.sample_offset, 0x90 | note.channel, note.pitch,
                           iplug::VelocityToData2(note.velocity));
    } else if (event.type == V3_EVENT_NOTE_OFF) {
      const v3_event_note_off& note = event.note_off;
      if (note.channel < 0 || note.channel >= kMidiChannels || note.pitch < 0 || note.pitch > 127) continue;
      plug_->QueueHostMidi(event.sample_offset, 0x80 | note.channel, note.pitch, 0);
    }
  }
}

void PluginInstance::ReportOutputParameters(v3_param_changes** changes) {
  if (changes == nullptr) return;
  int index = 0;
  // Each pending change is sent as one point at offset 0, holding the parameter's current
  // normalized value. A change whose queue the host refuses is still popped, and so is not
  // reported later.
  while (plug_->PopParameterChange(&index)) {
    v3_param_id id = static_cast<v3_param_id>(index);
    int32_t queueIndex = 0;
    v3_param_value_queue** queue = CallsOf(changes)->add_param_data(changes, &id, &queueIndex);
    if (queue == nullptr) continue;
    int32_t pointIndex = 0;
    CallsOf(queue)->add_point(queue, 0, plug_->GetParam(index)->GetNormalized(), &pointIndex);
  }
}

v3_result PluginInstance::Process(v3_process_data* data) {
  if (data == nullptr || data->nframes < 0) return V3_INVALID_ARG;
  const int32_t frames = data->nframes;
  v3_audio_bus_buffers* out = data->num_output_buses > 0 ? data->outputs : nullptr;
  // A call with no frames or no output is a flush: its buffers are not checked, yet parameters
  // still apply and the plug-in still runs with an empty block.
  const bool rendering = frames > 0 && out != nullptr;
  if (rendering) {
    if (data->symbolic_sample_size != V3_SAMPLE_32 && data->symbolic_sample_size != V3_SAMPLE_64)
      return V3_INVALID_ARG;
    if (out->num_channels < 2 || out->channel_buffers_64 == nullptr ||
        out->channel_buffers_64[0] == nullptr || out->channel_buffers_64[1] == nullptr)
      return V3_INVALID_ARG;
  }
  const v3_process_context* context = data->ctx;
  // A context without a valid tempo passes 0.
  plug_->SetHostTempo(context != nullptr && (context->state & V3_PROCESS_CTX_TEMPO_VALID) ? context->bpm
                                                                                          : 0.0);

  // Held for the whole block, from the parameter input through the output report.
  iplug::CriticalSectionLock lock(plug_->Mutex());
  // Parameter changes reach the plug-in at their offsets, the notes in the pieces they fall in.
  ApplyInputParameters(data->input_params);
  if (!rendering) {
    plug_->ProcessBlock(static_cast<double**>(nullptr), 0, 0);
  } else {
    // Every channel is reported as carrying sound.
    out->channel_silence_bitset = 0;
    // Notes are read only when there is a block to place them in.
    QueueNoteEvents(data->input_events);
    if (data->symbolic_sample_size == V3_SAMPLE_64) {
      plug_->ProcessBlock(out->channel_buffers_64, 2, frames);
    } else {
      plug_->ProcessBlock(out->channel_buffers_32, 2, frames);
    }
  }
  ReportOutputParameters(data->output_params);
  return V3_OK;
}

v3_result PluginInstance::ParameterInfo(int32_t index, v3_param_info* info) const {
  // Indices run to NParams() + 1: the last two are bypass and program, in that order.
  if (info == nullptr || index < 0 || index >= plug_->NParams() + 2) return V3_INVALID_ARG;
  std::memset(info, 0, sizeof *info);
  info->unit_id = kRootUnitId;
  if (index == plug_->NParams()) {
    info->param_id = kBypassParamId;
    CopyUtf16(info->title, kBypassTitle);
    // One step means two states, off and on.
    info->step_count = 1;
    info->flags = V3_PARAM_CAN_AUTOMATE | V3_PARAM_IS_BYPASS | V3_PARAM_IS_LIST;
    return V3_OK;
  }
  if (index == plug_->NParams() + 1) {
    info->param_id = kProgramChangeParamId;
    CopyUtf16(info->title, kProgramTitle);
    // The program is not marked automatable; it changes only as a program change.
    info->step_count = ProgramSteps();
    info->flags = V3_PARAM_PROGRAM_CHANGE | V3_PARAM_IS_LIST;
    return V3_OK;
  }
  const iplug::AutomationParam* param = plug_->GetParam(index);
  info->param_id = static_cast<v3_param_id>(index);
  CopyUtf16(info->title, param->GetName());
  CopyUtf16(info->units, param->GetLabel());
  // Float64 parameters are continuous for the host: no step count.
  info->step_count = 0;
  info->default_normalised_value = param->GetDefaultNormalized();
  info->unit_id = unitOfParam_[static_cast<size_t>(index)];
  info->flags = V3_PARAM_CAN_AUTOMATE;
  return V3_OK;
}

v3_result PluginInstance::ValueText(v3_param_id id, double normalized, int16_t* text) const {
  if (text == nullptr || std::isnan(normalized)) return V3_INVALID_ARG;
  normalized = Clamp01(normalized);
  char buffer[128];
  if (id == kBypassParamId) {
    std::snprintf(buffer, sizeof buffer, "%s", normalized >= 0.5 ? "On" : "Off");
  } else if (id == kProgramChangeParamId) {
    const char* name = plug_->GetPresetName(static_cast<int>(std::lround(normalized * ProgramSteps())));
    // An unknown program prints as empty text.
    std::snprintf(buffer, sizeof buffer, "%s", name ? name : "");
  } else if (const iplug::AutomationParam* param = plug_->GetParam(static_cast<int>(id));
             param != nullptr && id < static_cast<v3_param_id>(plug_->NParams())) {
    // With min -24, max 24, a value of 0.75 and precision 1, the plain value 12 prints as "12.0".
    const double plain = param->Limit(param->GetMin() + (param->GetMax() - param->GetMin()) * normalized);
    std::snprintf(buffer, sizeof buffer, "%.*f", param->GetDisplayPrecision(), plain);
  } else {
    return V3_INVALID_ARG;
  }
  CopyUtf16(text, 128, buffer);
  return V3_OK;
}

v3_result PluginInstance::TextValue(v3_param_id id, const int16_t* text, double* normalized) const {
  if (text == nullptr || normalized == nullptr) return V3_INVALID_ARG;
  // At most 128 units of the host's text are read.
  const std::string typed = Utf16ToUtf8(text, 128);
  double number = 0.0;
  const bool isNumber = ParseNumber(typed, &number);
  if (id == kBypassParamId) {
    // Bypass accepts its own labels or any number, split at 0.5.
    if (typed == "On" || typed == "Off") {
      *normalized = typed == "On" ? 1.0 : 0.0;
    } else if (isNumber) {
      *normalized = number >= 0.5 ? 1.0 : 0.0;
    } else {
      return V3_FALSE;
    }
    return V3_OK;
  }
  if (id == kProgramChangeParamId) {
    for (int p = 0; p < plug_->NPresets(); ++p) {
      // A program name wins over a number; otherwise, with 4 steps, "3" gives 0.75.
      if (typed == plug_->GetPresetName(p)) {
        *normalized = static_cast<double>(p) / ProgramSteps();
        return V3_OK;
      }
    }
    if (!isNumber) return V3_FALSE;
    *normalized = Clamp01(std::round(number) / ProgramSteps());
    return V3_OK;
  }
  if (id >= static_cast<v3_param_id>(plug_->NParams())) return V3_INVALID_ARG;
  if (!isNumber) return V3_FALSE;
  *normalized = ToNormalized(id, number);
  return V3_OK;
}

double PluginInstance::ToPlain(v3_param_id id, double normalized) const {
  // NaN is read as 0, so the plain value is the low end of the range.
  if (std::isnan(normalized)) normalized = 0.0;
  normalized = Clamp01(normalized);
  if (id == kBypassParamId) return normalized >= 0.5 ? 1.0 : 0.0;
  if (id == kProgramChangeParamId) return std::round(normalized * ProgramSteps());
  // Ids past the plug-in's parameters that are neither bypass nor program pass through unchanged.
  if (id >= static_cast<v3_param_id>(plug_->NParams())) return normalized;
  const iplug::AutomationParam* param = plug_->GetParam(static_cast<int>(id));
  return param->Limit(param->GetMin() + (param->GetMax() - param->GetMin()) * normalized);
}

double PluginInstance::ToNormalized(v3_param_id id, double plain) const {
  if (std::isnan(plain)) return 0.0;
  if (id == kBypassParamId) return plain >= 0.5 ? 1.0 : 0.0;
  if (id == kProgramChangeParamId) return Clamp01(std::round(plain) / ProgramSteps());
  if (id >= static_cast<v3_param_id>(plug_->NParams())) return Clamp01(plain);
  const iplug::AutomationParam* param = plug_->GetParam(static_cast<int>(id));
  const double range = param->GetMax() - param->GetMin();
  // A parameter whose min equals its max maps to 0. With min 20 and max 20000, a plain value of
  // 10010 gives (10010 - 20) / 19980 = 0.5.
  return range > 0.0 ? Clamp01((param->Limit(plain) - param->GetMin()) / range) : 0.0;
}

double PluginInstance::Normalized(v3_param_id id) const {
  if (id == kBypassParamId) return plug_->IsBypassed() ? 1.0 : 0.0;
  // The current preset divided by the step count: preset 2 of 4 steps reads 0.5.
  if (id == kProgramChangeParamId) return static_cast<double>(plug_->GetCurrentPresetIdx()) / ProgramSteps();
  const iplug::AutomationParam* param =
      id < static_cast<v3_param_id>(plug_->NParams()) ? plug_->GetParam(static_cast<int>(id)) : nullptr;
  return param ? param->GetNormalized() : 0.0;
}

v3_result PluginInstance::SetNormalized(v3_param_id id, double normalized) {
  if (!std::isfinite(normalized)) return V3_INVALID_ARG;
  // Only the plug-in's own parameters and the two format ids are accepted.
  if (id >= static_cast<v3_param_id>(plug_->NParams()) && id != kBypassParamId && id != kProgramChangeParamId)
    return V3_INVALID_ARG;
  // Nothing goes back to the handler from inside this call: hosts change programs under their own
  // locks, and a restart requested there waits on them.
  ApplyHostValue(id, normalized);
  return V3_OK;
}

void PluginInstance::SetComponentHandler(v3_component_handler** handler) {
  // Setting the held handler again changes nothing. The new handler is referenced before the old
  // one is released, and null releases it.
  if (handler == handler_) return;
  if (handler != nullptr) v3_cpp_obj_ref(handler);
  if (handler_ != nullptr) v3_cpp_obj_unref(handler_);
  handler_ = handler;
}

void PluginInstance::NotifyHost() {
  // Without a handler, pending changes stay queued, and Process reports them as output changes
  // instead.
  if (handler_ == nullptr) return;
  int index = 0;
  while (plug_->PopParameterChange(&index)) {
    const v3_param_id id = static_cast<v3_param_id>(index);
    // Each change goes to the host as a full begin, perform and end edit.
    CallsOf(handler_)->begin_edit(handler_, id);
    CallsOf(handler_)->perform_edit(handler_, id, plug_->GetParam(index)->GetNormalized());
    CallsOf(handler_)->end_edit(handler_, id);
  }
  // A program switch asks the host to read all parameter values again, after the single edits.
  if (plug_->TakeProgramChange())
    CallsOf(handler_)->restart_component(handler_, V3_RESTART_PARAM_VALUES_CHANGED);
}

v3_result PluginInstance::UnitInfo(int32_t index, v3_unit_info* info) const {
  if (info == nullptr || index < 0 || index >= static_cast<int32_t>(unitNames_.size())) return V3_INVALID_ARG;
  std::memset(info, 0, sizeof *info);
  info->id = index;
  // The root has no parent (-1); every group unit hangs directly under it.
  info->parent_unit_id = index == kRootUnitId ? -1 : kRootUnitId;
  CopyUtf16(info->name, unitNames_[static_cast<size_t>(index)].c_str());
  // Only the root carries the program list.
  info->program_list_id = index == kRootUnitId ? kProgramListId : -1;
  return V3_OK;
}

v3_result PluginInstance::ProgramListInfo(int32_t index, v3_program_list_info* info) const {
  // Index 0 is the only list.
  if (info == nullptr || index != 0) return V3_INVALID_ARG;
  std::memset(info, 0, sizeof *info);
  info->id = kProgramListId;
  CopyUtf16(info->name, kProgramListName);
  info->programCount = plug_->NPresets();
  return V3_OK;
}

v3_result PluginInstance::ProgramName(int32_t listId, int32_t index, int16_t* name) const {
  const iplug::Preset* preset = plug_->GetPreset(index);
  // The preset lookup decides the range check: an index without a preset is refused.
  if (name == nullptr || listId != kProgramListId || preset == nullptr) return V3_INVALID_ARG;
  CopyUtf16(name, 128, preset->name.c_str());
  return V3_OK;
}

}  // namespace vst3

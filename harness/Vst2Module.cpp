/*
 * Loads a VST2 plug-in library, calls its entry point with HostCall, and drives the returned
 * effect through its dispatcher and function pointers. Open stores the module in the effect's
 * host_internal field, which is how the static HostCall finds the instance: it answers time
 * queries from time_ and records automate and display-update calls. RenderBlock applies queued
 * parameters first, then passes the block's MIDI events, then updates time_ and runs
 * process_double, so the plug-in sees events and parameter changes before it renders that block.
 * The destructor deactivates the effect if it is active, closes it, and then unloads the library.
 */
#include "harness/Vst2Module.h"

#include <cstring>

#include "harness/LoadedModule.h"

namespace harness {

namespace {

using Entry = vst2::Effect* (*)(vst2::HostCallback);

// Names read through the properties call carry their whole length.
std::string TextOf(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

// On each failure the null return destroys module, and its destructor unloads the library; effect_
// is null in those cases, so no close is dispatched.
std::unique_ptr<Vst2Module> Vst2Module::Open(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return std::unique_ptr<Vst2Module>();
  };
  std::unique_ptr<Vst2Module> module(new Vst2Module());
  std::string reason;
  module->handle_ = LoadModule(path, &reason);
  if (module->handle_ == nullptr) return fail("cannot load plug-in '" + path + "': " + reason);
  auto entry = reinterpret_cast<Entry>(ModuleSymbol(module->handle_, "VSTPluginMain"));
  // main is tried only when VSTPluginMain is not exported.
  if (entry == nullptr) entry = reinterpret_cast<Entry>(ModuleSymbol(module->handle_, "main"));
  if (entry == nullptr)
    return fail("'" + path + "' is not a VST2 plug-in: it exports neither VSTPluginMain nor main");
  module->effect_ = entry(HostCall);
  if (module->effect_ == nullptr) return fail("the plug-in '" + path + "' made no instance");
  if (module->effect_->magic_number != vst2::kEffectMagic) {
    module->effect_ = nullptr;
    return fail("the plug-in '" + path + "' returned no VST2 effect record");
  }
  // This must come before the first Dispatch: the plug-in may call back during open, and HostCall
  // reaches this instance only through host_internal.
  module->effect_->host_internal = module.get();
  module->Dispatch(vst2::kEffOpen);
  // A zero result leaves tools_ null, which HasEditorFiles and EditorView check before any use.
  module->tools_ = reinterpret_cast<vst2::ToolInterfaces*>(
      module->Dispatch(vst2::kEffVendorSpecific, vst2::kToolsIndex, vst2::kToolsValue));
  // With this reserve, RenderBlock's assign reallocates only for blocks carrying more than 4096
  // events.
  module->midi_.reserve(4096);
  return module;
}

Vst2Module::~Vst2Module() {
  if (effect_ != nullptr) {
    if (active_) SetActive(false);
    Dispatch(vst2::kEffClose);
  }
  if (handle_ != nullptr) UnloadModule(handle_);
}

// Only four opcodes get an answer; every other returns 0. The host fields are used only when self
// is non-null.
intptr_t Vst2Module::HostCall(vst2::Effect* effect, int32_t opcode, int32_t index, intptr_t, void*,
                              float opt) {
  auto* self = effect != nullptr ? static_cast<Vst2Module*>(effect->host_internal) : nullptr;
  switch (opcode) {
    case vst2::kHostVersion:
      return vst2::kInterfaceVersion;
    case vst2::kHostGetTime:
      // The plug-in gets a pointer into this module, which RenderBlock refreshes before each
      // process call.
      return self != nullptr ? reinterpret_cast<intptr_t>(&self->time_) : 0;
    case vst2::kHostAutomate:
      if (self != nullptr) self->automated_.emplace_back(index, opt);
      return 1;
    case vst2::kHostUpdateDisplay:
      if (self != nullptr) ++self->displayUpdates_;
      return 1;
    default:
      return 0;
  }
}

// This requires a non-null effect_, which holds for any module that Open returns.
intptr_t Vst2Module::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  return effect_->control(effect_, static_cast<VST_EFFECT_OPCODE>(opcode), index, value, ptr, opt);
}

bool Vst2Module::PrepareProcessing(double sampleRate, int32_t maxBlockSize) {
  time_.sampleRate = sampleRate;
  // Because && short-circuits, a refused sample rate skips the block-size call; time_.sampleRate
  // is updated either way.
  return Dispatch(vst2::kEffSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate)) != 0 &&
         Dispatch(vst2::kEffSetBlockSize, 0, maxBlockSize) != 0;
}

void Vst2Module::SetActive(bool active) {
  Dispatch(vst2::kEffMainsChanged, 0, active ? 1 : 0);
  active_ = active;
}

void Vst2Module::QueueParameter(int32_t index, double normalized) {
  pendingParameters_.emplace_back(index, normalized);
}

void Vst2Module::RenderBlock(const std::vector<BlockEvent>& events, double tempo, int64_t position,
                             double** outputs, int32_t frames) {
  for (const auto& [index, value] : pendingParameters_)
    effect_->set_parameter(effect_, static_cast<uint32_t>(index), static_cast<float>(value));
  pendingParameters_.clear();
  // The event list is built by hand in eventList_ as the header followed by one pointer per event,
  // and each pointer aims into midi_. Both buffers are members, so they outlive the dispatch call.
  if (!events.empty()) {
    midi_.assign(events.size(), vst2::MidiEvent{});
    // For example, 3 events take offsetof(Events, events) bytes plus 3 pointer slots, all zeroed.
    eventList_.assign(offsetof(vst2::Events, events) + events.size() * sizeof(vst2::Event*), 0);
    auto* list = reinterpret_cast<vst2::Events*>(eventList_.data());
    list->numEvents = static_cast<int32_t>(events.size());
    auto** slots = reinterpret_cast<vst2::Event**>(eventList_.data() + offsetof(vst2::Events, events));
    for (size_t i = 0; i < events.size(); ++i) {
      vst2::MidiEvent& midi = midi_[i];
      midi.type = vst2::kMidiEventType;
      midi.byteSize = sizeof midi;
      // The event's offset in frames from the start of this block.
      midi.deltaFrames = events[i].offset;
      midi.midiData[0] = static_cast<char>(events[i].status);
      midi.midiData[1] = static_cast<char>(events[i].data1);
      midi.midiData[2] = static_cast<char>(events[i].data2);
      slots[i] = reinterpret_cast<vst2::Event*>(&midi);
    }
    Dispatch(vst2::kEffProcessEvents, 0, 0, list);
  }
  time_.samplePos = static_cast<double>(position);
  time_.tempo = tempo;
  // A tempo of 0 or less leaves the tempo flag clear, so the tempo value is marked invalid.
  time_.flags = tempo > 0.0 ? vst2::kTimeTempoValid : 0;
  // No input buffers are passed, and outputs must hold frames samples per channel.
  effect_->process_double(effect_, nullptr, outputs, frames);
}

std::string Vst2Module::ParameterName(int32_t index) {
  vst2::ParameterProperties properties{};
  // A zero reply means no properties, so the name is empty.
  if (Dispatch(vst2::kEffGetParameterProperties, index, 0, &properties) == 0) return "";
  return TextOf(properties.label, sizeof properties.label);
}

std::string Vst2Module::ParameterLabel(int32_t index) {
  char text[64] = {};
  Dispatch(vst2::kEffGetParamLabel, index, 0, text);
  return TextOf(text, sizeof text);
}

std::string Vst2Module::ParameterText(int32_t index, double normalized) {
  // An out-of-range index returns empty without calling the plug-in. The current value is read
  // first and restored after the display call, so the parameter ends as it was.
  if (index < 0 || index >= effect_->num_params) return "";
  const float before = effect_->get_parameter(effect_, static_cast<uint32_t>(index));
  effect_->set_parameter(effect_, static_cast<uint32_t>(index), static_cast<float>(normalized));
  char text[64] = {};
  Dispatch(vst2::kEffGetParamDisplay, index, 0, text);
  effect_->set_parameter(effect_, static_cast<uint32_t>(index), before);
  return TextOf(text, sizeof text);
}

std::string Vst2Module::GetProgramName(int32_t index) {
  char text[64] = {};
  return Dispatch(vst2::kEffGetProgramNameIndexed, index, 0, text) != 0 ? TextOf(text, sizeof text) : "";
}

int32_t Vst2Module::GetCurrentProgram() { return static_cast<int32_t>(Dispatch(vst2::kEffGetProgram)); }

bool Vst2Module::SelectProgram(int32_t index) {
  if (index < 0 || index >= effect_->num_programs) return false;
  Dispatch(vst2::kEffSetProgram, 0, index);
  // Reading the program back makes the result false when the plug-in ignores the request.
  return GetCurrentProgram() == index;
}

bool Vst2Module::GetChunk(bool program, std::vector<uint8_t>& out) {
  void* data = nullptr;
  const intptr_t size = Dispatch(vst2::kEffGetChunk, program ? 1 : 0, 0, &data);
  // A size of zero or less, or no buffer, returns false and leaves out unchanged; otherwise the
  // plug-in's bytes are copied into out.
  if (size <= 0 || data == nullptr) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.assign(bytes, bytes + size);
  return true;
}

bool Vst2Module::SetChunk(bool program, const std::vector<uint8_t>& bytes) {
  // The dispatcher takes a non-const pointer, so the plug-in is given a copy rather than the
  // caller's bytes.
  std::vector<uint8_t> copy(bytes);
  return Dispatch(vst2::kEffSetChunk, program ? 1 : 0, static_cast<intptr_t>(copy.size()), copy.data()) != 0;
}

bool Vst2Module::SaveProgramFile(const char* path) {
  // Each of these file calls returns false when the plug-in offers no files interface.
  return HasEditorFiles() && tools_->files->SaveProgramFile(path);
}
bool Vst2Module::LoadProgramFile(const char* path) {
  return HasEditorFiles() && tools_->files->LoadProgramFile(path);
}
bool Vst2Module::ExportCurveCsv(const char* path) {
  return HasEditorFiles() && tools_->files->ExportCurveCsv(path);
}

}  // namespace harness

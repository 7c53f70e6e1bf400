/*
 * Adapts an iplug::IPlugBase plug-in to the VST2 effect record the host holds. The host calls
 * static functions stored in effect_, and each one recovers the instance through the magic number
 * and the effect_internal back pointer. Dispatch routes operations to the plug-in. MIDI handed
 * over by kEffProcessEvents is queued and replayed into the next processed block. Parameter
 * changes are drained to the host after every block and editor tick, while program changes are
 * reported only from idle and tick calls. State goes out and in as chunks that hold either one
 * program or a whole bank, and program files wrap a program chunk.
 */
#include "platform/vst2/IPlugVST.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/vst2/ProgramFile.h"

namespace vst2 {

namespace {

// Copies text into a host buffer of limit bytes, cut there and always terminated.
void CopyText(void* ptr, const char* text, int limit) {
  // A null buffer or a non-positive limit writes nothing.
  if (ptr == nullptr || limit <= 0) return;
  // Leaves room for the terminator. With limit 8 and "Frequency", the host gets "Frequen" and a
  // zero byte.
  const size_t length = text != nullptr ? strnlen(text, static_cast<size_t>(limit - 1)) : 0;
  char* out = static_cast<char*>(ptr);
  if (length > 0) std::memcpy(out, text, length);
  out[length] = '\0';
}

// A host's text read no further than limit bytes, whether or not it is terminated there.
std::string BoundedText(const void* ptr, int limit) {
  const char* text = static_cast<const char*>(ptr);
  // A host string with no zero byte in the first limit bytes is taken as exactly those bytes.
  // Callers check for null first.
  return std::string(text, strnlen(text, static_cast<size_t>(limit)));
}

int32_t ReadLittleInt32(const uint8_t* data) {
  // Assembled byte by byte, so the result is the same on any byte order. The bytes 01 00 00 00
  // give 1.
  return static_cast<int32_t>(static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                              (static_cast<uint32_t>(data[2]) << 16) |
                              (static_cast<uint32_t>(data[3]) << 24));
}

// The version as a decimal number: major x 10000 + minor x 100 + patch.
int32_t DecimalVersion(int32_t version) {
  // Takes the major version from the top 16 bits. 0x00010203 gives 1*10000 + 2*100 + 3 = 10203.
  return ((version >> 16) & 0xFFFF) * 10000 + ((version >> 8) & 0xFF) * 100 + (version & 0xFF);
}

}  // namespace

IPlugVST::IPlugVST(std::unique_ptr<iplug::IPlugBase> plug, HostCallback host)
    : plug_(std::move(plug)), host_(host), embedding_(plug_->GetEditor()) {
  const iplug::PluginConfig& config = plug_->Config();
  effect_.magic_number = kEffectMagic;
  effect_.control = DispatchCall;
  effect_.process = ProcessAccumulating;
  effect_.set_parameter = SetParameterCall;
  effect_.get_parameter = GetParameterCall;
  // A plug-in with no presets still reports one program.
  effect_.num_programs = std::max(1, plug_->NPresets());
  effect_.num_params = plug_->NParams();
  effect_.num_inputs = 0;
  // No inputs and a stereo output: Process refuses blocks without both output channels.
  effect_.num_outputs = 2;
  effect_.flags = kFlagCanReplacing | kFlagCanDoubleReplacing | kFlagProgramChunks |
                  (config.instrument ? kFlagIsSynth : 0) | (EditorView() != nullptr ? kFlagHasEditor : 0);
  effect_.delay = config.latency;
  effect_._unknown_float_00 = 1.0f;
  // The back pointer FromEffect returns for every call from the host.
  effect_.effect_internal = this;
  effect_.unique_id = config.uniqueId;
  effect_.version = DecimalVersion(config.version);
  effect_.process_float = ProcessFloat;
  effect_.process_double = ProcessDouble;
  if (iplug::IEditor* editor = plug_->GetEditor()) {
    editorRect_.right = static_cast<int16_t>(editor->Width());
    editorRect_.bottom = static_cast<int16_t>(editor->Height());
  }
  // Sized once, so queueing never allocates and a block holds at most kMaxEventsPerBlock events.
  events_.resize(iplug::IPlugBase::kMaxEventsPerBlock);
  // Every program and preset state has the size of the plug-in's own.
  iplug::ChunkBuffer state;
  plug_->SaveState(state);
  // SetChunk checks every incoming state against this size before applying it.
  stateSize_ = state.Size();
  // Undone in the destructor, so the plug-in keeps no pointer to a destroyed adapter.
  plug_->SetProgramFileFormat(this);
  plug_->ApplyAllParameters();
  // The host reads the values of a new instance: what applying them changed is no news to it.
  plug_->MarkParametersKnownToHost();
  tools_.editor = EditorView();
  // A window that ticks itself: edits made with the mouse reach the host after each of its ticks.
  embedding_.SetTickListener([this] { NotifyHost(true); });
}

IPlugVST::~IPlugVST() {
  embedding_.Close();
  plug_->SetProgramFileFormat(nullptr);
}

IPlugVST* IPlugVST::FromEffect(Effect* effect) {
  // Records this code did not fill in give nullptr, and every entry point then does nothing.
  return effect != nullptr && effect->magic_number == kEffectMagic
             ? static_cast<IPlugVST*>(effect->effect_internal)
             : nullptr;
}

void IPlugVST::SetEditorFiles(std::shared_ptr<iplug::IEditorFiles> files) {
  files_ = std::move(files);
  // tools_ holds a raw pointer, and files_ keeps the object it points to alive.
  tools_.files = files_.get();
}

iplug::IEditorView* IPlugVST::EditorView() const {
  // nullptr for an editor without IEditorView. This decides kFlagHasEditor and tools_.editor.
  return dynamic_cast<iplug::IEditorView*>(plug_->GetEditor());
}

intptr_t IPlugVST::DispatchCall(Effect* effect, VST_EFFECT_OPCODE opcode, int32_t index, intptr_t value,
                                void* ptr, float opt) {
  IPlugVST* self = FromEffect(effect);
  if (self == nullptr) return 0;
  // Handled here because Dispatch is a member: the instance is deleted and never touched again.
  if (static_cast<int32_t>(opcode) == kEffClose) {
    delete self;
    return 1;
  }
  try {
    return self->Dispatch(static_cast<int32_t>(opcode), index, value, ptr, opt);
  } catch (...) {
    // Nothing may cross the module boundary.
    return 0;
  }
}

intptr_t IPlugVST::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  const iplug::PluginConfig& config = plug_->Config();
  switch (opcode) {
    case kEffOpen:
      return 0;
    case kEffSetProgram:
      if (value < 0 || value >= plug_->NPresets()) return 0;
      {
        // The host chose the program and reads its values: it learns nothing back.
        iplug::IPlugBase::HostRestore restore(*plug_);
        plug_->SwitchToPreset(static_cast<int>(value));
      }
      // Drops the change the switch recorded, so the next NotifyHost(true) does not send
      // kHostUpdateDisplay for a program the host chose itself.
      plug_->TakeProgramChange();
      return 1;
    case kEffGetProgram:
      return plug_->GetCurrentPresetIdx();
    case kEffSetProgramName:
      if (ptr == nullptr) return 0;
      // The name is read no further than the 24-byte program-name limit.
      plug_->ModifyCurrentPreset(BoundedText(ptr, kMaxProgramNameLength).c_str());
      return 1;
    case kEffGetProgramName:
      CopyText(ptr, plug_->GetPresetName(plug_->GetCurrentPresetIdx()), kMaxProgramNameLength);
      return ptr != nullptr;
    case kEffGetProgramNameIndexed:
      // An index with no preset is refused before its name is read.
      if (ptr == nullptr || plug_->GetPreset(index) == nullptr) return 0;
      CopyText(ptr, plug_->GetPresetName(index), kMaxProgramNameLength);
      return 1;
    case kEffGetParamLabel:
    case kEffGetParamDisplay:
    case kEffGetParamName: {
      const iplug::AutomationParam* param = plug_->GetParam(index);
      if (param == nullptr || ptr == nullptr) return 0;
      if (opcode == kEffGetParamDisplay) {
        char text[128];
        // Formatted into a roomy buffer, then cut to the 8-byte limit: "1234.56 Hz" reaches the
        // host as "1234.56".
        param->GetDisplayText(text, sizeof text);
        CopyText(ptr, text, kMaxParamStringLength);
      } else if (opcode == kEffGetParamName) {
        CopyText(ptr, param->GetName(), kMaxParamNameLength);
      } else {
        CopyText(ptr, param->GetLabel(), kMaxParamStringLength);
      }
      return 1;
    }
    case kEffGetParameterProperties: {
      const iplug::AutomationParam* param = plug_->GetParam(index);
      if (param == nullptr || ptr == nullptr) return 0;
      // Zeroed, so every flag and unset field reads 0. All 152 bytes are then copied into the
      // host's record.
      ParameterProperties properties{};
      CopyText(properties.label, param->GetName(), sizeof properties.label);
      CopyText(properties.shortLabel, param->GetName(), sizeof properties.shortLabel);
      std::memcpy(ptr, &properties, sizeof properties);
      return 1;
    }
    case kEffCanBeAutomated:
      return plug_->GetParam(index) != nullptr;
    case kEffSetSampleRate:
      // A rate the framework does not prepare for is ignored: the last good one stays.
      if (!iplug::IPlugBase::IsSampleRateAccepted(opt)) return 0;
      sampleRate_ = opt;
      // Until a block size has arrived, the rate is only stored and the call succeeds.
      return blockSize_ < 1 || ApplyStreamFormat();
    case kEffSetBlockSize:
      // value is pointer-sized, so sizes outside int32 are refused instead of being cut.
      if (value < 1 || value > INT32_MAX) return 0;
      blockSize_ = static_cast<int32_t>(value);
      return ApplyStreamFormat();
    case kEffSetBlockSizeAndSampleRate:
      if (value < 1 || value > INT32_MAX) return 0;
      blockSize_ = static_cast<int32_t>(value);
      // A rejected rate keeps the last good one, while the new block size still applies.
      if (iplug::IPlugBase::IsSampleRateAccepted(opt)) sampleRate_ = opt;
      return ApplyStreamFormat();
    case kEffMainsChanged:
      SetActive(value != 0);
      return 1;
    case kEffProcessEvents:
      QueueEvents(static_cast<const Events*>(ptr));
      return 1;
    case kEffGetChunk: {
      // chunk_ is a member, so the pointer handed to the host stays valid until the next chunk
      // request. index nonzero asks for one program instead of the bank.
      if (ptr == nullptr || !GetChunk(index != 0, chunk_)) return 0;
      *static_cast<void**>(ptr) = chunk_.Data();
      return chunk_.Size();
    }
    case kEffSetChunk: {
      iplug::IPlugBase::HostRestore restore(*plug_);
      return ptr != nullptr && SetChunk(index != 0, static_cast<const uint8_t*>(ptr), value);
    }
    case kEffGetInputProperties:
      return 0;
    case kEffGetOutputProperties: {
      // Only the two stereo outputs exist.
      if (ptr == nullptr || index < 0 || index >= effect_.num_outputs) return 0;
      PinProperties pin{};
      CopyText(pin.label, index == 0 ? "Output Left" : "Output Right", sizeof pin.label);
      CopyText(pin.shortLabel, index == 0 ? "Out L" : "Out R", sizeof pin.shortLabel);
      pin.flags = kPinIsActive | kPinIsStereo;
      pin.arrangementType = kSpeakerArrangementStereo;
      std::memcpy(ptr, &pin, sizeof pin);
      return 1;
    }
    case kEffGetPlugCategory:
      return kPlugCategorySynth;
    case kEffGetEffectName:
      CopyText(ptr, config.effectName, kMaxEffectNameLength);
      return ptr != nullptr;
    case kEffGetVendorString:
      CopyText(ptr, config.makerName, kMaxVendorStringLength);
      return ptr != nullptr;
    case kEffGetProductString:
      CopyText(ptr, config.effectName, kMaxProductStringLength);
      return ptr != nullptr;
    case kEffGetVendorVersion:
      return DecimalVersion(config.version);
    case kEffVendorSpecific:
      // The address of tools_ is returned only for the exact index and value pair.
      return index == kToolsIndex && value == kToolsValue ? reinterpret_cast<intptr_t>(&tools_) : 0;
    case kEffCanDo: {
      if (ptr == nullptr) return 0;
      const std::string what = BoundedText(ptr, 64);
      return what == "receiveVstEvents" || what == "receiveVstMidiEvent" || what == "receiveVstTimeInfo" ? 1
                                                                                                         : 0;
    }
    case kEffGetVstVersion:
      return kInterfaceVersion;
    case kEffSetProcessPrecision:
      return 1;
    case kEffGetNumMidiInputChannels:
      return 16;
    case kEffEditGetRect:
    case kEffEditOpen:
    case kEffEditClose:
    case kEffEditIdle:
      return EditorCall(opcode, ptr);
    default:
      return 0;
  }
}

bool IPlugVST::ApplyStreamFormat() {
  // Fails until a block size has been set.
  return blockSize_ >= 1 && plug_->SetStreamFormat(sampleRate_, blockSize_);
}

void IPlugVST::SetActive(bool active) {
  plug_->SetActive(active);
  // Deactivation prepares the stream again, which leaves every voice and unit at rest.
  if (!active && blockSize_ >= 1) plug_->SetStreamFormat(sampleRate_, blockSize_);
  // What activation changed reaches the host with the next block or idle call: hosts are not ready
  // for calls back from inside this one.
}

void IPlugVST::QueueEvents(const Events* events) {
  if (events == nullptr) return;
  // Hosts allocate the record with numEvents entries although it declares two: walk them through a
  // pointer, since indexing the declared array past its second entry is undefined.
  const Event* const* list = events->events;
  // eventCount_ is reset only by Process, so several event calls before one block add up. Events
  // beyond the buffer's size are dropped.
  for (int32_t i = 0; i < events->numEvents && eventCount_ < static_cast<int>(events_.size()); ++i) {
    const Event* event = list[i];
    // Only MIDI events reach the plug-in; system-exclusive and unknown kinds are ignored.
    if (event == nullptr || event->type != kMidiEventType) continue;
    const auto* midi = reinterpret_cast<const MidiEvent*>(event);
    iplug::MidiMessage message;
    // Messages MakeMidiMessage rejects are left out of the queue.
    if (iplug::MakeMidiMessage(midi->deltaFrames, static_cast<uint8_t>(midi->midiData[0]),
                               static_cast<uint8_t>(midi->midiData[1]),
                               static_cast<uint8_t>(midi->midiData[2]), &message))
      events_[static_cast<size_t>(eventCount_++)] = message;
  }
}

void IPlugVST::ReadHostTempo() {
  double tempo = 0.0;
  if (host_ != nullptr) {
    // The host returns the record's address as its integer result. The tempo stays 0 without a
    // host or without the valid flag.
    const auto* time =
        reinterpret_cast<const TimeInfo*>(host_(&effect_, kHostGetTime, 0, kTimeTempoValid, nullptr, 0.0f));
    if (time != nullptr && (time->flags & kTimeTempoValid) != 0) tempo = time->tempo;
  }
  plug_->SetHostTempo(tempo);
}

template <class Sample, class... Mode>
void IPlugVST::Process(Effect* effect, Sample** outputs, int32_t frames, Mode... mode) {
  IPlugVST* self = FromEffect(effect);
  // Both output channels and a positive frame count are needed, or the block is left untouched.
  if (self == nullptr || outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr || frames <= 0)
    return;
  self->ReadHostTempo();
  iplug::IPlugBase& plug = *self->plug_;
  for (int e = 0; e < self->eventCount_; ++e) {
    const iplug::MidiMessage& event = self->events_[static_cast<size_t>(e)];
    plug.QueueHostMidi(event.offset, event.status, event.data1, event.data2);
  }
  self->eventCount_ = 0;
  // mode is empty for doubles, false for the replacing float call and true for the accumulating
  // one, and is forwarded unchanged.
  plug.ProcessBlock(outputs, 2, frames, mode...);
  self->NotifyHost(false);
}

void IPlugVST::ProcessDouble(Effect* effect, const double* const*, double** outputs, int32_t frames) {
  Process(effect, outputs, frames);
}

void IPlugVST::ProcessFloat(Effect* effect, const float* const*, float** outputs, int32_t frames) {
  Process(effect, outputs, frames, false);
}

void IPlugVST::ProcessAccumulating(Effect* effect, const float* const*, float** outputs, int32_t frames) {
  Process(effect, outputs, frames, true);
}

void IPlugVST::SetParameterCall(Effect* effect, uint32_t index, float value) {
  IPlugVST* self = FromEffect(effect);
  // Out-of-range indices and NaN are ignored. Other values are clamped to 0..1, so 1.7 sets 1.0.
  if (self == nullptr || index >= static_cast<uint32_t>(self->plug_->NParams()) || std::isnan(value)) return;
  self->plug_->SetParameterFromHost(static_cast<int>(index),
                                    std::clamp(static_cast<double>(value), 0.0, 1.0));
}

float IPlugVST::GetParameterCall(Effect* effect, uint32_t index) {
  IPlugVST* self = FromEffect(effect);
  if (self == nullptr || index >= static_cast<uint32_t>(self->plug_->NParams())) return 0.0f;
  return static_cast<float>(self->plug_->GetParam(static_cast<int>(index))->GetNormalized());
}

void IPlugVST::NotifyHost(bool programChanges) {
  int index = 0;
  // Every pending change is drained, even without a host, so none of them piles up.
  while (plug_->PopParameterChange(&index)) {
    const iplug::AutomationParam* param = plug_->GetParam(index);
    if (param != nullptr && host_ != nullptr)
      host_(&effect_, kHostAutomate, index, 0, nullptr, static_cast<float>(param->GetNormalized()));
  }
  // Program changes go out only from the host's user-interface calls, never from inside a block.
  if (programChanges && plug_->TakeProgramChange() && host_ != nullptr)
    host_(&effect_, kHostUpdateDisplay, 0, 0, nullptr, 0.0f);
}

intptr_t IPlugVST::EditorCall(int32_t opcode, void* ptr) {
  if (plug_->GetEditor() == nullptr) return 0;
  switch (opcode) {
    case kEffEditGetRect:
      if (ptr == nullptr) return 0;
      *static_cast<EditorRect**>(ptr) = &editorRect_;
      return 1;
    case kEffEditOpen:
      // The host's parent window id.
      return embedding_.Open(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(ptr)));
    case kEffEditClose:
      embedding_.Close();
      return 1;
    case kEffEditIdle:
      embedding_.Idle();
      // Edits made in the editor reach the host after each idle call.
      NotifyHost(true);
      return 1;
    default:
      return 0;
  }
}

bool IPlugVST::GetChunk(bool program, iplug::ChunkBuffer& out) {
  iplug::CriticalSectionLock lock(plug_->Mutex());
  out.Clear();
  // A bank is saved only after the live values are stored into the current preset.
  if (!program) plug_->ModifyCurrentPreset();
  // Layout: magic and version, then either one state, or for each preset a name length, the name,
  // an initialised byte and, if set, its state.
  out.PutInt32(kChunkMagic);
  out.PutInt32(kChunkVersion);
  if (program) return plug_->SaveState(out);
  for (int i = 0; i < plug_->NPresets(); ++i) {
    const iplug::Preset* preset = plug_->GetPreset(i);
    out.PutInt32(static_cast<int32_t>(preset->name.size()));
    out.PutBytes(preset->name.data(), static_cast<int>(preset->name.size()));
    const uint8_t initialised = preset->initialized ? 1 : 0;
    out.PutBytes(&initialised, 1);
    if (preset->initialized) out.PutChunk(preset->chunk);
  }
  return true;
}

bool IPlugVST::SetChunk(bool program, const uint8_t* data, int64_t size) {
  if (data == nullptr || size < 0 || size > (int64_t{1} << 30)) return false;
  int64_t position = 0;
  int32_t version = 0;
  // Data without the magic counts as version 0 from offset 0, which makes it a bare program state.
  if (size >= 8 && ReadLittleInt32(data) == kChunkMagic) {
    version = ReadLittleInt32(data + 4);
    position = 8;
  }
  const int presets = plug_->NPresets();
  const bool isProgram = program || version < kChunkVersion;
  // The whole chunk is checked before anything is applied.
  if (isProgram) {
    if (size - position < stateSize_) return false;
  } else {
    int64_t p = position;
    for (int i = 0; i < presets; ++i) {
      // Each entry needs at least a 4-byte length and the initialised byte.
      if (size - p < 5) return false;
      const int32_t length = ReadLittleInt32(data + p);
      p += 4;
      // The length must leave room for the initialised byte after the name.
      if (length < 0 || length > size - p - 1) return false;
      p += length;
      const bool initialised = data[p++] != 0;
      if (initialised) {
        if (size - p < stateSize_) return false;
        p += stateSize_;
      }
    }
  }

  iplug::ChunkBuffer chunk;
  // The size bound of 1<<30 above keeps this int conversion in range.
  chunk.PutBytes(data, static_cast<int>(size));
  iplug::CriticalSectionLock lock(plug_->Mutex());
  if (isProgram) {
    // A negative result from RestoreState is a failure, and nothing more is stored.
    if (plug_->RestoreState(chunk, static_cast<int>(position)) < 0) return false;
    // The restored state also becomes the current preset's stored state.
    plug_->ModifyCurrentPreset();
  } else {
    int p = static_cast<int>(position);
    iplug::ChunkBuffer state;
    for (int i = 0; i < presets; ++i) {
      int32_t length = 0;
      p = chunk.GetInt32(&length, p);
      // Names longer than a preset holds are cut.
      std::string name(reinterpret_cast<const char*>(chunk.Data() + p), static_cast<size_t>(length));
      p += length;
      const bool initialised = chunk.Data()[p++] != 0;
      if (initialised) {
        // Each initialised preset passes through the live plug-in, which is read back as the
        // preset's state. The switch afterwards reloads the current preset.
        if (plug_->RestoreState(chunk, p) < 0) return false;
        p += stateSize_;
        state.Clear();
        plug_->SaveState(state);
      }
      plug_->StorePreset(i, name.c_str(), initialised ? &state : nullptr);
    }
    plug_->SwitchToPreset(plug_->GetCurrentPresetIdx());
  }
  // The editor shows the values that were just loaded.
  plug_->PushAllParametersToEditor();
  return true;
}

bool IPlugVST::MakeProgramFile(std::vector<uint8_t>& out) {
  iplug::ChunkBuffer chunk;
  if (!GetChunk(true, chunk)) return false;
  const iplug::PluginConfig& config = plug_->Config();
  ProgramFileHeader header;
  header.uniqueId = config.uniqueId;
  header.version = DecimalVersion(config.version);
  header.parameterCount = plug_->NParams();
  header.name = plug_->GetPresetName(plug_->GetCurrentPresetIdx());
  WriteProgramFileBytes(header, chunk.Data(), chunk.Size(), out);
  return true;
}

bool IPlugVST::TakeProgramFile(const uint8_t* data, int64_t size) {
  ProgramFileHeader header;
  const uint8_t* chunk = nullptr;
  int64_t chunkSize = 0;
  if (!ReadProgramFileBytes(data, size, &header, &chunk, &chunkSize)) return false;
  // A file made for another plug-in identity is refused.
  if (header.uniqueId != plug_->Config().uniqueId) return false;
  iplug::CriticalSectionLock lock(plug_->Mutex());
  if (!SetChunk(true, chunk, chunkSize)) return false;
  // A file without a name keeps the current program name.
  if (!header.name.empty()) plug_->ModifyCurrentPreset(header.name.c_str());
  plug_->NotifyHostProgramChange();
  return true;
}

bool IPlugVST::WriteProgramFile(const char* path) {
  std::vector<uint8_t> bytes;
  // A null path fails before anything is built.
  return path != nullptr && MakeProgramFile(bytes) && WriteWholeFile(path, bytes);
}

bool IPlugVST::ReadProgramFile(const char* path) {
  std::vector<uint8_t> bytes;
  return path != nullptr && ReadWholeFile(path, kMaxProgramFileSize, bytes) &&
         TakeProgramFile(bytes.data(), static_cast<int64_t>(bytes.size()));
}

}  // namespace vst2

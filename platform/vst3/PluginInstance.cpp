#include "platform/vst3/PluginInstance.h"

#include <cstdio>

namespace vst3 {

namespace {

template <size_t N>
void CopyText(char (&destination)[N], const char* source) {
  std::snprintf(destination, N, "%s", source ? source : "");
}

}  // namespace

PluginInstance::PluginInstance(std::unique_ptr<iplug::IPlugBase> plug) : plug_(std::move(plug)) {
  unitNames_.push_back("Root");
  for (int i = 0; i < plug_->NParams(); ++i) {
    const std::string group = plug_->GetParam(i)->GetGroup();
    int32_t unit = UnitInfo::kRootUnitId;
    if (!group.empty()) {
      unit = 1;
      while (unit < static_cast<int32_t>(unitNames_.size()) && unitNames_[static_cast<size_t>(unit)] != group)
        ++unit;
      if (unit == static_cast<int32_t>(unitNames_.size())) unitNames_.push_back(group);
    }
    unitOfParam_.push_back(unit);
  }
  plug_->ApplyAllParameters();
}

bool PluginInstance::SetupProcessing(double sampleRate, int32_t maxBlockSize) {
  return plug_->SetStreamFormat(sampleRate, maxBlockSize);
}

void PluginInstance::Process(ProcessData& data) {
  plug_->SetHostTempo(data.tempoValid ? data.tempo : 0.0);
  iplug::CriticalSectionLock lock(plug_->Mutex());
  // Parameter changes reach the plug-in before the block's MIDI and the block itself.
  for (int32_t i = 0; data.paramChanges != nullptr && i < data.numParamChanges; ++i) {
    plug_->SetParameterFromHost(data.paramChanges[i].id, data.paramChanges[i].value);
  }
  // Only note events become MIDI messages.
  for (int32_t i = 0; data.events != nullptr && i < data.numEvents; ++i) {
    const NoteEvent& event = data.events[i];
    if (event.channel < 0 || event.channel > 15) continue;
    if (event.type == NoteEvent::kNoteOn) {
      plug_->QueueHostMidi(event.sampleOffset, 0x90 | event.channel, event.pitch,
                           iplug::VelocityToData2(event.velocity));
    } else if (event.type == NoteEvent::kNoteOff) {
      plug_->QueueHostMidi(event.sampleOffset, 0x80 | event.channel, event.pitch, 0);
    }
  }
  plug_->ProcessBlock(data.outputs, data.numOutputs, data.numSamples);
}

bool PluginInstance::GetParameterInfo(int32_t index, ParameterInfo* info) {
  const iplug::AutomationParam* param = plug_->GetParam(index);
  if (param == nullptr || info == nullptr) return false;
  *info = ParameterInfo{};
  info->id = index;
  CopyText(info->title, param->GetName());
  CopyText(info->units, param->GetLabel());
  // Float64 parameters are continuous for the host: no step count.
  info->stepCount = 0;
  info->defaultNormalizedValue = param->GetDefaultNormalized();
  info->unitId = unitOfParam_[static_cast<size_t>(index)];
  info->precision = param->GetDisplayPrecision();
  info->flags = ParameterInfo::kCanAutomate;
  return true;
}

double PluginInstance::GetParamNormalized(int32_t id) {
  const iplug::AutomationParam* param = plug_->GetParam(id);
  return param ? param->GetNormalized() : 0.0;
}

bool PluginInstance::GetParamStringByValue(int32_t id, double normalized, char* text, int32_t size) {
  const iplug::AutomationParam* param = plug_->GetParam(id);
  if (param == nullptr || text == nullptr || size <= 0) return false;
  const double plain = param->Limit(param->GetMin() + (param->GetMax() - param->GetMin()) * normalized);
  std::snprintf(text, static_cast<size_t>(size), "%.*f", param->GetDisplayPrecision(), plain);
  return true;
}

bool PluginInstance::GetUnitInfo(int32_t index, UnitInfo* info) {
  if (info == nullptr || index < 0 || index >= GetUnitCount()) return false;
  *info = UnitInfo{};
  info->id = index;
  info->parentUnitId = index == UnitInfo::kRootUnitId ? UnitInfo::kNoParentUnitId : UnitInfo::kRootUnitId;
  CopyText(info->name, unitNames_[static_cast<size_t>(index)].c_str());
  return true;
}

bool PluginInstance::PopParameterChange(int32_t* id, double* normalized) {
  int index = 0;
  if (!plug_->PopParameterChange(&index)) return false;
  if (id) *id = index;
  if (normalized) *normalized = plug_->GetParam(index)->GetNormalized();
  return true;
}

bool PluginInstance::GetProgramName(int32_t index, char* name, int32_t size) {
  const iplug::Preset* preset = plug_->GetPreset(index);
  if (preset == nullptr || name == nullptr || size <= 0) return false;
  std::snprintf(name, static_cast<size_t>(size), "%s", preset->name.c_str());
  return true;
}

bool PluginInstance::GetState(IByteStream& stream) {
  iplug::ChunkBuffer chunk;
  if (!plug_->SaveState(chunk)) return false;
  chunk.PutInt32(plug_->IsBypassed() ? 1 : 0);
  return stream.Write(chunk.Data(), chunk.Size()) == chunk.Size();
}

bool PluginInstance::SetState(IByteStream& stream) {
  // The state's length is the length of a fresh save; a shorter stream restores what it holds.
  iplug::ChunkBuffer chunk;
  plug_->SaveState(chunk);
  const int32_t wanted = chunk.Size();
  const int32_t got = stream.Read(chunk.Data(), wanted);
  chunk.Resize(got > 0 ? got : 0);
  const int position = plug_->RestoreState(chunk, 0);
  uint8_t flag[4];
  if (stream.Read(flag, 4) == 4) {
    plug_->SetBypassed((flag[0] | flag[1] | flag[2] | flag[3]) != 0);
  }
  plug_->PushAllParametersToEditor();
  return position >= 0;
}

}  // namespace vst3

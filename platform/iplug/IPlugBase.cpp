/*
 * Implements the framework base that a format wrapper drives: parameters, presets, host change
 * reporting and block rendering, with the hooks run under one re-entrant mutex. A host block is
 * queued with QueueHostMidi and QueueHostParameter, then ProcessBlock hands it to RenderPieces,
 * which sorts the points, cuts the block at point offsets and at the prepared block size, passes
 * events to ReceiveMidi and calls RenderBlock once per piece. Parameter changes made by the
 * plug-in go into changedParams_, and PopParameterChange filters them against hostKnown_, the
 * value the host last saw. Until SetStreamFormat succeeds, blockSize_ stays 0 and every block is
 * silent.
 */
#include "platform/iplug/IPlugBase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/iplug/DenormalGuard.h"

namespace iplug {

// hostKnown_ and pendingPoints_ get at least one slot even with no parameters; the point pool is
// shared by all parameters, e.g. 10 parameters give 160 points per block.
IPlugBase::IPlugBase(const PluginConfig& config)
    : config_(config),
      params_(static_cast<size_t>(std::max(config.parameterCount, 0))),
      presets_(static_cast<size_t>(std::max(config.presetCount, 0))),
      changedParams_(std::max(config.parameterCount, 0)),
      hostKnown_(
          std::make_unique<std::atomic<double>[]>(static_cast<size_t>(std::max(config.parameterCount, 1)))),
      pendingMidi_(kMaxEventsPerBlock),
      pendingPoints_(static_cast<size_t>(std::max(config.parameterCount, 1)) * kMaxPointsPerParameter) {
  // NaN equals no value, not even itself, so each index's first PopParameterChange is reported
  // unless MarkParametersKnownToHost ran.
  for (int i = 0; i < std::max(config.parameterCount, 1); ++i)
    hostKnown_[i].store(std::numeric_limits<double>::quiet_NaN(), std::memory_order_relaxed);
}

IPlugBase::~IPlugBase() = default;

void IPlugBase::RenderBlock(double** inputs, double** outputs, int frames) {
  (void)inputs;
  // The default renders silence on both channels.
  Silence(outputs, 2, frames);
}

AutomationParam* IPlugBase::GetParam(int index) {
  return index >= 0 && index < NParams() ? &params_[static_cast<size_t>(index)] : nullptr;
}

const AutomationParam* IPlugBase::GetParam(int index) const {
  return index >= 0 && index < NParams() ? &params_[static_cast<size_t>(index)] : nullptr;
}

bool IPlugBase::SerializeParams(ChunkBuffer& chunk) {
  CriticalSectionLock lock(mutex_);
  // Plain values go out, not normalised ones, so UnserializeParams reads them back with Set.
  for (const AutomationParam& param : params_) chunk.PutDouble(param.Value());
  return true;
}

int IPlugBase::UnserializeParams(const ChunkBuffer& chunk, int position) {
  CriticalSectionLock lock(mutex_);
  if (position >= 0) {
    for (AutomationParam& param : params_) {
      double value = 0.0;
      position = chunk.GetDouble(&value, position);
      // A short chunk drops this parameter to its minimum, leaves the later ones as they were and
      // returns the negative position.
      if (position < 0) {
        param.Set(param.GetMin());
        break;
      }
      param.Set(value);
    }
    // During a host restore the values just read count as known, so only what ParameterChanged
    // changes afterwards is reported.
    if (hostRestoring_ > 0) MarkParametersKnownToHost();
  }
  // Runs even when position was negative on entry.
  ApplyAllParameters();
  return position;
}

void IPlugBase::SetParameterFromEditor(int index, double normalized) {
  AutomationParam* param = GetParam(index);
  if (param == nullptr) return;
  CriticalSectionLock lock(mutex_);
  param->SetFromNormalized(normalized);
  // The queue keeps each index once until popped; PopParameterChange reads the value then.
  changedParams_.Push(index);
  ParameterChanged(index);
}

void IPlugBase::SetParameterFromHost(int index, double normalized) {
  AutomationParam* param = GetParam(index);
  if (param == nullptr) return;
  CriticalSectionLock lock(mutex_);
  param->SetFromNormalized(normalized);
  // The host set this value, so it is recorded as known and not echoed back.
  hostKnown_[index].store(param->Value(), std::memory_order_relaxed);
  ParameterChanged(index);
  // Automation shows on the editor's controls.
  if (editor_) editor_->PushParameterToControls(index, param->Value(), false);
}

void IPlugBase::ApplyAllParameters() {
  CriticalSectionLock lock(mutex_);
  // Callers such as UnserializeParams already hold the lock; the mutex being re-entrant lets this
  // nest.
  for (int i = 0; i < NParams(); ++i) ParameterChanged(i);
}

const Preset* IPlugBase::GetPreset(int index) const {
  return index >= 0 && index < NPresets() ? &presets_[static_cast<size_t>(index)] : nullptr;
}

const char* IPlugBase::GetPresetName(int index) const {
  const Preset* preset = GetPreset(index);
  // An unknown index yields an empty string, never null.
  return preset ? preset->name.c_str() : "";
}

bool IPlugBase::AddPresetFromChunk(const char* name, const ChunkBuffer& chunk) {
  CriticalSectionLock lock(mutex_);
  for (Preset& preset : presets_) {
    if (!preset.initialized) {
      preset.initialized = true;
      // The name is cut to 255 characters; a null name becomes empty.
      preset.name = std::string(name ? name : "").substr(0, Preset::kMaxNameLength);
      preset.chunk = chunk;
      return true;
    }
  }
  return false;
}

bool IPlugBase::SwitchToPreset(int index) {
  if (GetPreset(index) == nullptr) return false;
  CriticalSectionLock lock(mutex_);
  Preset& preset = presets_[static_cast<size_t>(index)];
  // A never-initialised preset first snapshots the current state, so switching to it keeps the
  // sound.
  if (!preset.initialized) {
    preset.chunk.Clear();
    SaveState(preset.chunk);
    preset.initialized = true;
  }
  // The position RestoreState returns is not checked.
  RestoreState(preset.chunk, 0);
  currentPreset_ = index;
  // The editor shows the preset's values and name.
  PushAllParametersToEditor();
  if (editor_) editor_->PresetChanged();
  return true;
}

void IPlugBase::ModifyCurrentPreset(const char* name) {
  CriticalSectionLock lock(mutex_);
  if (GetPreset(currentPreset_) == nullptr) return;
  Preset& preset = presets_[static_cast<size_t>(currentPreset_)];
  preset.chunk.Clear();
  SaveState(preset.chunk);
  preset.initialized = true;
  // An empty name keeps the preset's own.
  if (name != nullptr && name[0] != '\0') preset.name = std::string(name).substr(0, Preset::kMaxNameLength);
  if (editor_) editor_->PresetChanged();
}

bool IPlugBase::StorePreset(int index, const char* name, const ChunkBuffer* chunk) {
  if (GetPreset(index) == nullptr) return false;
  CriticalSectionLock lock(mutex_);
  Preset& preset = presets_[static_cast<size_t>(index)];
  preset.name = std::string(name ? name : "").substr(0, Preset::kMaxNameLength);
  // Without a chunk the preset is uninitialised again, so the next SwitchToPreset snapshots the
  // current state.
  preset.initialized = chunk != nullptr;
  if (chunk != nullptr) {
    preset.chunk = *chunk;
  } else {
    preset.chunk.Clear();
  }
  return true;
}

void IPlugBase::AfterProgramChange() {
  NotifyHostProgramChange();
  // Every index is queued, but PopParameterChange still skips values the host already knows.
  NotifyHostAllParameters();
}

bool IPlugBase::PopParameterChange(int* index) {
  int popped = 0;
  while (changedParams_.Pop(&popped)) {
    const double value = params_[static_cast<size_t>(popped)].Value();
    // A value set back to the one the host knows, or set again unchanged, is no news to it.
    if (hostKnown_[popped].exchange(value, std::memory_order_relaxed) == value) continue;
    *index = popped;
    return true;
  }
  return false;
}

void IPlugBase::MarkParametersKnownToHost() {
  for (int i = 0; i < NParams(); ++i)
    hostKnown_[i].store(params_[static_cast<size_t>(i)].Value(), std::memory_order_relaxed);
}

void IPlugBase::NotifyHostAllParameters() {
  // Push ignores indices already queued, so none is doubled.
  for (int i = 0; i < NParams(); ++i) changedParams_.Push(i);
}

bool IPlugBase::SetStreamFormat(double sampleRate, int blockSize) {
  // NaN fails both range comparisons and is refused.
  if (!IsSampleRateAccepted(sampleRate) || blockSize < 1) return false;
  CriticalSectionLock lock(mutex_);
  sampleRate_ = sampleRate;
  // A host size of 16384 stores 8192, and longer blocks are rendered in pieces.
  blockSize_ = std::min(blockSize, kMaxRenderFrames);
  const size_t n = static_cast<size_t>(blockSize_);
  // Grow only: the buffers never shrink while a host might still send the older, larger size.
  if (silentInput_.size() < n) silentInput_.assign(n, 0.0);
  for (std::vector<double>& spare : spareOutputs_) {
    if (spare.size() < n) spare.assign(n, 0.0);
  }
  PrepareStream();
  return true;
}

void IPlugBase::SetHostTempo(double bpm) {
  // NaN, infinities, zero and negatives all store 0.
  hostTempo_.store(std::isfinite(bpm) && bpm > 0.0 ? bpm : 0.0, std::memory_order_relaxed);
}

void IPlugBase::SetActive(bool active) {
  active_.store(active, std::memory_order_relaxed);
  ActivationChanged(active);
}

bool IPlugBase::QueueHostMidi(int32_t offset, int status, int data1, int data2) {
  // The count is reset when the block renders; more than 4096 events in one block are refused.
  if (pendingMidiCount_ >= kMaxEventsPerBlock) return false;
  MidiMessage message;
  if (!MakeMidiMessage(offset, status, data1, data2, &message)) return false;
  pendingMidi_[static_cast<size_t>(pendingMidiCount_++)] = message;
  return true;
}

bool IPlugBase::QueueHostParameter(int32_t offset, int index, double normalized) {
  if (GetParam(index) == nullptr || !std::isfinite(normalized)) return false;
  // The limit is the shared pool, not a per-parameter count.
  if (pendingPointCount_ >= static_cast<int>(pendingPoints_.size())) return false;
  ParameterPoint& point = pendingPoints_[static_cast<size_t>(pendingPointCount_)];
  // Negative offsets clamp to 0 and apply before the first piece; sequence keeps arrival order for
  // the sort.
  point.offset = std::max(offset, 0);
  point.sequence = pendingPointCount_++;
  point.index = index;
  point.normalized = normalized;
  return true;
}

void IPlugBase::Silence(double** outputs, int channels, int frames) {
  if (outputs == nullptr || frames <= 0) return;
  for (int c = 0; c < channels; ++c) {
    // Null channel pointers are skipped.
    if (outputs[c] != nullptr) std::memset(outputs[c], 0, static_cast<size_t>(frames) * sizeof(double));
  }
}

void IPlugBase::ApplyPoints(int* next, int32_t upTo) {
  for (; *next < pendingPointCount_; ++*next) {
    const ParameterPoint& point = pendingPoints_[static_cast<size_t>(*next)];
    // Points due at or before upTo apply; the sorted order lets the first later point stop the
    // loop.
    if (point.offset > upTo) break;
    SetParameterFromHost(point.index, point.normalized);
  }
}

template <class Target, class Emit>
bool IPlugBase::RenderPieces(int frames, Target target, Emit emit) {
  const int eventCount = pendingMidiCount_;
  // Taken and reset first, so a silent block drops its events too.
  pendingMidiCount_ = 0;
  DenormalGuard denormalGuard;
  CriticalSectionLock lock(mutex_);
  // In offset order; points of one offset keep the order in which the host gave them.
  const auto points = pendingPoints_.begin();
  // std::sort is not stable, so the sequence tie-break keeps the host's order among points at one
  // offset.
  std::sort(points, points + pendingPointCount_, [](const ParameterPoint& a, const ParameterPoint& b) {
    return a.offset != b.offset ? a.offset < b.offset : a.sequence < b.sequence;
  });
  int nextPoint = 0;
  // Silent before SetStreamFormat (blockSize_ 0), while bypassed, or for an empty block.
  const bool silent = blockSize_ <= 0 || IsBypassed() || frames <= 0;
  if (!silent) {
    // Both inputs point to the zeroed buffer sized to blockSize_, which no piece exceeds.
    double* inputs[2] = {silentInput_.data(), silentInput_.data()};
    for (int start = 0; start < frames;) {
      ApplyPoints(&nextPoint, start);
      int end = std::min(start + blockSize_, frames);
      // Points at or before start have just been applied, so the next offset is past start and
      // each piece has at least one frame. Example: 1000 frames, block size 512, a point at 300
      // give pieces 0–300, 300–812, 812–1000.
      if (nextPoint < pendingPointCount_)
        end = std::min(end, static_cast<int>(pendingPoints_[static_cast<size_t>(nextPoint)].offset));
      const int n = end - start;
      const bool lastPiece = end >= frames;
      for (int e = 0; e < eventCount; ++e) {
        const MidiMessage& event = pendingMidi_[static_cast<size_t>(e)];
        // The last piece also takes events stamped at or past the block's end.
        if (event.offset >= start && (lastPiece || event.offset < end)) {
          MidiMessage message = event;
          // Made relative to the piece's start.
          message.offset -= start;
          ReceiveMidi(&message);
        }
      }
      double** pieces = target(start);
      RenderBlock(inputs, pieces, n);
      emit(start, n, pieces);
      start = end;
    }
  }
  // Points at or past the end, and in a silent block all points, apply here.
  ApplyPoints(&nextPoint, INT32_MAX);
  pendingPointCount_ = 0;
  return !silent;
}

void IPlugBase::ProcessBlock(double** outputs, int channels, int frames) {
  // Null outputs or no channels take the silent path, with the points still applied.
  if (outputs == nullptr || channels <= 0) frames = 0;
  // The plug-in renders two channels; extra host channels stay silent.
  double* pieces[2];
  auto target = [&](int start) {
    for (int c = 0; c < 2; ++c)
      pieces[c] = c < channels && outputs[c] != nullptr ? outputs[c] + start : spareOutputs_[c].data();
    return pieces;
  };
  if (!RenderPieces(frames, target, [](int, int, double**) {})) {
    // A silent block zeroes every host channel.
    Silence(outputs, channels, frames);
  } else if (channels > 2) {
    Silence(outputs + 2, channels - 2, frames);
  }
}

void IPlugBase::ProcessBlock(float** outputs, int channels, int frames, bool accumulate) {
  if (outputs == nullptr || channels <= 0) frames = 0;
  // float32 renders into the spare float64 buffers and converts each piece in emit.
  double* spare[2] = {spareOutputs_[0].data(), spareOutputs_[1].data()};
  auto emit = [&](int start, int n, double** pieces) {
    // A mono host receives only channel 0.
    for (int c = 0; c < std::min(channels, 2); ++c) {
      if (outputs[c] == nullptr) continue;
      float* out = outputs[c] + start;
      if (accumulate) {
        for (int i = 0; i < n; ++i) out[i] += static_cast<float>(pieces[c][i]);
      } else {
        for (int i = 0; i < n; ++i) out[i] = static_cast<float>(pieces[c][i]);
      }
    }
  };
  const bool rendered = RenderPieces(
      frames, [&](int) { return spare; }, emit);
  // Accumulating leaves silent blocks and channels past 2 untouched.
  if (accumulate || frames <= 0) return;
  // After rendering only channels from 2 on are zeroed; after a silent block all of them are.
  for (int c = rendered ? 2 : 0; c < channels; ++c) {
    if (outputs[c] != nullptr) std::fill_n(outputs[c], frames, 0.0f);
  }
}

void IPlugBase::CloseEditor() {
  if (editor_) editor_->CloseToTicksAndEvents();
}

void IPlugBase::AttachEditor(IEditor* editor) {
  // reset destroys any editor attached before.
  editor_.reset(editor);
  PushAllParametersToEditor();
}

void IPlugBase::PushAllParametersToEditor() {
  // Without an editor nothing is pushed.
  if (!editor_) return;
  for (int i = 0; i < NParams(); ++i)
    editor_->PushParameterToControls(i, params_[static_cast<size_t>(i)].Value(), false);
}

}  // namespace iplug

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/AutomationParam.h"
#include "platform/iplug/ChunkBuffer.h"
#include "platform/iplug/IEditor.h"
#include "platform/iplug/IEditorFiles.h"
#include "platform/iplug/ParamChangeQueue.h"
#include "platform/iplug/core/CriticalSection.h"
#include "platform/iplug/core/MidiMessage.h"

namespace iplug {

enum class PluginApi { kVst3, kVst2 };

// The constants a plug-in hands its framework base, which reports them to the host.
struct PluginConfig {
  int parameterCount = 0;
  int presetCount = 0;
  const char* channelIO = "";
  const char* effectName = "";
  const char* productName = "";
  const char* makerName = "";
  int32_t version = 0;
  int32_t uniqueId = 0;
  int32_t manufacturerId = 0;
  int latency = 0;
  bool midiInput = false;
  bool stateChunks = false;
  bool instrument = false;
  PluginApi api = PluginApi::kVst3;
};

// One framework preset: a name and, once initialised, a state chunk.
struct Preset {
  static constexpr size_t kMaxNameLength = 255;
  bool initialized = false;
  std::string name = "empty";
  ChunkBuffer chunk;
};

// Packs four characters into one int32, the first character in the highest byte.
constexpr int32_t FourCharCode(char a, char b, char c, char d) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

// The framework base of a plug-in. The plug-in overrides the hooks; each plug-in format's host
// interface is a wrapper around one instance that calls the public operations below. One
// re-entrant mutex per instance guards every hook: the framework holds it around a whole block,
// stream preparation, parameter changes, state and presets.
class IPlugBase {
 public:
  static constexpr int kMaxEventsPerBlock = 4096;
  // The most points of one parameter a host block applies; a format thins a longer queue to it.
  static constexpr int kMaxPointsPerParameter = 16;
  // The longest piece the plug-in renders at once: a host's longer blocks are rendered in pieces,
  // so the memory an instance prepares stops growing with the host's block size here.
  static constexpr int kMaxRenderFrames = 8192;
  // The sample rates the framework prepares a stream for.
  static constexpr double kMinSampleRate = 8000.0;
  static constexpr double kMaxSampleRate = 384000.0;
  static bool IsSampleRateAccepted(double rate) { return rate >= kMinSampleRate && rate <= kMaxSampleRate; }

  explicit IPlugBase(const PluginConfig& config);
  virtual ~IPlugBase();
  IPlugBase(const IPlugBase&) = delete;
  IPlugBase& operator=(const IPlugBase&) = delete;

  // Hooks, called with the mutex held.
  // After the sample rate or the block size changed.
  virtual void PrepareStream() {}
  // After parameter index changed value.
  virtual void ParameterChanged(int index) { (void)index; }
  // Fills outputs[0] and outputs[1] with frames samples; frames never exceeds GetBlockSize().
  virtual void RenderBlock(double** inputs, double** outputs, int frames);
  // The host activated or deactivated the plug-in (called without the mutex).
  virtual void ActivationChanged(bool active) { (void)active; }
  // Once per incoming event of a block, in the host's order, before RenderBlock.
  virtual void ReceiveMidi(MidiMessage* message) { (void)message; }
  // Appends the state to chunk; true when it was appended.
  virtual bool SaveState(ChunkBuffer& chunk) { return SerializeParams(chunk); }
  // Reads a state at position; the position after it, or -1 when the data ended early.
  virtual int RestoreState(const ChunkBuffer& chunk, int position) {
    return UnserializeParams(chunk, position);
  }

  const PluginConfig& Config() const { return config_; }
  CriticalSection& Mutex() { return mutex_; }

  // Parameters.
  int NParams() const { return static_cast<int>(params_.size()); }
  AutomationParam* GetParam(int index);
  const AutomationParam* GetParam(int index) const;
  // Appends every parameter's value as float64 in index order.
  bool SerializeParams(ChunkBuffer& chunk);
  // Reads the values in index order from position while data lasts, each limited to its range;
  // the first missing value sets its parameter to the minimum and ends the read with -1. A
  // negative position reads nothing. Either way every parameter is then applied.
  int UnserializeParams(const ChunkBuffer& chunk, int position);
  // Sets a parameter from a normalised value, tells the host and applies it before returning.
  void SetParameterFromEditor(int index, double normalized);
  // Sets a parameter from a normalised value that came from the host, and applies it.
  void SetParameterFromHost(int index, double normalized);
  // Applies every parameter in index order, so that the plug-in's objects hold the values of the
  // parameters and not their construction values.
  void ApplyAllParameters();

  // Presets.
  int NPresets() const { return static_cast<int>(presets_.size()); }
  int GetCurrentPresetIdx() const { return currentPreset_; }
  const Preset* GetPreset(int index) const;
  const char* GetPresetName(int index) const;
  // The first uninitialised preset takes the name and a copy of the chunk; false when none is free.
  bool AddPresetFromChunk(const char* name, const ChunkBuffer& chunk);
  // Loads the preset's stored state and makes it current; false and no change for an index outside
  // the list. A preset never initialised first takes the current state.
  bool SwitchToPreset(int index);
  // The current preset takes the current state, and the name when one is given.
  void ModifyCurrentPreset(const char* name = nullptr);
  // Preset index takes the name (cut to the capacity) and a copy of the chunk, or becomes
  // uninitialised without one; false for an index outside the list.
  bool StorePreset(int index, const char* name, const ChunkBuffer* chunk);
  // After a program was loaded: tells the host about the program and every parameter.
  void AfterProgramChange();
  void NotifyHostProgramChange() { programChanged_.store(true, std::memory_order_release); }
  void NotifyHostAllParameters();

  // What the host layer drains: parameters the plug-in changed by itself, and a program change
  // notice. A parameter is handed out only when its value differs from the one the host last knew:
  // the last one handed out, set by the host, or taken while the host restored a state.
  bool PopParameterChange(int* index);
  // Every parameter's current value counts as known to the host (a wrapper calls it once the
  // instance is made, before the host has asked for anything).
  void MarkParametersKnownToHost();
  // While one lives, states and presets that are restored come from the host: their values count as
  // known to it as soon as they are read, so only what applying them changes is reported, later.
  class HostRestore {
   public:
    explicit HostRestore(IPlugBase& plug) : plug_(plug) { ++plug_.hostRestoring_; }
    ~HostRestore() { --plug_.hostRestoring_; }
    HostRestore(const HostRestore&) = delete;
    HostRestore& operator=(const HostRestore&) = delete;

   private:
    IPlugBase& plug_;
  };
  bool TakeProgramChange() { return programChanged_.exchange(false, std::memory_order_acq_rel); }

  // Stream.
  double GetSampleRate() const { return sampleRate_; }
  // The most frames one RenderBlock call gets: the host's block size, at most kMaxRenderFrames.
  int GetBlockSize() const { return blockSize_; }
  // Stores the format, sizes the framework's own buffers and calls PrepareStream. False, and no
  // change, for a rate outside the accepted range (or not a number) or a block size below 1.
  bool SetStreamFormat(double sampleRate, int blockSize);
  // The host's tempo in beats per minute, 0 when the host reports none.
  double GetHostTempo() const { return hostTempo_.load(std::memory_order_relaxed); }
  // A tempo that is not finite or is negative counts as none.
  void SetHostTempo(double bpm);
  bool IsActive() const { return active_.load(std::memory_order_relaxed); }
  void SetActive(bool active);
  bool IsBypassed() const { return bypassed_.load(std::memory_order_relaxed); }
  void SetBypassed(bool bypassed) { bypassed_.store(bypassed, std::memory_order_relaxed); }

  // One host block: queue the block's MIDI with QueueHostMidi and its parameter points with
  // QueueHostParameter, then ProcessBlock. The block runs under the mutex with flush-to-zero set,
  // cut into pieces: a piece ends where the prepared block size is reached or where a parameter
  // point is due, so each point's value applies from its offset on. Each event goes to the piece in
  // which it falls (one before the block to the first, one at or past its end to the last, still
  // stamped past the end so that it waits for a later block). Points at or past the end apply after
  // the last piece. Before any preparation, and while bypassed (an instrument has no input to pass
  // through), the outputs are silent and the events dropped; the points still apply.
  bool QueueHostMidi(int32_t offset, int status, int data1, int data2);
  // A normalised value from the host for parameter index, due at offset; false for an unknown
  // index or a value that is not finite, or when the block holds all the points it can.
  bool QueueHostParameter(int32_t offset, int index, double normalized);
  void ProcessBlock(double** outputs, int channels, int frames);
  // The same block in float32, rounded once from the float64 pieces; accumulate adds to what the
  // outputs hold instead of replacing it (and leaves them alone where the block is silent).
  void ProcessBlock(float** outputs, int channels, int frames, bool accumulate = false);

  // The program files of the format's own form, when the format's wrapper offers them (not owned).
  void SetProgramFileFormat(IProgramFileFormat* format) { programFileFormat_ = format; }
  IProgramFileFormat* GetProgramFileFormat() const { return programFileFormat_; }

  // Editor.
  // Takes ownership of the editor and pushes every parameter's value to its controls.
  void AttachEditor(IEditor* editor);
  IEditor* GetEditor() const { return editor_.get(); }
  void PushAllParametersToEditor();
  // Closes the editor to ticks and events. A plug-in calls it first in its destructor: the editor
  // lives until this base is destroyed, after the members its controls point to.
  void CloseEditor();
  // The name of the editor page that shows the control at index ("synth", "scope", "about"), or null
  // for a control shown on every page.
  virtual const char* EditorPageOf(int controlIndex) const {
    (void)controlIndex;
    return nullptr;
  }
  // The index of the control that shows the named page, or -1 when there is none.
  virtual int EditorPageTab(const char* page) const {
    (void)page;
    return -1;
  }

 private:
  struct ParameterPoint {
    int32_t offset = 0;
    int32_t sequence = 0;
    int index = 0;
    double normalized = 0.0;
  };

  static void Silence(double** outputs, int channels, int frames);
  // Renders the queued block piece by piece: target(start) names where piece start goes, emit(start,
  // n, pieces) receives it once rendered. False, with the events dropped and the points applied,
  // when the block is silent.
  template <class Target, class Emit>
  bool RenderPieces(int frames, Target target, Emit emit);
  void ApplyPoints(int* next, int32_t upTo);

  PluginConfig config_;
  CriticalSection mutex_;
  std::vector<AutomationParam> params_;
  std::vector<Preset> presets_;
  int currentPreset_ = 0;
  ParamChangeQueue changedParams_;
  // Per parameter, the value the host last knew (NaN: none).
  std::unique_ptr<std::atomic<double>[]> hostKnown_;
  int hostRestoring_ = 0;
  std::atomic<bool> programChanged_{false};
  double sampleRate_ = 44100.0;
  int blockSize_ = 0;
  std::atomic<double> hostTempo_{0.0};
  std::atomic<bool> active_{false};
  std::atomic<bool> bypassed_{false};
  std::vector<MidiMessage> pendingMidi_;
  int pendingMidiCount_ = 0;
  std::vector<ParameterPoint> pendingPoints_;
  int pendingPointCount_ = 0;
  std::vector<double> silentInput_;
  std::vector<double> spareOutputs_[2];
  std::unique_ptr<IEditor> editor_;
  IProgramFileFormat* programFileFormat_ = nullptr;
};

}  // namespace iplug

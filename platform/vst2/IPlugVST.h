#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/iplug/ChunkBuffer.h"
#include "platform/iplug/EditorEmbedding.h"
#include "platform/iplug/IPlugBase.h"
#include "platform/iplug/core/MidiMessage.h"
#include "platform/vst2/Abi.h"
#include "platform/vst2/ToolInterfaces.h"

namespace vst2 {

// One plug-in instance as a VST2 host sees it: the effect record whose calls reach the framework
// base. Processing runs on the plug-in's float64 block (the float32 calls round it once); the
// host's MIDI events pass the framework's intake rules; changes the plug-in makes by itself reach
// the host through its automate and display-update calls. Chunks are checked whole before any of
// them is applied. The host deletes the instance with the close call.
class IPlugVST final : public iplug::IProgramFileFormat {
 public:
  // Takes the plug-in once its constructor has run and applies every parameter once, so that the
  // plug-in's objects hold the parameters' values before the first block.
  IPlugVST(std::unique_ptr<iplug::IPlugBase> plug, HostCallback host);
  ~IPlugVST();
  IPlugVST(const IPlugVST&) = delete;
  IPlugVST& operator=(const IPlugVST&) = delete;

  Effect* GetEffect() { return &effect_; }
  iplug::IPlugBase& Plug() { return *plug_; }
  static IPlugVST* FromEffect(Effect* effect);

  // The editor's file operations, acting on the wrapped plug-in (for tools).
  void SetEditorFiles(std::shared_ptr<iplug::IEditorFiles> files);

  // The dispatcher's operations, also reachable directly.
  intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

  // Chunks: program (the header and one state) or the whole bank; false when none was made.
  bool GetChunk(bool program, iplug::ChunkBuffer& out);
  // Checks the whole chunk first; a chunk that fails changes nothing and gives false.
  bool SetChunk(bool program, const uint8_t* data, int64_t size);

  // FXP program files: the current program as a program file; reading one checks it whole, takes
  // its chunk as a program chunk and the file's name as the current preset's name.
  bool WriteProgramFile(const char* path) override;
  bool ReadProgramFile(const char* path) override;
  // The program file's bytes, and the reading of them.
  bool MakeProgramFile(std::vector<uint8_t>& out);
  bool TakeProgramFile(const uint8_t* data, int64_t size);

  // Hands the host what the plug-in changed by itself: parameters through the automate call and a
  // program change through the display-update call. Only from a block or the editor's idle call:
  // never from inside activation, stream set-up, a chunk or program the host sets, or construction.
  void NotifyHost(bool programChanges);

  // The state size the plug-in writes (the size every program and preset state must have).
  int StateSize() const { return stateSize_; }

 private:
  static intptr_t DispatchCall(Effect* effect, VST_EFFECT_OPCODE opcode, int32_t index, intptr_t value,
                               void* ptr, float opt);
  static void ProcessAccumulating(Effect* effect, const float* const* inputs, float** outputs,
                                  int32_t frames);
  static void ProcessFloat(Effect* effect, const float* const* inputs, float** outputs, int32_t frames);
  static void ProcessDouble(Effect* effect, const double* const* inputs, double** outputs, int32_t frames);
  static void SetParameterCall(Effect* effect, uint32_t index, float value);
  static float GetParameterCall(Effect* effect, uint32_t index);

  void ReadHostTempo();
  void QueueEvents(const Events* events);
  // One host block in either precision: the host's tempo and events, the framework's block, and
  // then what the plug-in changed, to the host.
  template <class Sample, class... Mode>
  static void Process(Effect* effect, Sample** outputs, int32_t frames, Mode... mode);
  bool ApplyStreamFormat();
  void SetActive(bool active);
  intptr_t EditorCall(int32_t opcode, void* ptr);
  iplug::IEditorView* EditorView() const;

  Effect effect_{};
  std::unique_ptr<iplug::IPlugBase> plug_;
  HostCallback host_;
  double sampleRate_ = 44100.0;
  int32_t blockSize_ = 0;
  iplug::ChunkBuffer chunk_;
  int stateSize_ = 0;
  EditorRect editorRect_{};
  iplug::EditorEmbedding embedding_;
  // The host's events of the coming block, queued to the plug-in piece by piece.
  std::vector<iplug::MidiMessage> events_;
  int eventCount_ = 0;
  std::shared_ptr<iplug::IEditorFiles> files_;
  ToolInterfaces tools_;
};

}  // namespace vst2

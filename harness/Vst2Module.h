#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "harness/PluginHost.h"
#include "platform/vst2/Abi.h"
#include "platform/vst2/ToolInterfaces.h"

namespace harness {

// A VST2 deliverable loaded as a host loads it: the library opened with dlopen, its entry
// (VSTPluginMain, else main) called with our host callback, the effect opened and driven through
// its dispatcher and calls. Closed and unloaded when destroyed.
class Vst2Module final : public PluginHost {
 public:
  // Null, with a one-line reason in error, when any step fails.
  static std::unique_ptr<Vst2Module> Open(const std::string& path, std::string* error);
  ~Vst2Module() override;
  Vst2Module(const Vst2Module&) = delete;
  Vst2Module& operator=(const Vst2Module&) = delete;

  vst2::Effect* Effect() const { return effect_; }
  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);

  bool PrepareProcessing(double sampleRate, int32_t maxBlockSize) override;
  void SetActive(bool active) override;
  void RenderBlock(const std::vector<BlockEvent>& events, double tempo, int64_t position, double** outputs,
                   int32_t frames) override;
  void QueueParameter(int32_t index, double normalized) override;
  void SetParameter(int32_t index, double normalized) override {
    effect_->set_parameter(effect_, static_cast<uint32_t>(index), static_cast<float>(normalized));
  }

  int32_t PluginParameterCount() const override { return effect_->num_params; }
  std::string ParameterName(int32_t index) override;
  std::string ParameterLabel(int32_t index) override;
  std::string ParameterGroup(int32_t) override { return ""; }
  bool ParameterDefault(int32_t, double*) override { return false; }
  // The value's text as the plug-in shows it: set, read, and set back.
  std::string ParameterText(int32_t index, double normalized) override;

  int32_t GetProgramCount() override { return effect_->num_programs; }
  std::string GetProgramName(int32_t index) override;
  int32_t GetCurrentProgram() override;
  bool SelectProgram(int32_t index) override;

  // The program chunk; the bank chunk below.
  bool GetStateBytes(std::vector<uint8_t>& out) override { return GetChunk(true, out); }
  bool SetStateBytes(const std::vector<uint8_t>& bytes) override { return SetChunk(true, bytes); }
  bool GetChunk(bool program, std::vector<uint8_t>& out);
  bool SetChunk(bool program, const std::vector<uint8_t>& bytes);

  bool HasEditorFiles() const override { return tools_ != nullptr && tools_->files != nullptr; }
  bool SaveProgramFile(const char* path) override;
  bool LoadProgramFile(const char* path) override;
  bool ExportCurveCsv(const char* path) override;
  iplug::IEditorView* EditorView() const override { return tools_ != nullptr ? tools_->editor : nullptr; }

  // What the plug-in told the host: automate calls (index, value) and display updates.
  const std::vector<std::pair<int32_t, float>>& Automated() const { return automated_; }
  int DisplayUpdates() const { return displayUpdates_; }
  void ClearHostCalls() {
    automated_.clear();
    displayUpdates_ = 0;
  }

 private:
  Vst2Module() = default;
  static intptr_t HostCall(vst2::Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                           float opt);

  void* handle_ = nullptr;
  vst2::Effect* effect_ = nullptr;
  vst2::ToolInterfaces* tools_ = nullptr;
  bool active_ = false;
  vst2::TimeInfo time_{};
  std::vector<std::pair<int32_t, double>> pendingParameters_;
  std::vector<vst2::MidiEvent> midi_;
  std::vector<uint8_t> eventList_;
  std::vector<std::pair<int32_t, float>> automated_;
  int displayUpdates_ = 0;
};

}  // namespace harness

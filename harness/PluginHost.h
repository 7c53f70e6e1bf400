#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/iplug/EditorView.h"

namespace harness {

// One MIDI event of a block at its sample offset.
struct BlockEvent {
  int32_t offset = 0;
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
};

// A hosted plug-in instance in either plug-in format, as the offline renderer and the tools drive
// it: processing, the plug-in's own parameters by index, programs, the host's state and the
// interfaces of ours that the editor offers tools.
class PluginHost {
 public:
  virtual ~PluginHost() = default;

  // Sets up processing for the rate and the largest block in float64 samples; false when refused.
  virtual bool PrepareProcessing(double sampleRate, int32_t maxBlockSize) = 0;
  virtual void SetActive(bool active) = 0;
  // One block of float64 output with its MIDI events, the host tempo (0 for none) and the block's
  // position; parameter changes queued since the last block reach the plug-in first.
  virtual void RenderBlock(const std::vector<BlockEvent>& events, double tempo, int64_t position,
                           double** outputs, int32_t frames) = 0;
  virtual void QueueParameter(int32_t index, double normalized) = 0;
  // Sets a value at once, outside any block, as a host's controls do while nothing plays.
  virtual void SetParameter(int32_t index, double normalized) = 0;

  virtual int32_t PluginParameterCount() const = 0;
  virtual std::string ParameterName(int32_t index) = 0;
  virtual std::string ParameterLabel(int32_t index) = 0;
  // The parameter's group; empty where the format shows none.
  virtual std::string ParameterGroup(int32_t index) = 0;
  // The default as a normalised value; false where the format shows none.
  virtual bool ParameterDefault(int32_t index, double* normalized) = 0;
  // A normalised value as the plug-in shows it.
  virtual std::string ParameterText(int32_t index, double normalized) = 0;

  virtual int32_t GetProgramCount() = 0;
  virtual std::string GetProgramName(int32_t index) = 0;
  virtual int32_t GetCurrentProgram() = 0;
  virtual bool SelectProgram(int32_t index) = 0;

  // The state a host stores for the instance (VST3: the component state; VST2: the program chunk).
  virtual bool GetStateBytes(std::vector<uint8_t>& out) = 0;
  virtual bool SetStateBytes(const std::vector<uint8_t>& bytes) = 0;

  // The editor's file operations and the editor itself (interfaces of ours); null or false without.
  virtual bool HasEditorFiles() const = 0;
  virtual bool SaveProgramFile(const char* path) = 0;
  virtual bool LoadProgramFile(const char* path) = 0;
  virtual bool ExportCurveCsv(const char* path) = 0;
  virtual iplug::IEditorView* EditorView() const = 0;
};

}  // namespace harness

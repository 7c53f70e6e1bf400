#pragma once

#include <xmmintrin.h>

#include <vector>

#include "platform/iplug/IPlugBase.h"

// A small plug-in on the framework layer that records what the framework hands it.
//   0 "Gain"  group "Main"  label "dB", step 0.001, default 0.5
//   1 "Mode"  group "Main",  step 0.25, default 0.25; turning it to 1 switches "Link" on from the
//             editor side, the way a plug-in's parameter change may set further parameters
//   2 "Range" group "Extra", range 0..2, step 0.1, default 1.5
//   3 "Link"  no group, step 1, default 0
//   4 "Fine"  group "Main",  step 1/3, default 0
class FakePlugin : public iplug::IPlugBase {
 public:
  static constexpr int kParams = 5;
  static constexpr int kPresets = 3;
  static constexpr int32_t kStateTag = 0x46414B45;

  static iplug::PluginConfig Config() {
    iplug::PluginConfig config;
    config.parameterCount = kParams;
    config.presetCount = kPresets;
    config.channelIO = "0-1 0-2";
    config.effectName = "Fake Synth";
    config.makerName = "Tests";
    config.version = 0x10000;
    config.uniqueId = iplug::FourCharCode('f', 'a', 'k', 'e');
    config.manufacturerId = iplug::FourCharCode('T', 'e', 's', 't');
    config.midiInput = true;
    config.stateChunks = true;
    config.instrument = true;
    return config;
  }

  FakePlugin() : iplug::IPlugBase(Config()) {
    GetParam(0)->DefineDouble("Gain", 0.5, 0.0, 1.0, 0.001, "dB", "Main");
    GetParam(1)->DefineDouble("Mode", 0.25, 0.0, 1.0, 0.25, "", "Main");
    GetParam(2)->DefineDouble("Range", 1.5, 0.0, 2.0, 0.1, "", "Extra");
    GetParam(3)->DefineDouble("Link", 0.0, 0.0, 1.0, 1.0);
    GetParam(4)->DefineDouble("Fine", 0.0, 0.0, 1.0, 1.0 / 3.0, "", "Main");
    for (int i = 0; i < kParams; ++i) GetParam(i)->SetShape(1.0);
    // Two presets: the defaults, and one with everything at its maximum. The third stays free.
    iplug::ChunkBuffer chunk;
    SaveState(chunk);
    AddPresetFromChunk("Defaults", chunk);
    chunk.Clear();
    chunk.PutInt32(kStateTag);
    for (int i = 0; i < kParams; ++i) chunk.PutDouble(GetParam(i)->GetMax());
    AddPresetFromChunk("Loud", chunk);
    changed.reserve(4096);
    midi.reserve(4096);
    midiPiece.reserve(4096);
    pieces.reserve(4096);
  }

  void PrepareStream() override { ++prepareCount; }

  void ParameterChanged(int index) override {
    changed.push_back(index);
    if (index == 1 && GetParam(1)->Value() == 1.0 && GetParam(3)->Value() == 0.0)
      SetParameterFromEditor(3, 1.0);
  }

  void RenderBlock(double** inputs, double** outputs, int frames) override {
    (void)inputs;
    pieces.push_back(frames);
    flushToZeroInBlock = (_mm_getcsr() & 0x8040) == 0x8040;
    tempoInBlock = GetHostTempo();
    for (int i = 0; i < frames; ++i) {
      outputs[0][i] = GetParam(0)->Value();
      outputs[1][i] = -GetParam(0)->Value();
    }
  }

  void ActivationChanged(bool active) override { activations.push_back(active); }

  void ReceiveMidi(iplug::MidiMessage* message) override {
    midi.push_back(*message);
    midiPiece.push_back(static_cast<int>(pieces.size()));
  }

  bool SaveState(iplug::ChunkBuffer& chunk) override {
    chunk.PutInt32(kStateTag);
    return SerializeParams(chunk);
  }

  int RestoreState(const iplug::ChunkBuffer& chunk, int position) override {
    int32_t tag = 0;
    return UnserializeParams(chunk, chunk.GetInt32(&tag, position));
  }

  int prepareCount = 0;
  std::vector<int> changed;
  std::vector<iplug::MidiMessage> midi;
  std::vector<int> midiPiece;  // the number of pieces rendered before each message arrived
  std::vector<int> pieces;
  std::vector<bool> activations;
  bool flushToZeroInBlock = false;
  double tempoInBlock = -1.0;
};

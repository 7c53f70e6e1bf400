#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "plugin/ThwonkVorrim.h"

// The output stage clips every sample to this level (about +10 dB).
inline constexpr double kClip = 3.1622777;

// One prepared and active instance driven through the framework's host operations, which keeps
// everything it rendered.
template <class Plugin = ThwonkVorrim>
class PluginRig {
 public:
  explicit PluginRig(double rate = 44100.0, int blockSize = 512) : plug(std::make_unique<Plugin>()) {
    plug->SetHostTempo(120.0);
    EXPECT_TRUE(plug->SetStreamFormat(rate, blockSize));
    plug->SetActive(true);
  }

  // A MIDI event of the next block.
  void Midi(int32_t offset, int status, int data1, int data2) {
    EXPECT_TRUE(plug->QueueHostMidi(offset, status, data1, data2));
  }

  // One host block; its samples are appended to left and right.
  void Block(int frames) {
    const size_t start = left.size();
    left.resize(start + static_cast<size_t>(frames));
    right.resize(start + static_cast<size_t>(frames));
    double* outputs[2] = {left.data() + start, right.data() + start};
    plug->ProcessBlock(outputs, 2, frames);
  }

  void Blocks(int count, int frames = 512) {
    for (int i = 0; i < count; ++i) Block(frames);
  }

  std::unique_ptr<Plugin> plug;
  std::vector<double> left;
  std::vector<double> right;
};

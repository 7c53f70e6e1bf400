#pragma once

#include <algorithm>
#include <vector>

#include "harness/ProcessData.h"

// One block with its own output channels, each sample starting at fill so that what the plug-in
// leaves unwritten shows. The data points into the block, which therefore stays where it was made.
struct HostBlock {
  explicit HostBlock(int32_t frames, int32_t channels = 2, int32_t sampleSize = V3_SAMPLE_64,
                     double fill = 9.0)
      : out64(static_cast<size_t>(channels),
              std::vector<double>(static_cast<size_t>(std::max(frames, 0)), fill)),
        out32(static_cast<size_t>(channels),
              std::vector<float>(static_cast<size_t>(std::max(frames, 0)), static_cast<float>(fill))) {
    for (auto& channel : out64) pointers64.push_back(channel.data());
    for (auto& channel : out32) pointers32.push_back(channel.data());
    data = harness::OutputBlock(bus, frames, channels, sampleSize, pointers64.data(), pointers32.data(),
                                V3_REALTIME);
  }
  HostBlock(const HostBlock&) = delete;
  HostBlock& operator=(const HostBlock&) = delete;

  std::vector<std::vector<double>> out64;
  std::vector<std::vector<float>> out32;
  std::vector<double*> pointers64;
  std::vector<float*> pointers32;
  v3_audio_bus_buffers bus{};
  v3_process_data data{};
};

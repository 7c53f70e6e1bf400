#pragma once

#include <algorithm>
#include <vector>

#include "platform/vst3/Abi.h"

// Process data for one block of frames written to one output bus of channels channels, given as
// 64-bit or 32-bit channel pointers by sampleSize; bus is filled in and must outlive the data.
inline v3_process_data OutputBlock(v3_audio_bus_buffers& bus, int32_t frames, int32_t channels,
                                   int32_t sampleSize, double** channels64, float** channels32) {
  bus = v3_audio_bus_buffers{};
  bus.num_channels = channels;
  if (sampleSize == V3_SAMPLE_64)
    bus.channel_buffers_64 = channels64;
  else
    bus.channel_buffers_32 = channels32;
  v3_process_data data{};
  data.process_mode = V3_REALTIME;
  data.symbolic_sample_size = sampleSize;
  data.nframes = frames;
  data.num_output_buses = 1;
  data.outputs = &bus;
  return data;
}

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
    data = OutputBlock(bus, frames, channels, sampleSize, pointers64.data(), pointers32.data());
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

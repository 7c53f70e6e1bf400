#pragma once

#include <cstdint>

#include "platform/vst3/Abi.h"
#include "platform/vst3/HostObjects.h"

namespace harness {

// The host's side of one process call: the set-up and the block's data, filled in as every host of
// ours (the harness, thwonk, the tests) hands them over.

inline v3_process_setup ProcessSetup(double sampleRate, int32_t maxBlockSize, int32_t sampleSize,
                                     int32_t processMode = V3_OFFLINE) {
  v3_process_setup setup{};
  setup.process_mode = processMode;
  setup.symbolic_sample_size = sampleSize;
  setup.max_block_size = maxBlockSize;
  setup.sample_rate = sampleRate;
  return setup;
}

// Process data for one block of frames written to one output bus of channels channels, given as
// 64-bit or 32-bit channel pointers by sampleSize; bus is filled in and must outlive the data.
inline v3_process_data OutputBlock(v3_audio_bus_buffers& bus, int32_t frames, int32_t channels,
                                   int32_t sampleSize, double** channels64, float** channels32,
                                   int32_t processMode = V3_OFFLINE) {
  bus = v3_audio_bus_buffers{};
  bus.num_channels = channels;
  if (sampleSize == V3_SAMPLE_64)
    bus.channel_buffers_64 = channels64;
  else
    bus.channel_buffers_32 = channels32;
  v3_process_data data{};
  data.process_mode = processMode;
  data.symbolic_sample_size = sampleSize;
  data.nframes = frames;
  data.num_output_buses = 1;
  data.outputs = &bus;
  return data;
}

// Runs data through the processor with the host's parameter changes, events and process context;
// the plug-in's own changes of this block land in outputChanges. The changes and events are spent
// afterwards.
inline v3_result ProcessWithHostObjects(v3_audio_processor** processor, v3_process_data& data,
                                        vst3::ParameterChanges& changes, vst3::EventList& events,
                                        v3_process_context* context, vst3::ParameterChanges& outputChanges) {
  data.input_params = changes.Interface();
  data.output_params = outputChanges.Interface();
  data.input_events = events.Interface();
  data.ctx = context;
  outputChanges.Clear();
  const v3_result result = v3_cpp_obj(processor)->process(processor, &data);
  events.Clear();
  changes.Clear();
  return result;
}

}  // namespace harness

#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/vst3/HostObjects.h"
#include "platform/vst3/PluginInstance.h"
#include "tests/platform/fake/FakePlugin.h"
#include "tests/platform/vst3/HostBlock.h"

// A fake plug-in wrapped for hosts and driven through the real interface, as a host drives it: the
// component and the interfaces found from it, and the host's objects for one block at a time.
struct HostedFake {
  HostedFake() {
    auto owned = std::make_unique<FakePlugin>();
    plug = owned.get();
    object = new vst3::PluginInstance(std::move(owned));
    component = object->Component();
    processor = Query<v3_audio_processor>(v3_audio_processor_iid);
    controller = Query<v3_edit_controller>(v3_edit_controller_iid);
    units = Query<v3_unit_information>(v3_unit_information_iid);
  }
  ~HostedFake() {
    v3_cpp_obj_unref(units);
    v3_cpp_obj_unref(controller);
    v3_cpp_obj_unref(processor);
    v3_cpp_obj_unref(component);
  }
  HostedFake(const HostedFake&) = delete;
  HostedFake& operator=(const HostedFake&) = delete;

  template <class Interface>
  Interface** Query(const uint8_t* iid) {
    void* result = nullptr;
    vst3::QueryInterface(component, iid, &result);
    return static_cast<Interface**>(result);
  }

  v3_result Setup(double rate, int32_t maxBlock, int32_t sampleSize = V3_SAMPLE_64) {
    v3_process_setup setup = harness::ProcessSetup(rate, maxBlock, sampleSize, V3_REALTIME);
    return v3_cpp_obj(processor)->setup_processing(processor, &setup);
  }

  // One block of frames with the events, parameter changes and tempo set up beforehand; the
  // outputs land in left and right (or left32 and right32), the plug-in's own changes in outputChanges.
  v3_result Process(int32_t frames, int32_t sampleSize = V3_SAMPLE_64) {
    const size_t size = static_cast<size_t>(std::max(frames, 0));
    left.assign(size, 9.0);
    right.assign(size, 9.0);
    left32.assign(size, 9.0f);
    right32.assign(size, 9.0f);
    double* channels64[2] = {left.data(), right.data()};
    float* channels32[2] = {left32.data(), right32.data()};
    v3_audio_bus_buffers bus;
    v3_process_data data =
        harness::OutputBlock(bus, frames, 2, sampleSize, channels64, channels32, V3_REALTIME);
    return harness::ProcessWithHostObjects(processor, data, changes, events, &context, outputChanges);
  }

  FakePlugin* plug = nullptr;
  vst3::PluginInstance* object = nullptr;
  v3_component** component = nullptr;
  v3_audio_processor** processor = nullptr;
  v3_edit_controller** controller = nullptr;
  v3_unit_information** units = nullptr;

  vst3::EventList events;
  vst3::ParameterChanges changes;
  vst3::ParameterChanges outputChanges;
  v3_process_context context{};
  std::vector<double> left, right;
  std::vector<float> left32, right32;
};

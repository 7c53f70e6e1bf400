#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/vst3/PluginInstance.h"
#include "tests/platform/fake/FakePlugin.h"

// Counts allocations made while armed, to show that a block through the host interface allocates
// nothing.
namespace {
std::atomic<bool> armed{false};
std::atomic<int> allocations{0};
}  // namespace

// These replace the global forms, so malloc and free are the matching pair here; the compiler
// cannot see that inside a replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (armed.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

TEST(PluginInstanceRealtime, ABlockWithEventsAndParameterChangesAllocatesNothing) {
  auto* instance = new vst3::PluginInstance(std::make_unique<FakePlugin>());
  ASSERT_TRUE(instance->SetupProcessing(44100.0, 64));
  instance->SetActive(true);
  std::vector<double> left(200), right(200);
  double* outputs[2] = {left.data(), right.data()};
  vst3::NoteEvent notes[2];
  notes[0].sampleOffset = 10;
  notes[0].pitch = 60;
  notes[0].velocity = 0.5f;
  notes[1].type = vst3::NoteEvent::kNoteOff;
  notes[1].sampleOffset = 150;
  notes[1].pitch = 60;
  const vst3::ParamValueChange changes[] = {{0, 0, 0.3}, {1, 0, 1.0}};
  vst3::ProcessData data;
  data.numSamples = 200;
  data.numOutputs = 2;
  data.outputs = outputs;
  data.events = notes;
  data.numEvents = 2;
  data.paramChanges = changes;
  data.numParamChanges = 2;
  data.tempoValid = true;
  data.tempo = 128.0;

  armed = true;
  instance->Process(data);
  int32_t id = 0;
  double value = 0.0;
  while (instance->PopParameterChange(&id, &value)) {
  }
  armed = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_EQ(left[0], 0.3);
  instance->Release();
}

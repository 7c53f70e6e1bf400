/*
 * Counts heap allocations while the VST2 wrapper carries a plug-in through a host parameter set,
 * an editor change, MIDI events, and blocks in float, double and the plain process entry. Rate,
 * block size, activation and tempo are set before counting begins. The allocation count and the
 * armed switch come from the counting header, and only the calls between setting and clearing
 * armed are checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/vst2/IPlugVST.h"
#include "tests/AllocationCounter.h"
#include "tests/platform/fake/FakePlugin.h"

// A block through the VST2 wrapper allocates nothing.
namespace {
vst2::TimeInfo hostTime{};
int automateCalls = 0;

// Stands in for the host: it counts automate calls and answers get-time with the address of
// hostTime, so the tempo set below is what the wrapper reads.
intptr_t RealtimeHost(vst2::Effect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  if (opcode == vst2::kHostAutomate) ++automateCalls;
  return opcode == vst2::kHostGetTime ? reinterpret_cast<intptr_t>(&hostTime) : 0;
}
}  // namespace

TEST(Vst2Realtime, EventsParametersAndBlocksInEitherPrecisionAllocateNothing) {
  auto owned = std::make_unique<FakePlugin>();
  FakePlugin* plug = owned.get();
  auto* wrapper = new vst2::IPlugVST(std::move(owned), RealtimeHost);
  vst2::Effect* effect = wrapper->GetEffect();
  auto call = [&](int32_t opcode, intptr_t value, float opt) {
    return effect->control(effect, static_cast<VST_EFFECT_OPCODE>(opcode), 0, value, nullptr, opt);
  };
  call(vst2::kEffSetSampleRate, 0, 44100.0f);
  call(vst2::kEffSetBlockSize, 64, 0.0f);
  call(vst2::kEffMainsChanged, 1, 0.0f);
  hostTime.tempo = 128.0;
  hostTime.flags = vst2::kTimeTempoValid;
  // A note-on at offset 10 and a pitch bend at 150, which lies past the 64-frame prepared block
  // but inside the 200-frame calls.
  vst2::MidiEvent on{vst2::kMidiEventType, 32, 10, 0, 0, 0, {char(0x90), 60, 100, 0}, 0, 0, 0, 0};
  vst2::MidiEvent bend{vst2::kMidiEventType, 32, 150, 0, 0, 0, {char(0xE0), 0, 90, 0}, 0, 0, 0, 0};
  vst2::Events events{2, 0, {reinterpret_cast<vst2::Event*>(&on), reinterpret_cast<vst2::Event*>(&bend)}};
  // Longer than the prepared block: the float32 call renders it in pieces.
  std::vector<float> left32(200), right32(200);
  std::vector<double> left(200), right(200);
  float* outputs32[2] = {left32.data(), right32.data()};
  double* outputs[2] = {left.data(), right.data()};

  armed = true;
  effect->set_parameter(effect, 0, 0.3f);
  plug->SetParameterFromEditor(1, 1.0);  // the plug-in's own changes go to the host from the block
  // The same event list is sent twice, once before each of the first two blocks.
  effect->control(effect, static_cast<VST_EFFECT_OPCODE>(vst2::kEffProcessEvents), 0, 0, &events, 0.0f);
  effect->process_float(effect, nullptr, outputs32, 200);
  effect->control(effect, static_cast<VST_EFFECT_OPCODE>(vst2::kEffProcessEvents), 0, 0, &events, 0.0f);
  effect->process_double(effect, nullptr, outputs, 200);
  effect->process(effect, nullptr, outputs32, 200);
  armed = false;

  // No allocation happened between arming and disarming.
  EXPECT_EQ(allocations.load(), 0);
  // There are two automate calls, parameter 1 and the parameter its editor change switches on. The
  // plug-in got four messages, both events from each of the two sends.
  EXPECT_EQ(automateCalls, 2);
  EXPECT_EQ(plug->midi.size(), 4u);
  call(vst2::kEffClose, 0, 0.0f);
}

#include <gtest/gtest.h>

#include "tests/AllocationCounter.h"
#include "tests/platform/vst3/HostedFake.h"

// A block through the host interface allocates nothing.
TEST(PluginInstanceRealtime, ABlockWithEventsAndParameterQueuesAllocatesNothing) {
  for (int32_t sampleSize : {V3_SAMPLE_64, V3_SAMPLE_32}) {
    HostedFake h;
    ASSERT_EQ(h.Setup(44100.0, 64, sampleSize), V3_OK);
    v3_cpp_obj(h.component)->set_active(h.component, 1);
    h.events.Reserve(8);
    h.changes.Add(0, 0, 0.3);
    h.changes.Add(0, 30, 0.4);
    h.changes.Add(1, 0, 1.0);  // the plug-in answers with a change of its own
    h.events.Add(vst3::EventList::NoteOn(10, 0, 60, 0.5f));
    h.events.Add(vst3::EventList::NoteOff(150, 0, 60));
    h.context.state = V3_PROCESS_CTX_TEMPO_VALID;
    h.context.bpm = 128.0;
    // The buffers are made first; the block itself is armed.
    h.left.reserve(200);
    h.right.reserve(200);
    h.left32.reserve(200);
    h.right32.reserve(200);

    armed = true;
    const v3_result result = h.Process(200, sampleSize);
    armed = false;
    EXPECT_EQ(result, V3_OK);
    EXPECT_EQ(allocations.load(), 0) << sampleSize;
    EXPECT_EQ(h.outputChanges.Points().size(), 1u);
    v3_cpp_obj(h.component)->set_active(h.component, 0);
  }
}

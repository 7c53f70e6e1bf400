// A fixed-seed random walk over all 159 parameters while notes play: whatever the settings pass
// through, the output stays finite and within the clip, a state saved midway comes back whole, and
// the instance still plays a program afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/iplug/ChunkBuffer.h"
#include "tests/support/Measures.h"
#include "tests/support/PluginRig.h"

namespace {

using measure::AllFinite;
using measure::Peak;

constexpr int kParameters = 159;

std::vector<uint8_t> Saved(ThwonkVorrim& plug) {
  iplug::ChunkBuffer chunk;
  EXPECT_TRUE(plug.SaveState(chunk));
  return {chunk.Data(), chunk.Data() + chunk.Size()};
}

iplug::ChunkBuffer Chunk(const std::vector<uint8_t>& bytes) {
  iplug::ChunkBuffer chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return chunk;
}

}  // namespace

TEST(RandomWalk, EveryParameterWalksWhileNotesPlayAndTheStateRoundTripsMidway) {
  PluginRig<> rig(44100.0, 256);
  uint32_t seed = 20240611;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int block = 0; block < 600; ++block) {
    // A few parameters take random values, now and then one jumps to an end of its range.
    for (int k = 0; k < 4; ++k) {
      const int param = static_cast<int>(next() % kParameters);
      const uint32_t r = next();
      const double value = r % 8 == 0 ? static_cast<double>(r % 2) : (r % 65536) / 65535.0;
      rig.plug->SetParameterFromHost(param, value);
    }
    if (block % 25 == 0)
      rig.Midi(static_cast<int32_t>(next() % 256), 0x90, 24 + static_cast<int>(next() % 72), 100);
    if (block % 25 == 20) rig.Midi(0, 0xB0, 123, 0);  // a controller: the held notes go on
    if (block % 25 == 24)
      for (int note = 24; note < 96; ++note) rig.Midi(0, 0x80, note, 0);
    if (block == 300) {
      // Restoring applies the tempo-sync rule again (a synced LFO's rate follows the tempo, whatever
      // the walk set), so the first restore may move those rates; from there the state is a fixed
      // point, and a fresh instance restores it to the same values.
      const std::vector<uint8_t> midway = Saved(*rig.plug);
      ASSERT_EQ(rig.plug->RestoreState(Chunk(midway), 0), static_cast<int>(midway.size()));
      const std::vector<uint8_t> restored = Saved(*rig.plug);
      ASSERT_EQ(rig.plug->RestoreState(Chunk(restored), 0), static_cast<int>(restored.size()));
      EXPECT_EQ(Saved(*rig.plug), restored);
      PluginRig<> fresh(44100.0, 256);
      ASSERT_EQ(fresh.plug->RestoreState(Chunk(midway), 0), static_cast<int>(midway.size()));
      EXPECT_EQ(Saved(*fresh.plug), restored);
    }
    rig.Block(256);
  }
  ASSERT_TRUE(AllFinite(rig.left) && AllFinite(rig.right));
  EXPECT_LE(std::max(Peak(rig.left, 0), Peak(rig.right, 0)), kClip);

  // The walk leaves nothing behind that silences a program loaded after it.
  ASSERT_TRUE(rig.plug->SwitchToPreset(0));
  const size_t start = rig.left.size();
  rig.Midi(0, 0x90, 36, 127);
  rig.Blocks(40, 256);
  EXPECT_TRUE(AllFinite(rig.left) && AllFinite(rig.right));
  EXPECT_GT(Peak(rig.left, start), 0.05);
}

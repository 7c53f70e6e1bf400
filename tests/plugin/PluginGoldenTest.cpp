// Whole renders of the plug-in held to the exact bits recorded from a known-good build, block by
// block: any change of the audio path, however small, that alters a single output sample shows up
// here with the first block it changed. A deliberate change of the sound records new hashes (run with
// THWONK_REGENERATE_GOLDEN=1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "plugin/ParameterTable.h"
#include "tests/support/Golden.h"
#include "tests/support/Measures.h"
#include "tests/support/PluginRig.h"

namespace {

// Three seconds at 512 frames a block: a note on every half second, 0.25 s long, as a beat plays it.
constexpr int kBlocks = 259;
constexpr int kBlockSize = 512;
constexpr int kBeatBlocks = 43;
constexpr int kNoteBlocks = 22;

// A host parameter change at the start of a block.
struct Automation {
  int block;
  int index;
  double value;
};

struct GoldenCase {
  const char* label;
  int program;
  int pitch;
  std::vector<Automation> automation;
  // Host blocks shorter than the prepared 512 let glides end inside a block.
  int hostBlock = kBlockSize;
};

// The hashes of the render's host blocks (left, then right), which must also be audible: a silent
// render would pin nothing.
std::vector<uint64_t> Render(const GoldenCase& c) {
  PluginRig<> rig(44100.0, kBlockSize);
  EXPECT_TRUE(rig.plug->SwitchToPreset(c.program));
  golden::BlockHashes hashes;
  for (int block = 0; block < kBlocks; ++block) {
    for (const Automation& a : c.automation)
      if (a.block == block) rig.plug->SetParameterFromHost(a.index, a.value);
    if (block % kBeatBlocks == 0) rig.Midi(7, 0x90, c.pitch, 127);
    if (block % kBeatBlocks == kNoteBlocks) rig.Midi(100, 0x80, c.pitch, 0);
    rig.Block(c.hostBlock);
    const size_t start = rig.left.size() - static_cast<size_t>(c.hostBlock);
    hashes.Add(rig.left.data() + start, c.hostBlock);
    hashes.Add(rig.right.data() + start, c.hostBlock);
    hashes.EndBlock();
  }
  EXPECT_GT(std::max(measure::Peak(rig.left), measure::Peak(rig.right)), 0.01) << c.label;
  return hashes.Blocks();
}

// Moves of the filter unit, equalizer, dump/expand, sub path, mix and bypass that start glides.
std::vector<Automation> GlideMoves() {
  return {
      {5, kParamBassLayerToFilter, 1.0}, {5, kParamBassLayerAmount, 0.6},    {20, kParamFilterCutoff, 0.3},
      {21, kParamFilterResonance, 0.7},  {40, kParamBassAmount, 0.8},        {41, kParamMidAmount, 0.2},
      {41, kParamHighAmount, 0.65},      {60, kParamDumpExpand, 0.3},        {90, kParamFilterMode2, 0.6},
      {95, kParamFilterTransition, 1.0}, {96, kParamFilterCutoff, 0.8},      {110, kParamFilterType, 0.3},
      {130, kParamDumpExpand, 0.75},     {131, kParamFilterTransition, 0.0}, {132, kParamFilterMode1, 1.0},
      {150, kParamBassAmount, 0.4},      {170, kParamDryWet, 0.6},           {171, kParamPan, 0.3},
      {200, kParamDumpExpand, 0.5},      {220, kParamBypassFX, 1.0},         {240, kParamBypassFX, 0.0}};
}

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.label; }

class PluginGolden : public ::testing::TestWithParam<GoldenCase> {};

}  // namespace

TEST_P(PluginGolden, RenderMatchesTheRecordedBits) {
  const GoldenCase& c = GetParam();
  EXPECT_EQ(golden::Check(std::string("plugin/") + c.label, Render(c)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Programs, PluginGolden,
    ::testing::Values(GoldenCase{"BasicKick", 0, 36, {}}, GoldenCase{"DistortedKick", 33, 36, {}},
                      GoldenCase{"SaturatedKick", 49, 36, {}}, GoldenCase{"SuperSaw", 103, 48, {}},
                      GoldenCase{"PhasedPadWithDelay", 96, 60, {}},
                      GoldenCase{"RingPhaserDelay", 106, 60, {}}, GoldenCase{"Glides", 20, 36, GlideMoves()},
                      GoldenCase{"GlidesInShortBlocks", 20, 36, GlideMoves(), 300}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.label); });

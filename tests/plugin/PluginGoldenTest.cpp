// Whole renders of the plug-in held to the exact bits recorded from a known-good build: any change of
// the audio path, however small, that alters a single output sample shows up here. A deliberate
// change of the sound records new checksums (run with THWONK_PRINT_GOLDEN=1 to print them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "plugin/ParameterTable.h"
#include "tests/plugin/PluginRig.h"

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
  uint64_t checksum;
  // Host blocks shorter than the prepared 512 let glides end inside a block.
  int hostBlock = kBlockSize;
};

// FNV-1a over the float64 bit patterns of every left and then every right sample.
uint64_t Checksum(const std::vector<double>& left, const std::vector<double>& right) {
  uint64_t h = 14695981039346656037ull;
  for (const std::vector<double>* channel : {&left, &right}) {
    for (double v : *channel) {
      uint64_t bits = 0;
      std::memcpy(&bits, &v, sizeof bits);
      for (int b = 0; b < 8; ++b) {
        h ^= (bits >> (8 * b)) & 0xFFu;
        h *= 1099511628211ull;
      }
    }
  }
  return h;
}

// The checksum of the render, which must also be audible: a silent render would pin nothing.
uint64_t Render(const GoldenCase& c) {
  PluginRig<> rig(44100.0, kBlockSize);
  EXPECT_TRUE(rig.plug->SwitchToPreset(c.program));
  for (int block = 0; block < kBlocks; ++block) {
    for (const Automation& a : c.automation)
      if (a.block == block) rig.plug->SetParameterFromHost(a.index, a.value);
    if (block % kBeatBlocks == 0) rig.Midi(7, 0x90, c.pitch, 127);
    if (block % kBeatBlocks == kNoteBlocks) rig.Midi(100, 0x80, c.pitch, 0);
    rig.Block(c.hostBlock);
  }
  double peak = 0.0;
  for (size_t i = 0; i < rig.left.size(); ++i)
    peak = std::max({peak, std::fabs(rig.left[i]), std::fabs(rig.right[i])});
  EXPECT_GT(peak, 0.01) << c.label;
  return Checksum(rig.left, rig.right);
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
  const uint64_t sum = Render(c);
  if (std::getenv("THWONK_PRINT_GOLDEN") != nullptr)
    std::printf("golden %s 0x%016llxull\n", c.label, static_cast<unsigned long long>(sum));
  EXPECT_EQ(sum, c.checksum) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, PluginGolden,
    ::testing::Values(GoldenCase{"BasicKick", 0, 36, {}, 0x2b17271e8365ebc1ull},
                      GoldenCase{"DistortedKick", 33, 36, {}, 0x5f9378e34a8fd965ull},
                      GoldenCase{"SaturatedKick", 49, 36, {}, 0x6cb7cb86e8e2fdd9ull},
                      GoldenCase{"SuperSaw", 103, 48, {}, 0x455808e0dc13a71bull},
                      GoldenCase{"PhasedPadWithDelay", 96, 60, {}, 0x4f6c1ee1cadf758full},
                      GoldenCase{"RingPhaserDelay", 106, 60, {}, 0x2626580a82ea11d6ull},
                      GoldenCase{"Glides", 20, 36, GlideMoves(), 0xf3d83951f5ee5bc1ull},
                      GoldenCase{"GlidesInShortBlocks", 20, 36, GlideMoves(), 0xb11af0556733b813ull, 300}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.label); });

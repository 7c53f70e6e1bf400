// Every factory program plays one note: the output must be finite, audible and below the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/PluginRig.h"

namespace {

constexpr double kAudible = 0.001;  // -60 dBFS

class FactoryProgramRender : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(FactoryProgramRender, OneNoteIsFiniteAudibleAndBelowTheClip) {
  PluginRig<> rig;
  ASSERT_TRUE(rig.plug->SwitchToPreset(GetParam()));
  rig.Midi(0, 0x90, 48, 127);
  rig.Blocks(43);  // 0.5 s held
  rig.Midi(0, 0x80, 48, 0);
  rig.Blocks(43);
  double peak = 0.0;
  for (size_t i = 0; i < rig.left.size(); ++i) {
    ASSERT_TRUE(std::isfinite(rig.left[i]) && std::isfinite(rig.right[i])) << i;
    peak = std::max({peak, std::fabs(rig.left[i]), std::fabs(rig.right[i])});
  }
  EXPECT_GT(peak, kAudible) << rig.plug->GetPresetName(GetParam());
  EXPECT_LT(peak, kClip) << rig.plug->GetPresetName(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, FactoryProgramRender, ::testing::Range(0, 128));

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/record/ProgramKeys.h"
#include "platform/runtime/Random.h"
#include "tests/support/PluginRig.h"

namespace {

constexpr int kRestBlockLimit = 9000;  // about 104 s of 512-frame blocks at 44.1 kHz

enum class WakeCause { kNote, kParameter, kProgram };

struct Setting {
  int key;
  double value;
};

struct RestCase {
  const char* name;
  int program;
  // Settings made before the strike, to bring in units that still move at rest.
  std::vector<Setting> settings;
  WakeCause wake;
};

// What still moves while the instance rests: the delay's positions, the phaser's sweep and the
// coefficient it left in the stages, the ring modulator's carriers.
struct Moving {
  int64_t delayLeft = 0;
  int64_t delayRight = 0;
  double sweep = 0.0;
  double coefficient = 0.0;
  double carriers[3] = {};
};

Moving MovingState(const ThwonkVorrim& plug) {
  Moving m;
  m.delayLeft = plug.effectChain.tempoDelay.posLeft;
  m.delayRight = plug.effectChain.tempoDelay.posRight;
  m.sweep = plug.effectChain.phaser.phase;
  m.coefficient = plug.effectChain.phaser.stages[1][5].coefficient;
  for (int k = 0; k < 3; ++k) m.carriers[k] = plug.effectChain.ringModulator.carriers[k].phase;
  return m;
}

void SameBits(const std::vector<double>& a, const std::vector<double>& b, const char* side) {
  ASSERT_EQ(a.size(), b.size()) << side;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) {
      ADD_FAILURE() << side << " sample " << i << ": " << a[i] << " against " << b[i];
      return;
    }
  }
}

}  // namespace

// An instance that rested (no chain run while nothing sounds) and one that ran every block in full
// (the about page's meter follows every block) render the same bits before, during and after the
// rest, and leave the units that still move at rest where the full blocks leave them.
TEST(RestingBlock, WakingFromRestMatchesAnInstanceThatNeverRested) {
  const std::vector<Setting> kModulation = {{kParamModulationOnOff, 1.0},
                                            {kParamRingModulationAmount, 0.7},
                                            {kParamRingModulationFrequency, 0.3},
                                            {kParamRingModulationWaveForm, 0.0},
                                            {kParamPhaserDepth, 0.8},
                                            {kParamPhaserRate, 0.4}};
  std::vector<Setting> kTwoCarriers = kModulation;
  kTwoCarriers.push_back({kParamRingModulationWaveForm, 0.75});
  std::vector<Setting> kThreeCarriers = kModulation;
  kThreeCarriers.push_back({kParamRingModulationWaveForm, 1.0});
  const RestCase cases[] = {
      {"kick, then a note", 0, {}, WakeCause::kNote},
      {"kick, then a parameter", 0, {}, WakeCause::kParameter},
      {"kick, then a program", 0, {}, WakeCause::kProgram},
      {"another kick, then a note", 70, {}, WakeCause::kNote},
      {"a kick with noise, then a program", 63, {}, WakeCause::kProgram},
      {"ring modulator and phaser running, then a note", 0, kModulation, WakeCause::kNote},
      {"the same on two carriers, then a parameter", 0, kTwoCarriers, WakeCause::kParameter},
      {"the same on three carriers, then a program", 0, kThreeCarriers, WakeCause::kProgram},
  };
  for (const RestCase& c : cases) {
    SCOPED_TRACE(c.name);
    PluginRig<> resting;
    PluginRig<> full;
    full.plug->ShowAboutPage();
    // One instance after the other, each from the same noise seed: noise draws of one generator would
    // otherwise interleave.
    auto play = [&](PluginRig<>& rig, int& blocks, bool untilRest) {
      runtime::srand(1);
      rig.plug->SwitchToPreset(c.program);
      for (const Setting& setting : c.settings) rig.plug->SetParameterFromHost(setting.key, setting.value);
      rig.Midi(0, 0x90, 36, 127);
      rig.Blocks(20);
      rig.Midi(0, 0x80, 36, 0);
      if (untilRest) {
        for (blocks = 0; !rig.plug->silenceProved && blocks < kRestBlockLimit; ++blocks) rig.Block(512);
        EXPECT_TRUE(rig.plug->silenceProved) << "no rest within " << blocks << " blocks";
      } else {
        rig.Blocks(blocks);
        EXPECT_FALSE(rig.plug->silenceProved);
      }
      // Resting blocks, of an odd length too; the ring modulator's carriers and the phaser's sweep
      // move on through them when the modulation runs.
      const Moving before = MovingState(*rig.plug);
      for (int frames : {512, 512, 300, 512, 512}) rig.Block(frames);
      const Moving after = MovingState(*rig.plug);
      if (!c.settings.empty()) {
        EXPECT_NE(after.carriers[0], before.carriers[0]);
        EXPECT_NE(after.sweep, before.sweep);
      }
      return after;
    };
    int blocks = 0;
    const Moving rested = play(resting, blocks, true);
    if (HasFailure()) return;
    const Moving ran = play(full, blocks, false);
    EXPECT_EQ(std::memcmp(&rested, &ran, sizeof rested), 0) << "the units that move at rest moved otherwise";

    for (PluginRig<>* rig : {&resting, &full}) {
      runtime::srand(2);
      switch (c.wake) {
        case WakeCause::kNote:
          break;
        case WakeCause::kParameter:
          rig->plug->SetParameterFromHost(kParamTempoDelayAmount, 0.9);
          break;
        case WakeCause::kProgram:
          rig->plug->SwitchToPreset(5);
          break;
      }
      rig->Midi(100, 0x90, 48, 100);
      rig->Blocks(40);
    }
    SameBits(resting.left, full.left, "left");
    SameBits(resting.right, full.right, "right");
  }
}

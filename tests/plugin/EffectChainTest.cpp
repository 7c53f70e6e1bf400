/*
 * Tests the effect chain through RecordingChain, which records after each block whether the
 * chain's effect output equals its dry input sample for sample. Blocks and notes go through
 * PluginRig. Tests set a smoother's state together with its live parameter, so the ramp is already
 * settled and a few blocks show the steady result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/effects/DistortionType.h"
#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"
#include "tests/support/PluginRig.h"

namespace {

// Records what the chain made of each block.
class RecordingChain : public ThwonkVorrim {
 public:
  // The base chain runs first, so the comparison sees this block's final effect output. The flag
  // reflects only the last block run.
  void RunEffectChain(Quillfen::StereoBuffer& dry, int frames) override {
    ThwonkVorrim::RunEffectChain(dry, frames);
    effectEqualsDry = std::equal(dry.left, dry.left + frames, effectChain.effectOut.left) &&
                      std::equal(dry.right, dry.right + frames, effectChain.effectOut.right);
  }
  bool effectEqualsDry = false;
};

std::vector<double> CurvePoints(const Quillfen::Distortion& unit) {
  const Quillfen::TransferCurve* curve = unit.CurrentCurve();
  return {curve->points.data, curve->points.data + curve->count};
}

}  // namespace

TEST(EffectChain, HeldBypassSkipsEveryUnitButStillRunsAPostedCurveCommand) {
  PluginRig<RecordingChain> rig;
  RecordingChain& plug = *rig.plug;
  // Loud enough for the delay and filters to have state worth keeping.
  plug.SetParameterFromHost(kParamTempoDelayAmount, 0.8);
  rig.Midi(0, 0x90, 40, 127);
  rig.Blocks(2);
  EXPECT_FALSE(plug.effectEqualsDry);

  // Setting the parameter, its smoother and the chain's bypass state together puts bypass fully on
  // from the first block. The delay position and phaser phase are saved to prove that no unit
  // advances while bypassed.
  plug.liveParameters.BypassFX = 1.0;
  plug.effectChain.bypassSmoother.state = 1.0;
  plug.effectChain.bypassState = 1.0;
  const int64_t delayPosition = plug.effectChain.tempoDelay.posLeft;
  const double phaserPhase = plug.effectChain.phaser.phase;
  const std::vector<double> before = CurvePoints(plug.effectChain.distortion.display.distortion);
  plug.pendingCurveCommand = Quillfen::kCurveCommandAddNoise;
  rig.Blocks(3);
  EXPECT_TRUE(plug.effectEqualsDry);
  EXPECT_EQ(plug.effectChain.tempoDelay.posLeft, delayPosition);
  EXPECT_EQ(plug.effectChain.phaser.phase, phaserPhase);

  // The posted command must be run and cleared during bypassed blocks, changing the shown curve.
  EXPECT_EQ(plug.pendingCurveCommand, Quillfen::kCurveCommandNone);
  const std::vector<double> shown = CurvePoints(plug.effectChain.distortion.display.distortion);
  EXPECT_NE(shown, before);
  // One edit, heard exactly as it is shown.
  EXPECT_EQ(CurvePoints(plug.effectChain.distortion.audio.distortion), shown);
}

TEST(EffectChain, DryWetZeroGivesTheDryMixAndOneTheEffectAlone) {
  for (double dryWet : {0.0, 1.0}) {
    PluginRig<RecordingChain> rig;
    RecordingChain& plug = *rig.plug;
    plug.SetParameterFromHost(kParamDistortionOnOff, 1.0);
    plug.SetParameterFromHost(kParamDistortion, 1.0);
    // Dry/wet 0 must make the effect output equal the dry signal exactly, and 1 must make it
    // differ.
    plug.liveParameters.DryWet = plug.effectChain.dryWetSmoother.state = dryWet;
    plug.liveParameters.Pan = plug.effectChain.panSmoother.state =
        0.5;  // the chain's pan law leaves both sides
    rig.Midi(0, 0x90, 40, 127);
    rig.Blocks(2);
    EXPECT_EQ(plug.effectEqualsDry, dryWet == 0.0) << dryWet;
  }
}

/*
 * Checks a newly built plug-in object against the factory bank and its fixed settings. The areas
 * covered are its 159 parameters, its configuration and smoother constants, one preset chunk per
 * factory program, preset switching with its distortion curve, storing an edited preset, isolation
 * between instances, the integer label text and the scope reset. Expected program values come from
 * Bank(), a separate build of the same factory bank. That keeps the plug-in's own copy from being
 * compared only with itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "engine/record/ProgramKeys.h"
#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"
#include "programs/FactoryBank.h"
#include "tests/support/PluginRig.h"

namespace {

// A function-local static: it is built on the first call and reused by every later test, so the
// bank is built only once per run.
const Quillfen::FactoryBank& Bank() {
  static const Quillfen::FactoryBank bank = Quillfen::BuildFactoryBank();
  return bank;
}

// The value the framework holds for a program's key: limited to the parameter's range.
double Limited(const Quillfen::SynthProgram& program, int index) {
  // The lower end is 0.0 and the upper end is the table's maximum for this index. For example, a
  // stored 1.4 on BassLayerAmount, whose maximum is 1.259, reads back as 1.259.
  return std::clamp(program.GetValue(index), 0.0, kParameterTable[static_cast<size_t>(index)].maximum);
}

}  // namespace

TEST(PluginObject, ConstructionDefinesEveryParameterFromProgramZero) {
  ThwonkVorrim plug;
  // Indices 0 to 139 carry program keys. Indices 140 to 158 are reserved slots with fixed
  // placeholder settings.
  ASSERT_EQ(plug.NParams(), 159);
  // Each program-backed parameter is a double with a range starting at 0 and a shape of 1.0. It
  // defaults to program 0's value, both in the framework and in liveParameters.
  for (int i = 0; i < 140; ++i) {
    const iplug::AutomationParam* param = plug.GetParam(i);
    EXPECT_EQ(param->GetType(), iplug::AutomationParam::kTypeDouble) << i;
    EXPECT_EQ(param->GetDefault(), Bank()[0].GetValue(i)) << i;
    EXPECT_EQ(param->Value(), param->GetDefault()) << i;
    EXPECT_EQ(*Quillfen::KeyFieldOf(plug.liveParameters, i), Bank()[0].GetValue(i)) << i;
    EXPECT_EQ(param->GetMin(), 0.0);
    EXPECT_EQ(param->GetShape(), 1.0);
  }
  for (int i = 140; i < 159; ++i) {
    const iplug::AutomationParam* param = plug.GetParam(i);
    char name[32];
    // Names count from 00, so index 140 is "Reserved Parameter 00" and index 158 is "Reserved
    // Parameter 18".
    std::snprintf(name, sizeof name, "Reserved Parameter %2.2d", i - 140);
    EXPECT_STREQ(param->GetName(), name);
    EXPECT_STREQ(param->GetGroup(), "Reserved Group");
    EXPECT_STREQ(param->GetLabel(), "");
    EXPECT_EQ(param->GetStep(), 0.001);
    EXPECT_EQ(param->GetDisplayPrecision(), 3);
    EXPECT_EQ(param->GetDefault(), 0.0);
    EXPECT_EQ(param->GetMax(), 1.0);
  }
  EXPECT_EQ(plug.GetParam(kParamBassLayerAmount)->GetMax(), 1.259);
  // Host values are normalized, so 0.5 across the 0 to 1.259 range gives 0.5 × 1.259 = 0.6295.
  plug.SetParameterFromHost(kParamBassLayerAmount, 0.5);
  EXPECT_EQ(plug.GetParam(kParamBassLayerAmount)->Value(), 0.6295);
  // Float64 values are not rounded to the step: 0.3 stays 0.3 on a step of 0.25.
  plug.SetParameterFromHost(kParamFilterMode1, 0.3);
  EXPECT_EQ(plug.GetParam(kParamFilterMode1)->Value(), 0.3);
}

TEST(PluginObject, ConstantsSmoothersAndStartValues) {
  ThwonkVorrim plug;
  const iplug::PluginConfig& config = plug.Config();
  EXPECT_STREQ(config.effectName, "ThwonkVorrim 1.8.2 FREE");
  EXPECT_STREQ(config.makerName, "Quillfen");
  EXPECT_STREQ(config.productName, "");
  EXPECT_STREQ(config.channelIO, "0-1 0-2");
  EXPECT_EQ(config.version, 0x10802);
  EXPECT_EQ(config.uniqueId, 0x7A65726B);        // 'zerk'
  EXPECT_EQ(config.manufacturerId, 0x51756C66);  // 'Qulf'
  EXPECT_EQ(config.latency, 0);
  EXPECT_TRUE(config.midiInput && config.stateChunks && config.instrument);
  EXPECT_EQ(plug.GetSampleRate(), 44100.0);
  EXPECT_EQ(plug.GetBlockSize(), 0);
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);

  // These three smoothers share a = 0.9777. Here and for bypass and dry/wet, b is 1 − a, so the
  // two weights sum to one.
  for (const Quillfen::OnePoleSmoother* s :
       {&plug.effectChain.subAmountSmoother, &plug.effectChain.panSmoother,
        &plug.effectChain.volumeSmoother}) {
    EXPECT_EQ(s->a, 0.9777);
    EXPECT_EQ(s->b, 1.0 - 0.9777);
  }
  EXPECT_EQ(plug.effectChain.bypassSmoother.a, 0.988);
  EXPECT_EQ(plug.effectChain.bypassSmoother.b, 1.0 - 0.988);
  EXPECT_EQ(plug.effectChain.dryWetSmoother.a, 0.99);
  EXPECT_EQ(plug.effectChain.dryWetSmoother.b, 0.01);

  EXPECT_EQ(plug.pendingCurveCommand, 8);
  EXPECT_FALSE(plug.peakResetRequest);
  EXPECT_EQ(plug.notePool.pitchBendRange, 2.0);
  EXPECT_EQ(plug.hostTempo, 120.0);
  // The ring is full from construction: its size already equals its capacity of 1000.
  EXPECT_EQ(plug.scopeRing.Capacity(), 1000);
  EXPECT_EQ(plug.scopeRing.Size(), 1000);
  EXPECT_EQ(plug.meterFollower.attackTime, 0.01);
  EXPECT_EQ(plug.meterFollower.releaseTime, 0.5);
  // The coefficient is exp(−1/(rate × time)), using the 44100 Hz the object reports before any
  // host sets a rate. That gives exp(−1/22050).
  EXPECT_EQ(plug.meterFollower.releaseCoef, std::exp(-1.0 / (44100.0 * 0.5)));
  ASSERT_NE(plug.GetEditor(), nullptr);
  EXPECT_EQ(plug.GetEditor()->Width(), 1220);
  EXPECT_EQ(plug.GetEditor()->Height(), 835);
  EXPECT_EQ(plug.GetEditor()->FramesPerSecond(), 25);
}

TEST(PluginObject, OnePresetPerFactoryProgram) {
  ThwonkVorrim plug;
  ASSERT_EQ(plug.NPresets(), 128);
  for (int p = 0; p < 128; ++p) {
    const Quillfen::SynthProgram& program = Bank()[static_cast<size_t>(p)];
    const iplug::Preset* preset = plug.GetPreset(p);
    ASSERT_TRUE(preset->initialized);
    EXPECT_EQ(preset->name, program.name);
    // A chunk is a 4-byte count followed by that many doubles: 4 + 671 × 8 = 5372 bytes.
    ASSERT_EQ(preset->chunk.Size(), 5372) << p;
    int32_t count = 0;
    preset->chunk.GetInt32(&count, 0);
    EXPECT_EQ(count, 671);
    const auto values = program.MakeChunkValues(plug.effectChain.distortion.display.distortion);
    for (int i = 0; i < 671; ++i) {
      double v = 0.0;
      // Value i sits at byte 4 + 8·i, just past the count.
      preset->chunk.GetDouble(&v, 4 + 8 * i);
      ASSERT_EQ(v, values[static_cast<size_t>(i)]) << p << " " << i;
    }
  }
}

TEST(PluginObject, SwitchingPresetsRecallsTheFactoryPrograms) {
  ThwonkVorrim plug;
  for (int p : {1, 17, 64, 127, 0}) {
    const Quillfen::SynthProgram& program = Bank()[static_cast<size_t>(p)];
    ASSERT_TRUE(plug.SwitchToPreset(p));
    EXPECT_EQ(plug.GetCurrentPresetIdx(), p);
    for (int i = 0; i < 159; ++i) {
      // Synced and linked LFO rates follow their rules, not the stored value.
      if (i == kParamOscModFrequency1 || i == kParamOscModFrequency2 || i == kParamOscModFrequency3 ||
          i == kParamPhaserRate)
        continue;
      EXPECT_EQ(plug.GetParam(i)->Value(), Limited(program, i)) << p << " " << i;
    }
    // The distortion type is scaled to 0..41 and rounded half up. For example, a stored 0.5 gives
    // floor(20.5 + 0.5) = 21, and the audio unit's current curve must then hold that source
    // curve's 512 points.
    const double* curve =
        plug.effectChain.distortion.display.distortion.SourceCurveForType(static_cast<int32_t>(
            std::floor(std::clamp(program.GetValue(kParamDistortionType), 0.0, 1.0) * 41 + 0.5)));
    const Quillfen::TransferCurve* current = plug.effectChain.distortion.audio.distortion.CurrentCurve();
    for (int i = 0; i < 512; ++i) ASSERT_EQ(current->points.data[i], curve[i]) << p << " " << i;
  }
  // Indices past the 128 presets, or below zero, are refused.
  EXPECT_FALSE(plug.SwitchToPreset(128));
  EXPECT_FALSE(plug.SwitchToPreset(-1));
}

TEST(PluginObject, ModifyingTheCurrentPresetStoresAFreshState) {
  ThwonkVorrim plug;
  plug.SwitchToPreset(3);
  plug.SetParameterFromHost(kParamVolume, 0.2);
  // The live state is written into preset 3. Switching away and back therefore brings back 0.2
  // instead of the factory volume, and the chunk keeps its 5372-byte size.
  plug.ModifyCurrentPreset();
  plug.SwitchToPreset(4);
  plug.SwitchToPreset(3);
  EXPECT_EQ(plug.GetParam(kParamVolume)->Value(), 0.2);
  EXPECT_EQ(plug.GetPreset(3)->chunk.Size(), 5372);
}

TEST(PluginObject, InstancesShareNoState) {
  ThwonkVorrim a;
  ThwonkVorrim b;
  a.SetParameterFromHost(kParamVolume, 0.1);
  // Writes to one instance's parameter and to its curve buffer must not reach the other instance.
  a.effectChain.distortion.audio.distortion.CurrentCurve()->points.data[0] = 0.77;
  EXPECT_EQ(b.GetParam(kParamVolume)->Value(), Bank()[0].GetValue(kParamVolume));
  EXPECT_NE(b.effectChain.distortion.audio.distortion.CurrentCurve()->points.data[0], 0.77);
}

// A note on wave-table oscillators (Wave-Scape, Geo-Chirp, User16), rendered by a fresh instance; the
// filter unit off, whose second filter alone would leave this low note all but silent.
std::vector<double> RenderWaveTableNote() {
  PluginRig<> rig;
  rig.plug->SetParameterFromHost(kParamFilterOnOff, 0.0);
  // Waveform choices are normalized over 40 steps: 14/40 and 24/40 select entries 14 and 24, and
  // 1.0 selects entry 40.
  rig.plug->SetParameterFromHost(kParamOscWaveform1, 14.0 / 40.0);
  rig.plug->SetParameterFromHost(kParamOscWaveform2, 24.0 / 40.0);
  rig.plug->SetParameterFromHost(kParamOscWaveform3, 1.0);
  for (int index : {kParamOsc2OnOff, kParamOsc3OnOff}) rig.plug->SetParameterFromHost(index, 1.0);
  // Note 45 plays at full velocity from frame 0 for 20 blocks; only the left channel is returned.
  rig.Midi(0, 0x90, 45, 127);
  rig.Blocks(20);
  return rig.left;
}

TEST(PluginObject, InstancesCreatedBesideOrAfterAnotherRenderAlike) {
  // The wave tables are shared between instances: one made beside another, or after all others
  // were deleted, must play exactly what the first one played.
  const std::vector<double> first = RenderWaveTableNote();
  // A silent first render would let the equality checks below pass without testing anything.
  ASSERT_GT(*std::max_element(first.begin(), first.end()), 0.01);
  EXPECT_EQ(RenderWaveTableNote(), first);
  // This instance stays alive while the third render builds another one beside it.
  ThwonkVorrim beside;
  EXPECT_EQ(RenderWaveTableNote(), first);
}

TEST(PluginObject, IntToStringTruncatesTowardZero) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{2.0, "+/-2"},   {12.9, "+/-12"},          {0.0, "+/-0"},
               {-3.7, "+/--3"}, {1e300, "+/-2147483647"}, {std::numeric_limits<double>::quiet_NaN(), "+/-0"}};
  // Values are cut toward zero, not rounded: 12.9 gives 12, and −3.7 gives −3, written after the
  // "+/-" prefix as "+/--3". A value beyond int range gives the largest int, and NaN gives 0.
  for (const auto& c : cases) EXPECT_EQ(IntToString(c.value), c.text) << c.value;
}

TEST(PluginObject, ResetScopeKeepsAFrozenHistory) {
  ThwonkVorrim plug;
  ScopePoint point;
  point.outLeft = 0.5;
  plug.scopeRing.Write(point);
  plug.scopeFrozen = true;
  // While frozen, the reset leaves the head and the written point alone. Unfrozen, it moves the
  // head to 0 and clears the points, while the size stays 1000.
  plug.ResetScope();
  EXPECT_EQ(plug.scopeRing.Head(), 1);
  EXPECT_EQ(plug.scopeRing.At(0).outLeft, 0.5);
  plug.scopeFrozen = false;
  plug.ResetScope();
  EXPECT_EQ(plug.scopeRing.Head(), 0);
  EXPECT_EQ(plug.scopeRing.At(0).outLeft, 0.0);
  EXPECT_EQ(plug.scopeRing.Size(), 1000);
}

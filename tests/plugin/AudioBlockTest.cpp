#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/WideKernels.h"
#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"
#include "tests/support/NoteProbe.h"
#include "tests/support/PluginRig.h"

namespace {

// The effect chain replaced by fixed levels, so that the output stage can be followed exactly: the
// dry voice mix, the effect signal and the sub layer become constants (or pass through the real
// chain when passThrough is set).
class StubChain : public ThwonkVorrim {
 public:
  void RunEffectChain(Quillfen::StereoBuffer& dry, int frames) override {
    for (int i = 0; i < frames; ++i) {
      subRightSeen = subRightSeen || subMix.right[i] != 0.0;
      dry.left[i] = dryLevel;
      dry.right[i] = dryLevel;
      subMix.left[i] = subLevel;
    }
    if (passThrough) {
      ThwonkVorrim::RunEffectChain(dry, frames);
      return;
    }
    for (int i = 0; i < frames; ++i) {
      effectChain.effectOut.left[i] = effectLevel;
      effectChain.effectOut.right[i] = effectLevel;
    }
  }

  // Targets and smoother states alike, so that nothing glides; powers of two keep every product
  // exact.
  void Hold(double subAmount, double bypass, double pan, double volume) {
    liveParameters.BassLayerAmount = effectChain.subAmountSmoother.state = subAmount;
    liveParameters.BypassFX = effectChain.bypassSmoother.state = bypass;
    liveParameters.Pan = effectChain.panSmoother.state = pan;
    liveParameters.Volume = effectChain.volumeSmoother.state = volume;
    liveParameters.DryWet = effectChain.dryWetSmoother.state = 0.0;
    effectChain.bypassState = bypass;
    effectChain.outputLimiter.mode = 0;
  }

  bool passThrough = false;
  bool subRightSeen = false;
  double dryLevel = 0.125;
  double effectLevel = 0.5;
  double subLevel = 0.25;
};

using StubRig = PluginRig<StubChain>;

}  // namespace

TEST(AudioBlock, OutputStageMixesSubThenCrossfadesThenPansAndScales) {
  struct Case {
    const char* name;
    double solo, bypass, pan, volume, left, right;
  };
  // Effect 0.5, sub 0.25 at amount 1, dry 0.125.
  const Case cases[] = {
      {"plain", 0.0, 0.0, 0.5, 1.0, 0.75, 0.75},
      {"solo replaces the effect", 1.0, 0.0, 0.5, 1.0, 0.25, 0.25},
      {"solo just below 1 is off", 0.999, 0.0, 0.5, 1.0, 0.75, 0.75},
      {"bypass: dry alone, without the sub", 0.0, 1.0, 0.5, 1.0, 0.125, 0.125},
      {"bypass: dry panned and scaled", 0.0, 1.0, 0.25, 0.5, 0.0625, 0.03125},
      {"pan 0 silences the right", 0.0, 0.0, 0.0, 1.0, 0.75, 0.0},
      {"pan 1 silences the left", 0.0, 0.0, 1.0, 1.0, 0.0, 0.75},
      {"volume", 0.0, 0.0, 0.5, 0.5, 0.375, 0.375},
  };
  for (const Case& c : cases) {
    StubRig rig;
    rig.plug->Hold(1.0, c.bypass, c.pan, c.volume);
    rig.plug->liveParameters.BassLayerSolo = c.solo;
    rig.Block(512);
    for (size_t i : {size_t{0}, size_t{511}}) {
      EXPECT_EQ(rig.left[i], c.left) << c.name;
      EXPECT_EQ(rig.right[i], c.right) << c.name;
    }
  }
}

TEST(AudioBlock, LimiterActsOnEffectPlusSubAndNotOnTheDrySide) {
  StubRig rig;
  StubChain& plug = *rig.plug;
  plug.Hold(1.0, 0.0, 0.5, 1.0);
  plug.effectChain.outputLimiter.mode = 1;
  plug.effectChain.outputLimiter.SetThreshold(0.5);
  plug.effectChain.outputLimiter.thresholdSmoother.state = 0.5;
  Quillfen::OutputLimiter reference = plug.effectChain.outputLimiter;
  rig.Block(64);
  reference.Advance();
  EXPECT_EQ(rig.left[0], reference.Transfer(0.75));
  EXPECT_LT(rig.left[0], 0.51);

  // Fully bypassed: the limited wet side is faded out and the dry mix passes unlimited.
  plug.dryLevel = 0.875;
  plug.Hold(1.0, 1.0, 0.5, 1.0);
  plug.effectChain.outputLimiter.mode = 1;
  rig.Block(64);
  EXPECT_EQ(rig.left.back(), 0.875);
}

TEST(AudioBlock, PanLawIsAppliedInTheChainAndAgainAfterTheSubMix) {
  StubRig rig;
  rig.plug->passThrough = true;  // the real chain at dry/wet 0: the dry copy, panned once
  rig.plug->Hold(1.0, 0.0, 0.25, 1.0);
  rig.Block(512);
  // Right: the dry 0.125 halved twice, the sub 0.25 halved once.
  EXPECT_EQ(rig.right[100], 0.125 * 0.25 + 0.25 * 0.5);
  EXPECT_EQ(rig.left[100], 0.125 + 0.25);
}

TEST(AudioBlock, ClipsTracksPeaksAndTakesAPostedReset) {
  struct Case {
    double effect, out;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case c :
       {Case{5.0, kClip}, Case{-5.0, -kClip}, Case{inf, kClip}, Case{nan, 0.0}, Case{2.0, 2.0}}) {
    StubRig rig;
    rig.plug->Hold(0.0, 0.0, 0.5, 1.0);
    rig.plug->effectLevel = c.effect;
    rig.Block(32);
    EXPECT_EQ(rig.left[31], c.out) << c.effect;
    EXPECT_EQ(rig.right[0], c.out) << c.effect;
    EXPECT_EQ(rig.plug->peakLeft, std::fabs(c.out)) << c.effect;
    EXPECT_EQ(rig.plug->peakRight, std::fabs(c.out)) << c.effect;
  }

  StubRig rig;
  rig.plug->Hold(0.0, 0.0, 0.5, 1.0);
  rig.plug->effectLevel = 0.5;
  rig.Block(32);
  rig.plug->effectLevel = 0.25;
  rig.Block(32);
  EXPECT_EQ(rig.plug->peakLeft, 0.5);  // peaks only rise
  rig.plug->peakResetRequest = true;
  rig.Block(32);
  EXPECT_EQ(rig.plug->peakLeft, 0.0);
  EXPECT_EQ(rig.plug->peakRight, 0.0);
  EXPECT_FALSE(rig.plug->peakResetRequest);
  rig.Block(32);
  EXPECT_EQ(rig.plug->peakLeft, 0.25);
}

TEST(AudioBlock, SubFilterPathRunsOnlyWhenTheSwitchIsExactlyOne) {
  for (double toFilter : {1.0, 0.999}) {
    StubRig rig;
    rig.plug->Hold(1.0, 0.0, 0.5, 1.0);
    rig.plug->liveParameters.BassLayerToFilter = toFilter;
    rig.Midi(0, 0x90, 36, 127);
    rig.Blocks(4);
    // The right channel of the sub path is written only by the copy before its filter.
    EXPECT_EQ(rig.plug->subRightSeen, toFilter == 1.0) << toFilter;
  }
}

TEST(AudioBlock, PreviewNoteIsQueuedOnlyInTheBlockThatTakesIt) {
  PluginRig<> rig;
  PreviewRequest preview;
  rig.plug->Editor().playButton = &preview;
  preview.previewMode = 2;
  preview.previewNote = 48;
  rig.Blocks(4);
  EXPECT_EQ(preview.previewNote, 0);
  EXPECT_EQ(preview.previewMode, 2);
  int sounding = 0;
  for (const Quillfen::Note& note : rig.plug->notePool.notes) sounding += note.IsSounding() ? 1 : 0;
  EXPECT_EQ(sounding, 1);  // later blocks sent no further note-on
  EXPECT_EQ(Probe(rig.plug->notePool.notes[0]).note, 48);

  // A right click only stops the note.
  preview.previewMode = 1;
  preview.previewNote = 48;
  rig.Block(512);
  const int32_t stage = Probe(rig.plug->notePool.notes[0]).volumeEnvelope.stage;
  EXPECT_TRUE(stage == Quillfen::AdsrEnvelope::kRelease || stage == Quillfen::AdsrEnvelope::kIdle) << stage;
  EXPECT_FALSE(rig.plug->midiDispatcher.IsKeyDown(48));
}

TEST(AudioBlock, ScopePointsEveryIntervalAndFrozenHistoryStays) {
  StubRig rig;
  StubChain& plug = *rig.plug;
  plug.Hold(0.0, 0.0, 0.5, 1.0);
  plug.Editor().currentPage = 1;
  rig.Block(512);
  // 44100 / 1000 = 44: samples 0, 44, ..., 484.
  EXPECT_EQ(plug.scopeRing.Head(), 12);
  EXPECT_EQ(plug.scopeSampleCounter, 512u);
  EXPECT_EQ(plug.scopeRing.At(0).outLeft, 0.5);
  EXPECT_FALSE(plug.scopeRing.At(0).gap);

  plug.SetScopeFrozen(true);
  rig.Block(512);
  EXPECT_EQ(plug.scopeRing.Head(), 12);
  EXPECT_EQ(plug.scopeSampleCounter, 1024u);

  plug.SetScopeFrozen(false);
  EXPECT_EQ(plug.scopeRing.Head(), 32);  // 20 gap marks
  // Counter 1024 continues: the next point is at counter 1056 (sample 32 of the block).
  plug.effectLevel = 0.25;
  rig.Block(512);
  EXPECT_EQ(plug.scopeRing.Head(), 32 + 11);
  EXPECT_EQ(plug.scopeRing.At(32).outLeft, 0.25);
  EXPECT_TRUE(plug.scopeRing.At(31).gap);
}

TEST(AudioBlock, ScopePointTakesTheMeanOfTwoSamplesAndTheEnvelopesOfItsSample) {
  PluginRig<> rig;
  rig.plug->Editor().currentPage = 1;
  rig.Midi(0, 0x90, 36, 127);
  rig.Block(512);
  const ScopePoint& point = rig.plug->scopeRing.At(1);  // sample 44
  EXPECT_EQ(point.outLeft, (rig.left[44] + rig.left[45]) * 0.5);
  EXPECT_EQ(point.outRight, (rig.right[44] + rig.right[45]) * 0.5);
  EXPECT_EQ(point.volumeEnvelope, rig.plug->volumeEnvelopeSum.data[44]);
  EXPECT_EQ(point.filterEnvelope, rig.plug->filterEnvelopeSum.data[44]);
  EXPECT_EQ(point.lfo1, rig.plug->lfoScopeBuffer[5 * 44]);
}

TEST(AudioBlock, ScopeBelowTenKilohertzTakesEverySample) {
  StubRig rig(8000.0, 64);
  rig.plug->Editor().currentPage = 1;
  rig.plug->scopeTimeScale = 0.1;  // 800 samples: an interval of 0
  rig.Block(64);
  EXPECT_EQ(rig.plug->scopeRing.Head(), 64);
}

TEST(AudioBlock, MeterFollowerSeesEverySampleOnTheAboutPageOnly) {
  PluginRig<> rig;
  rig.Midi(0, 0x90, 36, 127);
  rig.Block(512);
  EXPECT_EQ(rig.plug->meterFollower.levelLeft, 0.0);

  rig.plug->Editor().currentPage = 2;
  Quillfen::EnvFollower reference;
  reference.SetSampleRate(44100.0);
  rig.Block(512);
  for (size_t i = 512; i < 1024; ++i) reference.Follow(rig.left[i], rig.right[i]);
  EXPECT_GT(reference.levelLeft, 0.0);
  EXPECT_EQ(rig.plug->meterFollower.levelLeft, reference.levelLeft);
  EXPECT_EQ(rig.plug->meterFollower.levelRight, reference.levelRight);
}

TEST(AudioBlock, MidiEventBeyondTheBlockArrivesLaterWithItsOffsetReduced) {
  PluginRig<> rig;
  iplug::MidiMessage on{700, 0x90, 60, 100, 0};
  rig.plug->ReceiveMidi(&on);
  rig.Block(512);
  EXPECT_FALSE(rig.plug->notePool.notes[0].IsSounding());
  ASSERT_EQ(rig.plug->midiDispatcher.queue.Size(), 1);
  EXPECT_EQ(rig.plug->midiDispatcher.queue.Peek().offset, 188);
  rig.Block(512);
  EXPECT_TRUE(rig.plug->notePool.notes[0].IsSounding());
  EXPECT_EQ(rig.plug->midiDispatcher.queue.Size(), 0);
  // Silent until the note's sample, sounding after it.
  for (size_t i = 0; i < 512 + 188; ++i) ASSERT_EQ(rig.left[i], 0.0) << i;
  double after = 0.0;
  for (size_t i = 512 + 188; i < 1024; ++i) after = std::max(after, std::fabs(rig.left[i]));
  EXPECT_GT(after, 0.0);
}

TEST(AudioBlock, HostBlockLongerThanPreparedIsRenderedInPiecesWithItsEvents) {
  PluginRig<> one;
  one.Midi(700, 0x90, 60, 100);
  one.Block(1024);  // two pieces of 512
  PluginRig<> two;
  two.Block(512);
  two.Midi(188, 0x90, 60, 100);
  two.Block(512);
  ASSERT_EQ(one.left.size(), two.left.size());
  for (size_t i = 0; i < one.left.size(); ++i) ASSERT_EQ(one.left[i], two.left[i]) << i;
}

// The settled output stage and dry/wet mix four samples at a time give what two at a time give, bit for
// bit: notes through the real chain with the limiter pressing and clipping, the dry/wet and pan held, in
// blocks whose sizes leave every remainder of four.
TEST(AudioBlock, WideOutputStageMatchesTheTwoLaneOne) {
  const bool wideAvailable = Quillfen::UseWideKernels(true);
  if (!wideAvailable) GTEST_SKIP() << "no AVX2 on this machine: the wide run cannot run";
  std::vector<double> heard[2][2];
  double peaks[2][2] = {};
  for (const bool wide : {false, true}) {
    Quillfen::UseWideKernels(wide);
    PluginRig<> rig;
    ThwonkVorrim& plug = *rig.plug;
    plug.liveParameters.DryWet = 0.625;
    plug.liveParameters.Pan = 0.375;
    plug.liveParameters.Volume = 1.0;
    plug.effectChain.outputLimiter.mode = 1;
    plug.effectChain.outputLimiter.SetThreshold(0.05);
    // Long enough for every smoother to settle; then blocks of each size that the settled run takes.
    rig.Midi(0, 0x90, 36, 127);
    rig.Blocks(40);
    ASSERT_TRUE(plug.effectChain.dryWetSmoother.Settled(plug.liveParameters.DryWet));
    ASSERT_TRUE(plug.effectChain.volumeSmoother.Settled(plug.liveParameters.Volume));
    for (const int frames : {512, 333, 7, 1, 64, 514, 3, 129}) {
      rig.Midi(0, 0x90, 48 + frames % 12, 127);
      rig.Block(frames);
    }
    heard[wide][0] = rig.left;
    heard[wide][1] = rig.right;
    peaks[wide][0] = plug.peakLeft;
    peaks[wide][1] = plug.peakRight;
  }
  Quillfen::UseWideKernels(true);
  for (int side = 0; side < 2; ++side) {
    ASSERT_EQ(heard[0][side].size(), heard[1][side].size());
    double loudest = 0.0;
    for (size_t i = 0; i < heard[0][side].size(); ++i) {
      ASSERT_EQ(std::bit_cast<uint64_t>(heard[0][side][i]), std::bit_cast<uint64_t>(heard[1][side][i]))
          << "side " << side << ", sample " << i;
      loudest = std::max(loudest, std::fabs(heard[0][side][i]));
    }
    EXPECT_GT(loudest, 0.0) << "silent";
    EXPECT_EQ(std::bit_cast<uint64_t>(peaks[0][side]), std::bit_cast<uint64_t>(peaks[1][side]));
  }
}

/*
 * Checks OfflineRenderer against a FakePlugin running in-process, so the test can see what reached
 * the plug-in: activations, block lengths, MIDI with its offsets, and the tempo. Prepare must
 * succeed before Render. Render cuts the score's frames into blocks no longer than the prepared
 * size and also ends a block at each tempo or program change. It passes the output to a sink, and
 * the render stops once the sink returns false. TimeInStretches changes only when the sink is
 * called, never which blocks are rendered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/HostedInstance.h"
#include "harness/OfflineRenderer.h"
#include "harness/Workloads.h"
#include "platform/vst3/PluginInstance.h"
#include "tests/platform/fake/FakePlugin.h"

namespace {

// The renderer on an in-process fake, so the test sees what the plug-in received.
class RendererOnFake : public ::testing::Test {
 protected:
  // The fake pointer is taken before the move, since plug is empty afterwards.
  void SetUp() override {
    auto plug = std::make_unique<FakePlugin>();
    fake = plug.get();
    std::string error;
    hosted = harness::HostedInstance::Adopt((new vst3::PluginInstance(std::move(plug)))->Component(), &error);
    ASSERT_NE(hosted, nullptr) << error;
    instance = hosted.get();
  }

  // Renders and keeps every sample of the left channel.
  std::vector<double> RenderLeft(harness::OfflineRenderer& renderer, const harness::Score& score,
                                 int64_t frames, double tempo = 120.0) {
    std::vector<double> left;
    // The sink appends each block's left samples and returns true, so the whole length gets
    // rendered.
    EXPECT_TRUE(renderer.Render(score, frames, tempo, [&](const double* l, const double*, int n) {
      left.insert(left.end(), l, l + n);
      return true;
    }));
    return left;
  }

  FakePlugin* fake = nullptr;
  std::unique_ptr<harness::HostedInstance> hosted;
  harness::HostedInstance* instance = nullptr;
};

}  // namespace

TEST_F(RendererOnFake, NotesReachTheirBlockAtTheirOffset) {
  harness::OfflineRenderer renderer(*instance);
  ASSERT_TRUE(renderer.Prepare(44100.0, 512));
  EXPECT_EQ(fake->activations, std::vector<bool>{true});
  harness::Score score;
  // The block holding frames 512 to 1023 receives the second note's off at offset 488, which is
  // frame 1000 minus 512. The render of 1300 frames is split as 512 + 512 + 276.
  score.AddNote(0, 511, 60, 127);     // off at 511: the first block's last sample
  score.AddNote(512, 488, 62, 1);     // on at the second block's start, off at 1000
  score.AddNote(1500, 100, 200, 64);  // a pitch no instrument takes
  score.Sort();
  const std::vector<double> left = RenderLeft(renderer, score, 1300);

  EXPECT_EQ(left.size(), 1300u);
  EXPECT_EQ(fake->pieces, (std::vector<int>{512, 512, 276}));
  struct Expected {
    int piece, offset, status, data1, data2;
  };
  const Expected expected[] = {
      {0, 0, 0x90, 60, 127}, {0, 511, 0x80, 60, 0}, {1, 0, 0x90, 62, 1}, {1, 488, 0x80, 62, 0}};
  ASSERT_EQ(fake->midi.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(fake->midiPiece[i], expected[i].piece) << i;
    EXPECT_EQ(fake->midi[i].offset, expected[i].offset) << i;
    EXPECT_EQ(fake->midi[i].status, expected[i].status) << i;
    EXPECT_EQ(fake->midi[i].data1, expected[i].data1) << i;
    EXPECT_EQ(fake->midi[i].data2, expected[i].data2) << i;
  }
  EXPECT_EQ(renderer.SkippedEvents(), 0) << "events past the render are not looked at";
  RenderLeft(renderer, score, 1700);
  // The 1700-frame render reaches the pitch-200 note. Both its note on at 1500 and its note off at
  // 1600 fall inside the render and are dropped, which gives 2.
  EXPECT_EQ(renderer.SkippedEvents(), 2);
}

TEST_F(RendererOnFake, TempoAndProgramSwitchesEndABlockAndTakeEffectAtTheNext) {
  harness::OfflineRenderer renderer(*instance);
  ASSERT_TRUE(renderer.Prepare(48000.0, 256));
  harness::Score score;
  score.AddTempo(0, 90.0);
  score.AddTempo(300, 140.0);
  score.AddProgram(400, 1);  // "Loud": gain at its maximum
  score.Sort();
  const std::vector<double> left = RenderLeft(renderer, score, 600, 120.0);
  // The tempo change at frame 300 ends the second block after 44 frames. The program change at 400
  // ends the next one after 100. The remaining 200 frames up to 600 fit in one block.
  EXPECT_EQ(fake->pieces, (std::vector<int>{256, 44, 100, 200}));
  EXPECT_EQ(fake->tempoInBlock, 140.0);
  EXPECT_EQ(instance->GetCurrentProgram(), 1);
  EXPECT_EQ(left[399], 0.5);
  EXPECT_EQ(left[400], 1.0);

  // Without tempo changes the default tempo holds.
  RenderLeft(renderer, harness::Score(), 10, 133.0);
  EXPECT_EQ(fake->tempoInBlock, 133.0);
}

TEST_F(RendererOnFake, QueuedParametersGoWithTheNextBlockOnly) {
  harness::OfflineRenderer renderer(*instance);
  ASSERT_TRUE(renderer.Prepare(44100.0, 64));
  renderer.QueueParameter(0, 0.25);
  // The queued value reaches parameter 0 once and stays set in the plug-in, so both blocks of 64
  // and 36 frames play at 0.25.
  EXPECT_EQ(RenderLeft(renderer, harness::Score(), 100), std::vector<double>(100, 0.25));
  instance->SelectProgram(1);  // "Loud": gain at its maximum
  // After program 1 is selected, the 0.25 is not sent again. The output follows the program's
  // maximum gain.
  EXPECT_EQ(RenderLeft(renderer, harness::Score(), 10), std::vector<double>(10, 1.0));
}

TEST_F(RendererOnFake, ManyEventsAtOnceAreSpreadOverBlocksAndNoneIsLost) {
  harness::OfflineRenderer renderer(*instance);
  ASSERT_TRUE(renderer.Prepare(44100.0, 512));
  harness::Score score;
  // All 3000 notes sit at frame 10 with a length of 1, which makes 6000 events. They must spread
  // over more than one piece, and the pieces must still add up to exactly 512 frames.
  for (int i = 0; i < 3000; ++i) score.AddNote(10, 1, i % 128, 100);
  score.Sort();
  RenderLeft(renderer, score, 512);
  EXPECT_EQ(fake->midi.size(), 6000u);
  EXPECT_GT(fake->pieces.size(), 1u);
  int total = 0;
  for (int piece : fake->pieces) total += piece;
  EXPECT_EQ(total, 512);
}

TEST_F(RendererOnFake, RefusesToRenderUnpreparedAndStopsWhenTheSinkDoes) {
  harness::OfflineRenderer renderer(*instance);
  EXPECT_FALSE(
      renderer.Render(harness::Score(), 10, 120.0, [](const double*, const double*, int) { return true; }));
  // A block size of zero or a sample rate of zero is refused, and a refused Prepare does not make
  // the renderer usable.
  EXPECT_FALSE(renderer.Prepare(44100.0, 0));
  EXPECT_FALSE(renderer.Prepare(0.0, 64));
  ASSERT_TRUE(renderer.Prepare(44100.0, 64));
  int calls = 0;
  EXPECT_FALSE(renderer.Render(harness::Score(), 1000, 120.0,
                               [&](const double*, const double*, int) { return ++calls < 3; }));
  EXPECT_EQ(calls, 3);
}

TEST_F(RendererOnFake, StretchesHandOverTheSameBlocksInOrder) {
  harness::OfflineRenderer renderer(*instance);
  ASSERT_TRUE(renderer.Prepare(48000.0, 256));
  harness::Score score;
  score.AddTempo(300, 140.0);
  score.AddProgram(400, 1);  // "Loud": the level steps from 0.5 to 1.0 at frame 400
  score.Sort();
  for (const int64_t stretch : {int64_t{100}, int64_t{600}, int64_t{1000}}) {
    SCOPED_TRACE(stretch);
    // Going back to program 0 on each pass makes every stretch length see the level step from 0.5
    // to 1.0 at frame 400.
    instance->SelectProgram(0);
    renderer.TimeInStretches(stretch);
    std::vector<int> blocks;
    std::vector<double> left;
    ASSERT_TRUE(renderer.Render(score, 900, 120.0, [&](const double* l, const double*, int n) {
      blocks.push_back(n);
      left.insert(left.end(), l, l + n);
      return true;
    }));
    EXPECT_EQ(blocks, (std::vector<int>{256, 44, 100, 256, 244}));
    ASSERT_EQ(left.size(), 900u);
    EXPECT_EQ(left[399], 0.5);
    EXPECT_EQ(left[400], 1.0);
    EXPECT_EQ(left[899], 1.0);
    EXPECT_GE(renderer.CpuSeconds(), 0.0);

    // A sink that stops ends the render once the stretch it stopped in is handed over.
    int calls = 0;
    EXPECT_FALSE(renderer.Render(harness::Score(), 2000, 120.0,
                                 [&](const double*, const double*, int) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
  }
}

// A workload's speed figure comes from two clock reads: a clock that steps by 10 ms (Windows') adds
// one step of error to it, not one for each part of the render.
TEST_F(RendererOnFake, TimesAWholeWorkloadInOneStretch) {
  for (const char* name : {"kick", "chords", "dense"}) {
    SCOPED_TRACE(name);
    const auto workload = harness::MakeWorkload(name);
    ASSERT_TRUE(workload.has_value());
    harness::OfflineRenderer renderer(*instance);
    renderer.TimeInStretches(harness::OfflineRenderer::kSpeedStretchFrames);
    ASSERT_TRUE(renderer.Prepare(workload->sampleRate, workload->blockSize));
    // The renderer is new on each pass, but the fake is shared across passes, so its pieces from
    // the earlier workloads are cleared first.
    fake->pieces.clear();
    size_t renderedAtFirstHandOver = 0;
    int64_t handedOver = 0;
    ASSERT_TRUE(renderer.Render(harness::Score(), workload->frames, workload->tempo,
                                [&](const double*, const double*, int n) {
                                  // The fake's piece count is recorded at the first hand-over. If
                                  // it equals the final count, every block was rendered before any
                                  // was handed over, and the whole workload was timed as one
                                  // stretch.
                                  if (handedOver == 0) renderedAtFirstHandOver = fake->pieces.size();
                                  handedOver += n;
                                  return true;
                                }));
    EXPECT_EQ(handedOver, workload->frames);
    EXPECT_EQ(renderedAtFirstHandOver, fake->pieces.size());
  }
}

TEST(OfflineRenderer, DeactivatesTheInstanceItActivated) {
  auto plug = std::make_unique<FakePlugin>();
  FakePlugin* fake = plug.get();
  std::string error;
  auto instance =
      harness::HostedInstance::Adopt((new vst3::PluginInstance(std::move(plug)))->Component(), &error);
  ASSERT_NE(instance, nullptr) << error;
  {
    harness::OfflineRenderer renderer(*instance);
    ASSERT_TRUE(renderer.Prepare(44100.0, 64));
    ASSERT_TRUE(renderer.Prepare(96000.0, 128));
  }
  // Across two Prepare calls and the end of the renderer's scope, the fake records exactly one
  // activation followed by one deactivation.
  EXPECT_EQ(fake->activations, (std::vector<bool>{true, false}));
}

/*
 * Tests the plug-in base through a fake plug-in with five parameters and three presets. The fake
 * records each parameter change, each rendered piece length, each MIDI event with its piece, the
 * preparation count and the activations. State is saved as one double per parameter and restored
 * with clamping. Editor changes apply at once and queue indices for the host. ProcessBlock splits
 * a host block at the prepared block size and at each queued parameter point.
 */
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/platform/fake/FakePlugin.h"

namespace {

// Collects every parameter's value in index order, so whole states compare with one EXPECT_EQ.
std::vector<double> Values(const iplug::IPlugBase& plug) {
  std::vector<double> values;
  for (int i = 0; i < plug.NParams(); ++i) values.push_back(plug.GetParam(i)->Value());
  return values;
}

struct Block {
  // Both channels start at 9.0, a value no rendering in these tests writes, so a frame left
  // unwritten shows.
  explicit Block(int frames)
      : left(static_cast<size_t>(frames), 9.0), right(static_cast<size_t>(frames), 9.0) {}
  double* channels[2];
  // Fills the pointer array that ProcessBlock takes. The vectors never resize, so the pointers
  // stay valid.
  double** Outputs() {
    channels[0] = left.data();
    channels[1] = right.data();
    return channels;
  }
  std::vector<double> left, right;
};

}  // namespace

TEST(IPlugBase, StartsWithTheFrameworkDefaults) {
  FakePlugin plug;
  EXPECT_EQ(plug.NParams(), FakePlugin::kParams);
  EXPECT_EQ(plug.GetSampleRate(), 44100.0);
  // The block size stays 0 until a SetStreamFormat call is accepted.
  EXPECT_EQ(plug.GetBlockSize(), 0);
  EXPECT_EQ(plug.GetHostTempo(), 0.0);
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
  EXPECT_EQ(plug.GetParam(FakePlugin::kParams), nullptr);
  EXPECT_EQ(plug.GetParam(-1), nullptr);
  ASSERT_EQ(plug.NPresets(), 3);
  EXPECT_STREQ(plug.GetPresetName(0), "Defaults");
  EXPECT_STREQ(plug.GetPresetName(2), "empty");
  EXPECT_FALSE(plug.GetPreset(2)->initialized);
  // The first character lands in the most significant byte, as 'z' is 0x7A.
  EXPECT_EQ(iplug::FourCharCode('z', 'e', 'r', 'k'), 0x7A65726B);
}

TEST(IPlugBase, SerializedParametersRoundTripAndEveryParameterIsApplied) {
  FakePlugin plug;
  plug.GetParam(0)->Set(0.125);
  plug.GetParam(2)->Set(1.9);
  iplug::ChunkBuffer chunk;
  EXPECT_TRUE(plug.SerializeParams(chunk));
  ASSERT_EQ(chunk.Size(), 8 * FakePlugin::kParams);
  const std::vector<double> saved = Values(plug);

  FakePlugin other;
  other.changed.clear();
  EXPECT_EQ(other.UnserializeParams(chunk, 0), chunk.Size());
  EXPECT_EQ(Values(other), saved);
  // Restoring re-applies every parameter in index order, not only those whose value differs.
  EXPECT_EQ(other.changed, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(IPlugBase, ShortChunksSetTheFirstMissingParameterToItsMinimumAndKeepTheRest) {
  FakePlugin source;
  for (int i = 0; i < FakePlugin::kParams; ++i) source.GetParam(i)->Set(0.75);
  iplug::ChunkBuffer full;
  source.SerializeParams(full);

  const struct {
    int bytes;
    int position;
    std::vector<double> expected;
  } cases[] = {
      {16, 0, {0.75, 0.75, 0.0, 0.0, 0.0}},  // two values, "Range" becomes its minimum
      {20, 0, {0.75, 0.75, 0.0, 0.0, 0.0}},  // a partial value counts as missing
      {0, 0, {0.0, 0.25, 1.5, 0.0, 0.0}},    // nothing read: the first parameter drops to 0
      {40, -1, {0.5, 0.25, 1.5, 0.0, 0.0}},  // a negative position reads nothing
  };
  // A fresh plug starts at 0.5, 0.25, 1.5, 0, 0, as the negative-position case shows. Reading
  // stops at the first parameter without 8 whole bytes, and that one drops to its minimum while
  // later ones keep their values. Every case returns -1.
  for (const auto& c : cases) {
    iplug::ChunkBuffer chunk;
    chunk.PutBytes(full.Data(), c.bytes);
    FakePlugin plug;
    plug.changed.clear();
    EXPECT_EQ(plug.UnserializeParams(chunk, c.position), -1) << c.bytes;
    EXPECT_EQ(Values(plug), c.expected) << c.bytes;
    EXPECT_EQ(plug.changed.size(), static_cast<size_t>(FakePlugin::kParams)) << "all re-applied";
  }
}

TEST(IPlugBase, RestoredValuesAreLimitedAndNaNBecomesTheMinimum) {
  iplug::ChunkBuffer chunk;
  for (double v :
       {std::numeric_limits<double>::quiet_NaN(), 5.0, -1.0, std::numeric_limits<double>::infinity(), 0.5}) {
    chunk.PutDouble(v);
  }
  FakePlugin plug;
  EXPECT_EQ(plug.UnserializeParams(chunk, 0), 40);
  // Each value is clamped into its range: NaN and -1 give the minimum 0, and 5 and infinity give
  // the maximum 1.
  EXPECT_EQ(Values(plug), (std::vector<double>{0.0, 1.0, 0.0, 1.0, 0.5}));
}

TEST(IPlugBase, EditorChangesApplyBeforeReturningAndQueueForTheHost) {
  FakePlugin plug;
  plug.changed.clear();
  // The editor path sets the value and runs the change handler before it returns.
  plug.SetParameterFromEditor(0, 0.3);
  EXPECT_EQ(plug.GetParam(0)->Value(), 0.3);
  EXPECT_EQ(plug.changed, std::vector<int>{0});
  // A change that sets a further parameter re-enters the lock on the same thread.
  plug.SetParameterFromEditor(1, 1.0);
  EXPECT_EQ(plug.changed, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(plug.GetParam(3)->Value(), 1.0);
  plug.SetParameterFromEditor(0, 0.4);
  plug.SetParameterFromEditor(99, 0.4);  // no such parameter: ignored

  std::vector<int> notified;
  int index = 0;
  while (plug.PopParameterChange(&index)) notified.push_back(index);
  // Parameter 0 was changed twice but pops once, and index 99 queued nothing.
  EXPECT_EQ(notified, (std::vector<int>{0, 1, 3}));

  plug.SetParameterFromHost(2, 0.5);
  // The host's 0.5 becomes 1.0 for parameter 2, so host values are not stored as given.
  EXPECT_EQ(plug.GetParam(2)->Value(), 1.0);
  EXPECT_FALSE(plug.PopParameterChange(&index)) << "the host is not told about its own change";
}

TEST(IPlugBase, PresetsFillInOrderAndSwitchingRestoresTheirState) {
  FakePlugin plug;
  iplug::ChunkBuffer chunk;
  plug.SaveState(chunk);
  // AddPresetFromChunk fills the first preset not yet initialized, here the third; with none left
  // it fails.
  EXPECT_TRUE(plug.AddPresetFromChunk("Third", chunk));
  EXPECT_FALSE(plug.AddPresetFromChunk("Fourth", chunk)) << "no preset left";
  EXPECT_STREQ(plug.GetPresetName(2), "Third");

  EXPECT_TRUE(plug.SwitchToPreset(1));
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 1);
  EXPECT_EQ(Values(plug), (std::vector<double>{1.0, 1.0, 2.0, 1.0, 1.0}));
  EXPECT_FALSE(plug.SwitchToPreset(3));
  EXPECT_FALSE(plug.SwitchToPreset(-1));
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 1);

  plug.GetParam(0)->Set(0.2);
  // ModifyCurrentPreset stores the current state in the current preset and renames it. With no
  // name or an empty one, the name stays.
  plug.ModifyCurrentPreset("Edited");
  EXPECT_STREQ(plug.GetPresetName(1), "Edited");
  plug.SwitchToPreset(0);
  EXPECT_EQ(plug.GetParam(0)->Value(), 0.5);
  plug.SwitchToPreset(1);
  EXPECT_EQ(plug.GetParam(0)->Value(), 0.2);
  plug.ModifyCurrentPreset();
  EXPECT_STREQ(plug.GetPresetName(1), "Edited");
  plug.ModifyCurrentPreset("");
  EXPECT_STREQ(plug.GetPresetName(1), "Edited");
}

TEST(IPlugBase, AFreePresetTakesTheCurrentStateWhenFirstSelected) {
  FakePlugin plug;
  plug.GetParam(0)->Set(0.9);
  // Selecting a preset that was never initialized takes the current state instead of loading one.
  // It keeps its name and is marked initialized, so parameter 0 stays 0.9.
  EXPECT_TRUE(plug.SwitchToPreset(2));
  EXPECT_TRUE(plug.GetPreset(2)->initialized);
  EXPECT_EQ(plug.GetParam(0)->Value(), 0.9);
  EXPECT_STREQ(plug.GetPresetName(2), "empty");
}

TEST(IPlugBase, AfterProgramChangeTellsTheHostAboutProgramAndEveryParameter) {
  FakePlugin plug;
  EXPECT_FALSE(plug.TakeProgramChange());
  plug.AfterProgramChange();
  // The program-change flag is one-shot: taking it clears it, and every index is then queued in
  // ascending order.
  EXPECT_TRUE(plug.TakeProgramChange());
  EXPECT_FALSE(plug.TakeProgramChange());
  int index = 0, count = 0;
  while (plug.PopParameterChange(&index)) EXPECT_EQ(index, count++);
  EXPECT_EQ(count, FakePlugin::kParams);
}

TEST(IPlugBase, HostTempoThatIsNotFiniteOrIsNegativeCountsAsNone) {
  FakePlugin plug;
  const struct {
    double bpm, stored;
  } cases[] = {{120.0, 120.0},
               {0.0, 0.0},
               {-10.0, 0.0},
               {std::numeric_limits<double>::quiet_NaN(), 0.0},
               {std::numeric_limits<double>::infinity(), 0.0},
               {87.5, 87.5}};
  for (const auto& c : cases) {
    // Tempos that are negative, NaN or infinite are stored as 0, the same as no tempo.
    plug.SetHostTempo(c.bpm);
    EXPECT_EQ(plug.GetHostTempo(), c.stored) << c.bpm;
  }
}

TEST(IPlugBase, StreamFormatIsCheckedAndPreparesTheStream) {
  FakePlugin plug;
  EXPECT_FALSE(plug.SetStreamFormat(0.0, 512));
  EXPECT_FALSE(plug.SetStreamFormat(std::numeric_limits<double>::quiet_NaN(), 512));
  EXPECT_FALSE(plug.SetStreamFormat(48000.0, 0));
  // Rates outside 8 kHz to 384 kHz are refused.
  for (const double rate : {1.0, 7999.0, 384001.0, 1e9, std::numeric_limits<double>::infinity()})
    EXPECT_FALSE(plug.SetStreamFormat(rate, 512)) << rate;
  EXPECT_EQ(plug.prepareCount, 0);
  // Any block size: the plug-in is prepared for at most the longest piece it renders.
  for (const double rate : {8000.0, 384000.0}) EXPECT_TRUE(plug.SetStreamFormat(rate, INT32_MAX)) << rate;
  // A block size above kMaxRenderFrames is stored as kMaxRenderFrames.
  EXPECT_EQ(plug.GetBlockSize(), iplug::IPlugBase::kMaxRenderFrames);
  EXPECT_EQ(plug.GetSampleRate(), 384000.0);
  plug.prepareCount = 0;
  EXPECT_TRUE(plug.SetStreamFormat(48000.0, 256));
  EXPECT_EQ(plug.GetSampleRate(), 48000.0);
  EXPECT_EQ(plug.GetBlockSize(), 256);
  EXPECT_EQ(plug.prepareCount, 1);
  plug.SetActive(true);
  plug.SetActive(false);
  EXPECT_EQ(plug.activations, (std::vector<bool>{true, false}));
}

TEST(IPlugBase, ABlockBeforeAnyPreparationIsSilent) {
  FakePlugin plug;
  Block block(32);
  plug.QueueHostMidi(0, 0x90, 60, 100);
  // The plug-in is unprepared, so the outputs are zeroed, nothing is rendered and the queued note
  // is not delivered.
  plug.ProcessBlock(block.Outputs(), 2, 32);
  EXPECT_EQ(block.left, std::vector<double>(32, 0.0));
  EXPECT_EQ(block.right, std::vector<double>(32, 0.0));
  EXPECT_TRUE(plug.pieces.empty());
  EXPECT_TRUE(plug.midi.empty());
}

TEST(IPlugBase, LongBlocksAreRenderedInPiecesWithEachEventInItsPiece) {
  FakePlugin plug;
  plug.SetStreamFormat(44100.0, 64);
  // All five offsets are accepted, with -3 taken as 0; the event with data1 128 is refused.
  for (int offset : {149, 0, 70, 200, -3}) ASSERT_TRUE(plug.QueueHostMidi(offset, 0x90, 60, 1));
  EXPECT_FALSE(plug.QueueHostMidi(5, 0x90, 128, 1));
  Block block(150);
  plug.ProcessBlock(block.Outputs(), 2, 150);
  // 150 frames with a 64-frame block size render as 64, 64 and the remaining 22.
  EXPECT_EQ(plug.pieces, (std::vector<int>{64, 64, 22}));
  // Host order within a piece; offsets relative to the piece; past the block stays past it.
  std::vector<int> offsets, pieces;
  for (size_t i = 0; i < plug.midi.size(); ++i) {
    offsets.push_back(plug.midi[i].offset);
    pieces.push_back(plug.midiPiece[i]);
  }
  // Offsets 0 and -3 (as 0) go to piece 0 in host order. 70 goes to piece 1 as 70 - 64 = 6. 149
  // and 200 go to piece 2 as 149 - 128 = 21 and 200 - 128 = 72, the latter beyond the piece's 22
  // frames.
  EXPECT_EQ(offsets, (std::vector<int>{0, 0, 6, 21, 72}));
  EXPECT_EQ(pieces, (std::vector<int>{0, 0, 1, 2, 2}));
  // The fake writes parameter 0's value, 0.5 here, on the left and its negative on the right.
  EXPECT_EQ(block.left, std::vector<double>(150, 0.5));
  EXPECT_EQ(block.right, std::vector<double>(150, -0.5));

  plug.midi.clear();
  plug.ProcessBlock(block.Outputs(), 2, 10);
  EXPECT_TRUE(plug.midi.empty()) << "events are delivered with one block only";
}

TEST(IPlugBase, ParameterPointsCutTheBlockAndApplyFromTheirOffsets) {
  FakePlugin plug;
  plug.SetStreamFormat(44100.0, 64);
  // Host order: points of one offset apply in it, the rest by offset.
  ASSERT_TRUE(plug.QueueHostParameter(40, 0, 0.25));
  ASSERT_TRUE(plug.QueueHostParameter(150, 0, 1.0));  // past the block: after it
  ASSERT_TRUE(plug.QueueHostParameter(-7, 0, 0.75));  // before it: at its start
  ASSERT_TRUE(plug.QueueHostParameter(40, 4, 1.0));
  EXPECT_FALSE(plug.QueueHostParameter(0, FakePlugin::kParams, 0.5));
  EXPECT_FALSE(plug.QueueHostParameter(0, 0, std::numeric_limits<double>::quiet_NaN()));
  ASSERT_TRUE(plug.QueueHostMidi(50, 0x90, 60, 1));
  plug.changed.clear();
  Block block(100);
  plug.ProcessBlock(block.Outputs(), 2, 100);
  // The block is cut at 40, where points apply. The 60 frames left fit within the 64-frame block
  // size, so there is no further cut.
  EXPECT_EQ(plug.pieces, (std::vector<int>{40, 60}));
  // Changes run as follows: the point at -7 at the start, then parameter 0 and parameter 4 at 40
  // in host order, then the point at 150 after the block.
  EXPECT_EQ(plug.changed, (std::vector<int>{0, 0, 4, 0}));
  ASSERT_EQ(plug.midi.size(), 1u);
  // The note at 50 lands in the piece starting at 40, at 50 - 40 = 10.
  EXPECT_EQ(plug.midi[0].offset, 10);
  EXPECT_EQ(plug.midiPiece[0], 1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(block.left[static_cast<size_t>(i)], i < 40 ? 0.75 : 0.25) << i;
  EXPECT_EQ(plug.GetParam(0)->Value(), 1.0);

  // A silent block still applies its points.
  plug.SetBypassed(true);
  ASSERT_TRUE(plug.QueueHostParameter(3, 0, 0.5));
  plug.ProcessBlock(block.Outputs(), 2, 16);
  EXPECT_EQ(plug.GetParam(0)->Value(), 0.5);
}

TEST(IPlugBase, Float32BlocksRoundTheFloat64PiecesOnceOrAddThem) {
  FakePlugin plug;
  std::vector<float> left(100, 2.0f), right(100, 2.0f);
  float* outputs[2] = {left.data(), right.data()};
  // Before preparation: silence, or nothing added.
  plug.ProcessBlock(outputs, 2, 100, true);
  // A true fourth argument adds into the outputs instead of replacing them. Unprepared, adding
  // leaves the 2.0s, and replacing writes 0.
  EXPECT_EQ(left, std::vector<float>(100, 2.0f));
  plug.ProcessBlock(outputs, 2, 100);
  EXPECT_EQ(left, std::vector<float>(100, 0.0f));

  plug.SetStreamFormat(44100.0, 64);
  plug.GetParam(0)->Set(0.1);
  plug.ProcessBlock(outputs, 2, 100);
  EXPECT_EQ(plug.pieces, (std::vector<int>{64, 36}));
  // Each frame is the double piece output rounded to float once.
  EXPECT_EQ(left, std::vector<float>(100, static_cast<float>(0.1)));
  EXPECT_EQ(right, std::vector<float>(100, static_cast<float>(-0.1)));
  plug.ProcessBlock(outputs, 2, 100, true);
  EXPECT_EQ(left, std::vector<float>(100, static_cast<float>(0.1) + static_cast<float>(0.1)));
}

TEST(IPlugBase, BlocksRunWithFlushToZeroAndRestoreTheCallersMode) {
  FakePlugin plug;
  plug.SetStreamFormat(44100.0, 16);
  const unsigned before = _mm_getcsr();
  Block block(16);
  plug.ProcessBlock(block.Outputs(), 2, 16);
  // The fake records whether flush-to-zero was on while it rendered; MXCSR must hold the caller's
  // value again afterwards.
  EXPECT_TRUE(plug.flushToZeroInBlock);
  EXPECT_EQ(_mm_getcsr(), before);
}

TEST(IPlugBase, OneOutputChannelOrABypassIsHandled) {
  FakePlugin plug;
  plug.SetStreamFormat(44100.0, 16);
  std::vector<double> mono(16, 9.0);
  double* outputs[1] = {mono.data()};
  plug.ProcessBlock(outputs, 1, 16);
  // With one channel, only the left value, parameter 0's 0.5, is written.
  EXPECT_EQ(mono, std::vector<double>(16, 0.5));

  plug.SetBypassed(true);
  Block block(16);
  plug.ProcessBlock(block.Outputs(), 2, 16);
  EXPECT_EQ(block.left, std::vector<double>(16, 0.0));
  plug.ProcessBlock(static_cast<double**>(nullptr), 2, 16);  // nothing to fill: nothing happens
}

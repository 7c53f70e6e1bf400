// The host's block size never changes how a note sounds: a note struck anywhere within a block, and
// one that ends within the block it starts in, renders as with any other block size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "tests/support/Measures.h"
#include "tests/support/PluginRig.h"

namespace {

constexpr int kFrames = 6000;

struct Note {
  int key;
  double on, off;  // seconds
  int shift = 0;   // frames added to both
};

// Each event at its frame in its host block of blockSize; the left channel of `frames` frames.
std::vector<double> RenderNotes(int program, double rate, int blockSize, const std::vector<Note>& notes,
                                int frames) {
  PluginRig<> rig(rate, blockSize);
  EXPECT_TRUE(rig.plug->SwitchToPreset(program));
  auto frameOf = [rate](const Note& note, double t) {
    return note.shift + static_cast<int>(std::lround(t * rate));
  };
  for (int start = 0; start < frames; start += blockSize) {
    const int n = std::min(blockSize, frames - start);
    // Note-offs of a frame before its note-ons.
    for (const Note& note : notes) {
      const int off = frameOf(note, note.off);
      if (off >= start && off < start + n) rig.Midi(off - start, 0x80, note.key, 0);
    }
    for (const Note& note : notes) {
      const int on = frameOf(note, note.on);
      if (on >= start && on < start + n) rig.Midi(on - start, 0x90, note.key, 127);
    }
    rig.Block(n);
  }
  return rig.left;
}

// One note from frame `on` to frame `off` in host blocks of blockSize, each event in its block at its
// offset.
std::vector<double> RenderNote(int program, int blockSize, int on, int off) {
  PluginRig<> rig(44100.0, blockSize);
  EXPECT_TRUE(rig.plug->SwitchToPreset(program));
  for (int start = 0; start < kFrames; start += blockSize) {
    const int n = std::min(blockSize, kFrames - start);
    // At one frame the note-on comes first.
    if (on >= start && on < start + n) rig.Midi(on - start, 0x90, 40, 127);
    if (off >= start && off < start + n) rig.Midi(off - start, 0x80, 40, 0);
    rig.Block(n);
  }
  return rig.left;
}

double PeakDecibels(const std::vector<double>& samples) { return measure::Db(measure::Peak(samples)); }

}  // namespace

TEST(BlockSize, NotesSoundAlikeInEveryBlockSizeAndAtEveryOffset) {
  struct Case {
    int program;
    int on, off;
  };
  // On a kick: a 10 ms note at an offset that no block size shares, a one-sample note, and a note-on
  // and note-off at one frame (it sounds for one sample and its release); and a lead.
  for (const Case& c :
       {Case{3, 573, 573 + 441}, Case{3, 2001, 2002}, Case{3, 1007, 1007}, Case{100, 573, 573 + 441}}) {
    const std::vector<double> reference = RenderNote(c.program, 16, c.on, c.off);
    EXPECT_GT(PeakDecibels(reference), -60.0) << "program " << c.program << ", note at " << c.on;
    for (int blockSize : {64, 512, 4096}) {
      const std::vector<double> out = RenderNote(c.program, blockSize, c.on, c.off);
      EXPECT_NEAR(PeakDecibels(out), PeakDecibels(reference), 0.05) << c.program << " " << blockSize;
      double worst = 0.0;
      for (int i = 0; i < kFrames; ++i) worst = std::max(worst, std::fabs(out[i] - reference[i]));
      EXPECT_LT(worst, 1e-6) << "program " << c.program << ", note at " << c.on << ", blocks of "
                             << blockSize;
    }
  }
}

namespace {

struct BlockSizeProgramCase {
  int program;
  const char* why;
};

void PrintTo(const BlockSizeProgramCase& c, std::ostream* os) {
  *os << "program " << c.program << ", " << c.why;
}

class BlockSizeOfProgram : public ::testing::TestWithParam<BlockSizeProgramCase> {};

}  // namespace

// The same notes at every host block size and rate give the same samples as in blocks of 512: a note
// struck at the stream's very start, a note that takes the voice of one ending in its block, a note
// starting as another's release ends, noise on several voices at once, an arpeggio. What may differ is
// rounding: memories below 1e-20 are flushed at the end of each block, and a glide that has arrived
// takes the settled path at a block's start.
TEST_P(BlockSizeOfProgram, SoundsTheSameAtEveryBlockSizeAndRate) {
  const int program = GetParam().program;
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    // Three notes from the stream's very start; then, from a frame where blocks of every size tested
    // begin, a note and one that comes about as the first one's voice falls idle.
    constexpr int kLongest = 8192;
    const int later = (static_cast<int>(rate) / kLongest + 1) * kLongest;
    const std::vector<Note> score = {
        {36, 0.0, 0.3},
        {43, 0.35, 0.85},
        {60, 0.6131, 0.8131},
        {36, 0.1, 0.4, later},
        {60, 0.6131, 0.8131, later},
    };
    const int frames = later + static_cast<int>(rate);
    const std::vector<double> reference = RenderNotes(program, rate, 512, score, frames);
    ASSERT_GT(PeakDecibels(reference), -60.0);
    for (int blockSize : {1, 16, 64, 4096, 8192}) {
      const std::vector<double> out = RenderNotes(program, rate, blockSize, score, frames);
      double worst = 0.0;
      for (size_t i = 0; i < reference.size(); ++i) worst = std::max(worst, std::fabs(out[i] - reference[i]));
      EXPECT_LT(worst, 1e-9) << rate << " Hz, blocks of " << blockSize;
    }
  }
}

// Each program its own case, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(
    Programs, BlockSizeOfProgram,
    ::testing::Values(
        BlockSizeProgramCase{0, "a kick through the output stage's glides"},
        BlockSizeProgramCase{3, "a kick"}, BlockSizeProgramCase{13, "a kick through an oscillator filter"},
        BlockSizeProgramCase{21, "a kick whose voice ends where the next note starts"},
        BlockSizeProgramCase{35, "a distorted kick"}, BlockSizeProgramCase{41, "the sample-rate reducer"},
        BlockSizeProgramCase{65, "a noise hi-hat"}, BlockSizeProgramCase{83, "a vibrato (LFO to Tune)"},
        BlockSizeProgramCase{87, "pink noise"}, BlockSizeProgramCase{90, "a vibrato (LFO to Tune)"},
        BlockSizeProgramCase{94, "a pad through the phaser"}, BlockSizeProgramCase{96, "a pad"},
        BlockSizeProgramCase{111, "a lead"}, BlockSizeProgramCase{113, "an arpeggio"},
        BlockSizeProgramCase{115, "a synth"}, BlockSizeProgramCase{118, "a synth"}));

// The host's block size never changes how a note sounds: a note struck anywhere within a block, and
// one that ends within the block it starts in, renders as with any other block size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/Measures.h"
#include "tests/support/PluginRig.h"

namespace {

constexpr int kFrames = 6000;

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

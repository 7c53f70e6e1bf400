// A note struck at the very start of the stream sounds as one struck later.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/support/PluginRig.h"

namespace {

constexpr double kRate = 44100.0;
constexpr int kFirstNoteBlock = 512;
constexpr int kNoteFrames = 19845;  // 0.45 s

// The level in dB of a signal's energy above `corner`, through two second-order high-pass sections
// (a fourth-order Butterworth), over all its samples.
double LevelAboveDb(const std::vector<double>& x, double corner) {
  std::vector<double> y = x;
  for (double q : {0.5411961001461970, 1.3065629648763766}) {
    const double w = 2.0 * std::numbers::pi * corner / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double b0 = (1.0 + std::cos(w)) / 2.0 / a0, b1 = -(1.0 + std::cos(w)) / a0, b2 = b0;
    const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (double& v : y) {
      const double out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = v;
      y2 = y1;
      y1 = out;
      v = out;
    }
  }
  double energy = 0.0;
  for (double v : y) energy += v * v;
  return 10.0 * std::log10(energy / static_cast<double>(y.size()) + 1e-30);
}

// One note of 0.45 s from block `startBlock` on a fresh instance, and the second after it.
std::vector<double> RenderFromBlock(int program, int startBlock) {
  PluginRig<> rig(kRate, kFirstNoteBlock);
  EXPECT_TRUE(rig.plug->SwitchToPreset(program));
  rig.Blocks(startBlock, kFirstNoteBlock);
  const int blocks = static_cast<int>(kRate) / kFirstNoteBlock + 1;
  for (int b = 0; b < blocks; ++b) {
    const int at = b * kFirstNoteBlock;
    if (b == 0) rig.Midi(0, 0x90, 36, 127);
    if (kNoteFrames >= at && kNoteFrames < at + kFirstNoteBlock) rig.Midi(kNoteFrames - at, 0x80, 36, 0);
    rig.Block(kFirstNoteBlock);
  }
  return {rig.left.begin() + startBlock * kFirstNoteBlock, rig.left.end()};
}

}  // namespace

// Distorted kicks whose filter unit once glided from the kit's defaults through the first 512
// samples of the stream: a note there left the filter ringing near the top of the band, and the
// distortion turned that into a loud whistle.
TEST(FirstNote, AKickAtTheStreamsStartSoundsAsOneStruckLater) {
  for (int program : {35, 41}) {
    const double first = LevelAboveDb(RenderFromBlock(program, 0), 5000.0);
    const double later = LevelAboveDb(RenderFromBlock(program, 9), 5000.0);
    EXPECT_LT(later, -25.0) << program;
    EXPECT_NEAR(first, later, 2.0) << program;
  }
}

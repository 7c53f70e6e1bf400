#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "plugin/ThwonkVorrim.h"

// The audio thread renders blocks that feed the scope and the meters and mark their displays while
// the editor thread switches pages, freezes and unfreezes the scope (gap marks) and ticks and paints:
// no lock is shared, so this is for the thread sanitizer to watch.
TEST(EditorConcurrency, ScopeAndMetersPaintWhileBlocksRunAndPagesSwitch) {
  ThwonkVorrim plug;
  constexpr int kBlock = 256;
  ASSERT_TRUE(plug.SetStreamFormat(44100.0, kBlock));
  plug.ActivationChanged(true);
  std::atomic<bool> done{false};
  std::thread audio([&plug, &done] {
    std::vector<double> left(kBlock), right(kBlock);
    double* outputs[2] = {left.data(), right.data()};
    plug.QueueHostMidi(0, 0x90, 40, 120);
    while (!done.load()) plug.ProcessBlock(outputs, 2, kBlock);
  });
  igraphics::IGraphics& editor = *plug.Editor().graphics;
  for (int round = 0; round < 20; ++round) {
    plug.ShowScopePage();
    editor.Tick();
    plug.Editor().freezeButton->MouseDown(0, 0, nullptr);
    editor.Tick();
    plug.Editor().freezeButton->MouseDown(0, 0, nullptr);
    editor.PaintAll();
    plug.ShowAboutPage();
    editor.Tick();
    editor.PaintAll();
  }
  done = true;
  audio.join();
  plug.ActivationChanged(false);
  EXPECT_EQ(plug.Editor().currentPage, 2);
}

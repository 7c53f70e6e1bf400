/*
 * Drives an embedding that attaches an editor to a window the host gives. The editor is then
 * ticked either from the host's Idle calls, paced by wall time, or by the window's own timer. A
 * recording editor logs each attach, read, tick and detach, so each test checks the exact order of
 * calls. In these logs each tick follows a read, and losing the window during a read closes the
 * embedding without a detach.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/iplug/EditorEmbedding.h"
#include "tests/platform/fake/RecordingEditor.h"

namespace {

// Idle's wall clock, moved by the test.
class SteppedEmbedding : public iplug::EditorEmbedding {
 public:
  using iplug::EditorEmbedding::EditorEmbedding;
  void Advance(int milliseconds) { now_ += std::chrono::milliseconds(milliseconds); }

 protected:
  // Idle asks Now for the time, so overriding it lets a test step time exactly instead of
  // sleeping.
  Clock::time_point Now() const override { return now_; }

 private:
  Clock::time_point now_{};
};

TEST(EditorEmbedding, OpensAsAChildTicksAndCloses) {
  RecordingEditor editor;
  iplug::EditorEmbedding embedding(&editor);
  // -1 marks a closed embedding; an open one reports a descriptor of 0 or more.
  EXPECT_EQ(embedding.Descriptor(), -1);
  EXPECT_EQ(embedding.TickMilliseconds(), 40);
  EXPECT_EQ(embedding.Width(), 1220);
  EXPECT_EQ(embedding.Height(), 835);
  ASSERT_TRUE(embedding.Open(0x400001));
  EXPECT_EQ(editor.window, 0x400002u);
  EXPECT_GE(embedding.Descriptor(), 0);
  embedding.ReadEvents();
  embedding.Tick();
  embedding.Close();
  embedding.Close();  // a second close does nothing
  embedding.Tick();   // nor does a tick while closed
  // ReadEvents logs one read, and Tick logs a read and then a tick.
  EXPECT_EQ(editor.calls, "attach read read tick detach ");
  EXPECT_FALSE(embedding.IsOpen());
}

TEST(EditorEmbedding, RefusesWhatCannotBeShown) {
  RecordingEditor editor;
  iplug::EditorEmbedding embedding(&editor);
  EXPECT_FALSE(embedding.Open(0));  // a host always names its window
  editor.refuse = true;
  EXPECT_FALSE(embedding.Open(0x400001));
  EXPECT_FALSE(embedding.IsOpen());
  embedding.Idle();
  // Opening with parent 0 is refused before the editor is asked, so only the refused second
  // attempt logs an attach.
  EXPECT_EQ(editor.calls, "attach ");

  iplug::EditorEmbedding none(nullptr);
  EXPECT_FALSE(none.Open(0x400001));
  none.Idle();
  EXPECT_EQ(none.Descriptor(), -1);
}

TEST(EditorEmbedding, AWindowThatTicksItselfIsTheOnlyTickerAndItsListenerHearsEachTick) {
  RecordingEditor editor;
  editor.ticksItself = true;
  SteppedEmbedding embedding(&editor);
  int heard = 0;
  embedding.SetTickListener([&heard] { ++heard; });
  ASSERT_TRUE(embedding.Open(0x400001));
  ASSERT_NE(editor.tickCall, nullptr) << "the window's timer reaches the embedding";
  editor.FireWindowTimer();
  // The host's idle calls keep reading but never add ticks, however late they come.
  embedding.Advance(100);
  embedding.Idle();
  editor.FireWindowTimer();
  EXPECT_EQ(heard, 2);
  embedding.Close();
  EXPECT_EQ(editor.tickCall, nullptr) << "a closed window's timer reaches nobody";
  EXPECT_EQ(editor.calls, "attach read tick read read tick detach ");
}

TEST(EditorEmbedding, IdleReadsEveryCallAndTicksOnWallTime) {
  RecordingEditor editor;
  SteppedEmbedding embedding(&editor);
  ASSERT_TRUE(embedding.Open(1));
  editor.calls.clear();
  embedding.Advance(39);
  embedding.Idle();  // no tick due yet
  EXPECT_EQ(editor.calls, "read ");
  embedding.Advance(1);
  embedding.Idle();
  embedding.Advance(40);
  embedding.Idle();
  EXPECT_EQ(editor.calls, "read read tick read tick ");
  // A host that stalled for three periods gets one tick, not a burst.
  editor.calls.clear();
  // The last tick was at 80 ms and this Idle comes at 210. One tick fires, and the next is due 40
  // ms later, at 250, rather than at the missed 120 and 160; the Idle calls at 249 and 250 show
  // this.
  embedding.Advance(130);
  embedding.Idle();
  embedding.Idle();
  embedding.Advance(39);
  embedding.Idle();
  embedding.Advance(1);
  embedding.Idle();
  EXPECT_EQ(editor.calls, "read tick read read read tick ");
}

TEST(EditorEmbedding, AWindowLostWhileReadingClosesTheEmbedding) {
  RecordingEditor editor;
  iplug::EditorEmbedding embedding(&editor);
  ASSERT_TRUE(embedding.Open(1));
  editor.loseOnRead = true;
  embedding.Tick();
  EXPECT_FALSE(embedding.IsOpen());
  EXPECT_EQ(embedding.Descriptor(), -1);
  embedding.Close();  // the lost window is not detached twice
  EXPECT_EQ(editor.calls, "attach read ");
}

}  // namespace

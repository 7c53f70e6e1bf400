#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/iplug/IEditor.h"

namespace iplug {

// The plug-in's editor shown inside a host's window, for any plug-in format's host interface: open
// as a child of the host's parent window id, tick, read the window's events, close. Everything runs
// on the host's UI thread; nothing here starts a thread or a timer.
//
// A host that drives its own run loop (VST3 on Linux) registers Descriptor() for reading and a timer
// of TickMilliseconds(), and calls ReadEvents() and Tick() from them. A host that only calls an idle
// function at its own pace (VST2's effEditIdle) calls Idle(), which reads what arrived and ticks
// whenever a tick is due on wall time. Where the window ticks itself (Windows: its own timer, its
// events through the host's message loop) Idle only reads, and the listener hears of every tick.
class EditorEmbedding {
 public:
  // editor may be null (a plug-in without one): then nothing opens.
  explicit EditorEmbedding(IEditor* editor) : editor_(editor) {}
  virtual ~EditorEmbedding() { Close(); }
  EditorEmbedding(const EditorEmbedding&) = delete;
  EditorEmbedding& operator=(const EditorEmbedding&) = delete;

  // Shows the editor in the platform's window parent; a window that was open before is closed first. False
  // when there is no editor, no display, parent is 0 or not a window.
  bool Open(uint64_t parent);
  // Removes the window; the editor stays as it is for the next Open. Nothing when not open.
  void Close();
  // True from a successful Open until Close or until the window was lost (its parent destroyed, the
  // display gone).
  bool IsOpen();

  int Width() const { return editor_ != nullptr ? editor_->Width() : 0; }
  int Height() const { return editor_ != nullptr ? editor_->Height() : 0; }
  // The editor's tick period: 40 ms for 25 ticks a second.
  int TickMilliseconds() const;
  // The X connection's descriptor while open, else -1.
  int Descriptor();
  // Whether the editor's windows tick it themselves: then no run loop or idle call needs to.
  bool TicksItself() const { return editor_ != nullptr && editor_->WindowTicksItself(); }
  // Called after each tick of a window that ticks itself (the format's wrapper tells its host of the
  // edits made meanwhile).
  void SetTickListener(std::function<void()> listener) { tickListener_ = std::move(listener); }

  // Handles what arrived on the window's connection.
  void ReadEvents();
  // One editor tick; events that arrived are read first, since drawing may have queued them on the
  // connection without the descriptor becoming readable.
  void Tick();
  // Reads what arrived and ticks when a tick is due (at most one per call).
  void Idle();

 protected:
  using Clock = std::chrono::steady_clock;
  // The wall clock that Idle ticks on.
  virtual Clock::time_point Now() const { return Clock::now(); }

 private:
  static void WindowTick(void* self);

  IEditor* editor_;
  std::function<void()> tickListener_;
  bool open_ = false;
  Clock::time_point nextTick_{};
};

}  // namespace iplug

#pragma once

#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/iplug/IEditor.h"

// An editor that records the window calls it gets, as a format's host interface makes them. Its
// window's "connection" is a pipe: writing to In() makes the descriptor readable, and ReadEvents
// drains it. The window can be made to vanish as one whose parent was destroyed does.
class RecordingEditor : public iplug::IEditor {
 public:
  explicit RecordingEditor(iplug::IPlugBase* plug = nullptr) : iplug::IEditor(plug, 1220, 835, 25) {
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~RecordingEditor() override {
    close(fds_[0]);
    close(fds_[1]);
  }

  void PushParameterToControls(int, double, bool) override {}
  void CloseToTicksAndEvents() override {}
  bool Attach(uint64_t parent) override {
    calls += "attach ";
    parentWindow = parent;
    window = refuse ? 0 : parent + 1;
    return window != 0;
  }
  void Detach() override {
    calls += "detach ";
    window = 0;
  }
  uint64_t GetWindow() override { return window; }
  int32_t GetXDescriptor() override { return window != 0 ? fds_[0] : -1; }
  void ReadEvents() override {
    calls += "read ";
    char byte = 0;
    while (window != 0 && Readable() && read(fds_[0], &byte, 1) == 1) {
    }
    if (onRead) onRead();
    if (loseOnRead) window = 0;
  }
  void Tick() override { calls += "tick "; }
  bool WindowTicksItself() override { return ticksItself; }
  void SetWindowTickCall(TickCall call, void* context) override {
    tickCall = call;
    tickContext = context;
  }
  // The window's own timer firing, as on Windows.
  void FireWindowTimer() {
    if (tickCall != nullptr) tickCall(tickContext);
  }

  // Makes the descriptor readable, as an X event arriving would.
  void SendEvent() {
    const char byte = 1;
    if (write(fds_[1], &byte, 1) != 1) calls += "lost-event ";
  }

  std::string calls;
  uint64_t parentWindow = 0;
  uint64_t window = 0;
  bool refuse = false;
  bool loseOnRead = false;
  bool ticksItself = false;
  TickCall tickCall = nullptr;
  void* tickContext = nullptr;
  std::function<void()> onRead;

 private:
  bool Readable() const {
    pollfd fd{fds_[0], POLLIN, 0};
    return poll(&fd, 1, 0) > 0;
  }
  int fds_[2] = {-1, -1};
};

#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/vst3/Abi.h"
#include "platform/vst3/HostObjects.h"

namespace vst3 {

// The host's side of an embedded view on Linux: the plug frame a view is given, which also answers
// for the host's run loop (descriptor handlers and timers), and the loop that calls them, on the
// thread that runs it. A handler or timer may unregister itself or another from inside its call.
class HostRunLoop {
 public:
  HostRunLoop();
  ~HostRunLoop();
  HostRunLoop(const HostRunLoop&) = delete;
  HostRunLoop& operator=(const HostRunLoop&) = delete;

  v3_plugin_frame** Frame() { return reinterpret_cast<v3_plugin_frame**>(&frame_); }

  // Waits at most maxWait for a registered descriptor to become readable or a timer to come due,
  // then calls what is ready: each readable descriptor's handler, then each due timer once.
  void RunOnce(std::chrono::milliseconds maxWait);

  size_t HandlerCount() const { return handlers_.size(); }
  size_t TimerCount() const { return timers_.size(); }
  // The period a timer was registered with, in milliseconds; 0 when there is none.
  uint64_t TimerPeriod(size_t index) const { return index < timers_.size() ? timers_[index].period : 0; }
  // How often the view asked to be resized.
  int ResizeRequests() const { return resizeRequests_; }
  // References the view holds on the frame and the run loop.
  int32_t References() const { return references_.load(); }

 private:
  struct Calls;
  using Clock = std::chrono::steady_clock;
  struct Handler {
    v3_event_handler** handler;
    int fd;
  };
  struct Timer {
    v3_timer_handler** handler;
    uint64_t period;
    Clock::time_point due;
  };

  v3_result RegisterHandler(v3_event_handler** handler, int fd);
  v3_result UnregisterHandler(v3_event_handler** handler);
  v3_result RegisterTimer(v3_timer_handler** handler, uint64_t milliseconds);
  v3_result UnregisterTimer(v3_timer_handler** handler);

  HostFace<HostRunLoop> frame_;
  HostFace<HostRunLoop> loop_;
  std::vector<Handler> handlers_;
  std::vector<Timer> timers_;
  int resizeRequests_ = 0;
  std::atomic<int32_t> references_{0};
};

}  // namespace vst3

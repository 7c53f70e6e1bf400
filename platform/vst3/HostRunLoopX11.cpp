/*
 * Acts as both the plug frame and the run loop a view gets from the host, and runs that loop's
 * descriptor handlers and timers on the thread that calls RunOnce. Calls turns each ABI call from
 * either face into a call on the owning HostRunLoop, and both faces share one reference count. A
 * registration holds a reference on the plug-in's handler until it is unregistered or the loop is
 * destroyed. RunOnce polls until the earliest timer is due or maxWait ends, then calls readable
 * handlers, then due timers. Before each call it checks that the target is still registered.
 */
#include <poll.h>

#include <algorithm>

#include "platform/vst3/HostRunLoop.h"

namespace vst3 {

struct HostRunLoop::Calls {
  static HostRunLoop* Self(void* self) { return static_cast<HostFace<HostRunLoop>*>(self)->owner; }

  // The frame and the run loop are one object of the host's.
  static v3_result QueryInterface(void* self, const v3_tuid iid, void** object) {
    // A null out-pointer is refused before anything is written through it.
    if (object == nullptr) return V3_INVALID_ARG;
    HostRunLoop* loop = Self(self);
    *object = nullptr;
    // Both the base interface and the frame id give the frame face, and the run loop id gives the
    // loop face. Each successful query adds one to the shared count.
    if (SameId(iid, v3_funknown_iid) || SameId(iid, v3_plugin_frame_iid))
      *object = &loop->frame_;
    else if (SameId(iid, v3_run_loop_iid))
      *object = &loop->loop_;
    if (*object == nullptr) return V3_NO_INTERFACE;
    loop->references_.fetch_add(1);
    return V3_OK;
  }
  // Ref and Unref return the new shared count and never delete the loop, which its owner keeps
  // alive.
  static uint32_t Ref(void* self) { return static_cast<uint32_t>(Self(self)->references_.fetch_add(1) + 1); }
  static uint32_t Unref(void* self) {
    return static_cast<uint32_t>(Self(self)->references_.fetch_sub(1) - 1);
  }

  static v3_result ResizeView(void* self, v3_plugin_view**, v3_view_rect*) {
    ++Self(self)->resizeRequests_;
    // The request is only counted; V3_FALSE tells the view that its size stays as it is.
    return V3_FALSE;
  }
  static v3_result RegisterHandler(void* self, v3_event_handler** handler, int fd) {
    return Self(self)->RegisterHandler(handler, fd);
  }
  static v3_result UnregisterHandler(void* self, v3_event_handler** handler) {
    return Self(self)->UnregisterHandler(handler);
  }
  static v3_result RegisterTimer(void* self, v3_timer_handler** handler, uint64_t milliseconds) {
    return Self(self)->RegisterTimer(handler, milliseconds);
  }
  static v3_result UnregisterTimer(void* self, v3_timer_handler** handler) {
    return Self(self)->UnregisterTimer(handler);
  }

  static constexpr v3_funknown kUnknown{QueryInterface, Ref, Unref};
  static const v3_plugin_frame_cpp kFrame;
  static const v3_run_loop_cpp kLoop;
};

const v3_plugin_frame_cpp HostRunLoop::Calls::kFrame{kUnknown, v3_plugin_frame{ResizeView}};
const v3_run_loop_cpp HostRunLoop::Calls::kLoop{
    kUnknown, v3_run_loop{RegisterHandler, UnregisterHandler, RegisterTimer, UnregisterTimer}};

HostRunLoop::HostRunLoop() : frame_{&Calls::kFrame, this}, loop_{&Calls::kLoop, this} {}

HostRunLoop::~HostRunLoop() {
  // Releases the reference taken at registration for every handler and timer still registered.
  for (const Handler& h : handlers_) v3_cpp_obj_unref(h.handler);
  for (const Timer& t : timers_) v3_cpp_obj_unref(t.handler);
}

v3_result HostRunLoop::RegisterHandler(v3_event_handler** handler, int fd) {
  // Nothing checks for duplicates, so registering the same handler twice adds two entries, and
  // unregistering it removes the first one only.
  if (handler == nullptr || fd < 0) return V3_INVALID_ARG;
  v3_cpp_obj_ref(handler);
  handlers_.push_back({handler, fd});
  return V3_OK;
}

v3_result HostRunLoop::UnregisterHandler(v3_event_handler** handler) {
  const auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [handler](const Handler& h) { return h.handler == handler; });
  if (it == handlers_.end()) return V3_INVALID_ARG;
  // The entry is erased before the reference is dropped, so no registration names the handler
  // while it is released.
  handlers_.erase(it);
  v3_cpp_obj_unref(handler);
  return V3_OK;
}

v3_result HostRunLoop::RegisterTimer(v3_timer_handler** handler, uint64_t milliseconds) {
  // A zero period is refused, so every timer's due time moves forward by at least one millisecond
  // each time it fires.
  if (handler == nullptr || milliseconds == 0) return V3_INVALID_ARG;
  v3_cpp_obj_ref(handler);
  // The first call comes one period after registration, for example at now + 16 ms for a 16 ms
  // timer.
  timers_.push_back({handler, milliseconds, Clock::now() + std::chrono::milliseconds(milliseconds)});
  return V3_OK;
}

v3_result HostRunLoop::UnregisterTimer(v3_timer_handler** handler) {
  const auto it = std::find_if(timers_.begin(), timers_.end(),
                               [handler](const Timer& t) { return t.handler == handler; });
  if (it == timers_.end()) return V3_INVALID_ARG;
  timers_.erase(it);
  v3_cpp_obj_unref(handler);
  return V3_OK;
}

void HostRunLoop::RunOnce(std::chrono::milliseconds maxWait) {
  Clock::time_point until = Clock::now() + maxWait;
  // The earliest due timer shortens the wait, and a timer already past due makes the wait
  // negative, which is then clamped to 0.
  for (const Timer& t : timers_) until = std::min(until, t.due);
  std::vector<pollfd> fds;
  // Here fds[i] belongs to handlers_[i]; the copy below keeps that pairing even when calls change
  // handlers_.
  for (const Handler& h : handlers_) fds.push_back({h.fd, POLLIN, 0});
  // Rounded up, so that a timer due within the next millisecond is waited for, not spun on.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
  // With no descriptors, poll only sleeps for the timeout.
  const int ready = poll(fds.data(), fds.size(), static_cast<int>(std::max<int64_t>(wait, 0)));
  if (ready > 0) {
    // Copies: a call may change the registrations.
    const std::vector<Handler> handlers = handlers_;
    for (size_t i = 0; i < fds.size(); ++i) {
      // Hang-up and error wake the handler too, so that it can notice a descriptor that has
      // closed.
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      v3_event_handler** handler = handlers[i].handler;
      // A handler unregistered by an earlier call in this pass is skipped.
      const bool still = std::any_of(handlers_.begin(), handlers_.end(),
                                     [handler](const Handler& h) { return h.handler == handler; });
      if (still) v3_cpp_obj(handler)->on_fd_is_set(handler, handlers[i].fd);
    }
  }
  const Clock::time_point now = Clock::now();
  std::vector<v3_timer_handler**> due;
  for (Timer& t : timers_) {
    if (t.due > now) continue;
    due.push_back(t.handler);
    // Stepping from the old due time keeps the timer's cadence.
    t.due += std::chrono::milliseconds(t.period);
    // A loop that fell behind by more than a period restarts from now, so a timer fires at most
    // once per RunOnce. For period 10, due 100 and now 125: 110 is not after 125, so the next due
    // time is 135.
    if (t.due <= now) t.due = now + std::chrono::milliseconds(t.period);
  }
  // Due timers are gathered before any is called, because a call may erase from timers_ while it
  // is being walked.
  for (v3_timer_handler** handler : due) {
    const bool still = std::any_of(timers_.begin(), timers_.end(),
                                   [handler](const Timer& t) { return t.handler == handler; });
    if (still) v3_cpp_obj(handler)->on_timer(handler);
  }
}

}  // namespace vst3

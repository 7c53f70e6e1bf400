/*
 * Shows a plug-in editor in a top-level X11 window on the display named by $DISPLAY. HostDisplay
 * owns the connection and the window. Open creates a fixed-size window and blocks until it is
 * mapped, and Closed drains pending events to catch the window manager's close request or a child
 * window being destroyed. The VST3 path gives the view a HostRunLoop frame and turns that loop
 * until closing or timeout; the VST2 path sends effEditIdle every 10 ms instead. Both print the
 * window id once the editor is attached.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/vst3/HostRunLoop.h"
#include "tools/thwonk/HostWindow.h"

namespace {

// The host's connection and its top-level window, closed with it.
class HostDisplay {
 public:
  // With no display the pointer is null; Open then fails and the destructor does nothing.
  HostDisplay() : display_(XOpenDisplay(nullptr)) {}
  ~HostDisplay() {
    if (display_ == nullptr) return;
    if (window_ != 0) XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  HostDisplay(const HostDisplay&) = delete;
  HostDisplay& operator=(const HostDisplay&) = delete;

  bool Open(int width, int height) {
    if (display_ == nullptr) return false;
    const int screen = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, BlackPixel(display_, screen),
                                  BlackPixel(display_, screen));
    XStoreName(display_, window_, "ThwonkVorrim");
    // A fixed size, as the view cannot be resized.
    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(display_, window_, &hints);
    wmDelete_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window_, &wmDelete_, 1);
    // StructureNotify brings this window's own MapNotify and DestroyNotify. SubstructureNotify
    // brings DestroyNotify for its children, which Closed uses to see the editor's window go.
    XSelectInput(display_, window_, StructureNotifyMask | SubstructureNotifyMask);
    XMapWindow(display_, window_);
    // Shown before the view attaches, so that its child shows at once.
    for (XEvent event; !closed_;) {
      XNextEvent(display_, &event);
      // Other events read while waiting are discarded.
      if (event.type == MapNotify && event.xmap.window == window_) break;
    }
    return true;
  }

  Window Id() const { return window_; }
  // The user closed the window, or the view's child window went away.
  bool Closed() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == wmDelete_)
        closed_ = true;
      // The top-level window's own DestroyNotify also arrives through StructureNotify, so only
      // other windows count as the child going.
      if (event.type == DestroyNotify && event.xdestroywindow.window != window_) childGone_ = true;
    }
    return closed_ || childGone_;
  }

 private:
  Display* display_;
  Window window_ = 0;
  Atom wmDelete_ = 0;
  bool closed_ = false;
  bool childGone_ = false;
};

}  // namespace

bool ShowViewInWindow(v3_plugin_view** view, std::optional<double> quitAfter, std::string* error) {
  int width = 0, height = 0;
  if (!EmbeddableViewSize(view, V3_VIEW_PLATFORM_TYPE_X11,
                          "the editor view cannot be embedded in an X11 window", &width, &height, error))
    return false;
  auto* calls = v3_cpp_obj(view);
  HostDisplay display;
  if (!display.Open(width, height)) {
    *error = "cannot open a window: no X display ($DISPLAY)";
    return false;
  }
  vst3::HostRunLoop loop;
  // The frame goes in before attached so the view has the host's run loop when it attaches. It is
  // cleared on refusal and after removal, because loop is destroyed when this function returns.
  calls->set_frame(view, loop.Frame());
  if (calls->attached(view, reinterpret_cast<void*>(display.Id()), V3_VIEW_PLATFORM_TYPE_X11) != V3_OK) {
    calls->set_frame(view, nullptr);
    *error = "the editor view refuses the window";
    return false;
  }
  // Flushed at once so a caller reading stdout through a pipe sees the line without waiting for
  // the buffer to fill.
  std::printf("window 0x%llx\n", static_cast<unsigned long long>(display.Id()));
  std::fflush(stdout);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  while (!display.Closed()) {
    // The time is checked before each turn, so a quitAfter of 0 stops after one event drain
    // without running the loop.
    if (quitAfter && Clock::now() - start >= std::chrono::duration<double>(*quitAfter)) break;
    loop.RunOnce(std::chrono::milliseconds(40));
  }
  calls->removed(view);
  calls->set_frame(view, nullptr);
  return true;
}

bool ShowVst2EditorInWindow(harness::Vst2Module& module, std::optional<double> quitAfter,
                            std::string* error) {
  vst2::EditorRect* rect = nullptr;
  if (module.Dispatch(vst2::kEffEditGetRect, 0, 0, &rect) == 0 || rect == nullptr ||
      rect->right <= rect->left || rect->bottom <= rect->top) {
    *error = "the plug-in has no editor";
    return false;
  }
  HostDisplay display;
  if (!display.Open(rect->right - rect->left, rect->bottom - rect->top)) {
    *error = "cannot open a window: no X display ($DISPLAY)";
    return false;
  }
  // The window id goes in as the parent pointer. On refusal no effEditClose is sent, and the
  // window is destroyed along with display.
  if (module.Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(display.Id())) == 0) {
    *error = "the plug-in's editor refuses the window";
    return false;
  }
  std::printf("window 0x%llx\n", static_cast<unsigned long long>(display.Id()));
  std::fflush(stdout);
  // The host's idle calls, tens of times a second; each reads the editor's events and ticks it
  // when a tick is due.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  while (!display.Closed()) {
    if (quitAfter && Clock::now() - start >= std::chrono::duration<double>(*quitAfter)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    module.Dispatch(vst2::kEffEditIdle);
  }
  module.Dispatch(vst2::kEffEditClose);
  return true;
}

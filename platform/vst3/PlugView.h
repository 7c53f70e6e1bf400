#pragma once

#include <atomic>
#include <cstdint>

#include "platform/iplug/EditorEmbedding.h"
#include "platform/vst3/Abi.h"

namespace vst3 {

class PluginInstance;

// The "editor" view a host asks the edit controller for: the plug-in's editor embedded as a child
// window of the host's window (X11 on Linux, HWND on Windows), 1220 x 835 and not resizable. On Linux
// ticks (25 a second) and the reading of X events come from the host's run loop, which the view asks
// of the plug frame when it is attached; on Windows the window has its own timer and its events
// come through the host's message loop. Removing the view detaches the window and leaves the editor
// as it was. The view holds a reference to its instance, so the plug-in outlives it.
class PlugView {
 public:
  // The view of the instance's editor with one reference; null when the plug-in has no editor.
  static v3_plugin_view** Create(PluginInstance* instance, iplug::IEditor* editor);
  PlugView(const PlugView&) = delete;
  PlugView& operator=(const PlugView&) = delete;

 private:
  struct Calls;
  struct Face {
    const void* calls;
    PlugView* owner;
  };

  PlugView(PluginInstance* instance, iplug::IEditor* editor);
  ~PlugView();

  void* Query(const uint8_t* iid);
  uint32_t Ref() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Unref();

  v3_result Attached(void* parent, const char* type);
  v3_result Removed();
  v3_result GetSize(v3_view_rect* rect) const;
  v3_result SetFrame(v3_plugin_frame** frame);
  // The run loop's calls: the window's descriptor is readable, the tick timer fired.
  void OnDescriptor();
  void OnTimer();
  // Gives back to the run loop what the view registered with it, and the run loop itself.
  void LeaveRunLoop();

  Face view_;
  Face eventHandler_;
  Face timer_;
  std::atomic<uint32_t> refs_{1};
  PluginInstance* instance_;
  iplug::EditorEmbedding embedding_;
  v3_plugin_frame** frame_ = nullptr;
  v3_run_loop** runLoop_ = nullptr;
  bool handlerRegistered_ = false;
  bool timerRegistered_ = false;
  // Attached with a window that ticks itself, outside any run loop.
  bool selfTicking_ = false;
};

}  // namespace vst3

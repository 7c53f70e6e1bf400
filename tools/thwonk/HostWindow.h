#pragma once

#include <optional>
#include <string>

#include "harness/Vst2Module.h"
#include "platform/vst3/Abi.h"

// Shows a plug-in's "editor" view the way a host on this platform does: a top-level window of the
// host's, the view attached to it (on Linux as an X11 embed window on $DISPLAY with a plug frame
// that answers for the host's run loop, which runs here; on Windows as an "HWND" child whose window
// ticks itself while the host's message loop runs here) until the window is closed, the view's
// window is gone or quitAfter seconds have passed; then the view is removed. Prints "window 0x..."
// (the host's window; on Windows followed by " at X,Y", where its inside starts on the screen) once
// the editor shows. False, with a reason, when nothing could be shown.
bool ShowViewInWindow(v3_plugin_view** view, std::optional<double> quitAfter, std::string* error);

// The view's width and height for a window of platformType; false, with the reason (refusal when
// the view cannot be embedded in such a window), when it cannot show in one.
inline bool EmbeddableViewSize(v3_plugin_view** view, const char* platformType, const char* refusal,
                               int* width, int* height, std::string* error) {
  auto* calls = v3_cpp_obj(view);
  if (calls->is_platform_type_supported(view, platformType) != V3_TRUE) {
    *error = refusal;
    return false;
  }
  v3_view_rect size{};
  if (calls->get_size(view, &size) != V3_OK || size.right <= size.left || size.bottom <= size.top) {
    *error = "the editor view has no size";
    return false;
  }
  *width = size.right - size.left;
  *height = size.bottom - size.top;
  return true;
}

// The VST2 deliverable's editor the way a host shows it: effEditOpen with a top-level window of the
// host's as the parent, effEditIdle calls while the host's loop runs, effEditClose at the end; the
// same ending and the same printed line as above.
bool ShowVst2EditorInWindow(harness::Vst2Module& module, std::optional<double> quitAfter, std::string* error);

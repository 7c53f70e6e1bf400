#pragma once

#include <optional>
#include <string>

#include "platform/vst3/Abi.h"
#include "platform/vst3/EditorView.h"

// Shows a plug-in's "editor" view the way a Linux host does: a top-level window of the host's on
// $DISPLAY, the view attached to it as an X11 embed window with a plug frame that answers for the
// host's run loop, which runs here until the window is closed, the view's window is gone or
// quitAfter seconds have passed; then the view is removed. Prints "window 0x..." (the host's
// window) once the editor shows. False, with a reason, when nothing could be shown.
bool ShowViewInWindow(v3_plugin_view** view, std::optional<double> quitAfter, std::string* error);

// For a deliverable without that view: the editor's own top-level window, ticked on wall time until
// it is closed or quitAfter seconds have passed. False when there is no display.
bool ShowEditorInOwnWindow(vst3::IEditorView& view, std::optional<double> quitAfter);

#include "platform/igraphics/EditorWindow.h"

namespace igraphics {

// The editor has no window of its own on Windows yet: it draws offscreen only, and a host's view
// stays empty.
std::unique_ptr<EditorWindow> OpenEditorWindow(IGraphics*, uint64_t, const char*) { return nullptr; }

}  // namespace igraphics

#include "tools/thwonk/HostWindow.h"

// Windows has no editor window yet: --window says so.
bool ShowViewInWindow(v3_plugin_view**, std::optional<double>, std::string* error) {
  *error = "no editor window on Windows yet";
  return false;
}

bool ShowEditorInOwnWindow(vst3::IEditorView&, std::optional<double>) { return false; }

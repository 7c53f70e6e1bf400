/*
 * Opens the deliverable as a VST2 module or a VST3 bundle, falling back to this build's default
 * path when no path is given. The holder is returned only when one of the two opened.
 */
#include "tools/thwonk/PluginOpener.h"

std::string DefaultPluginPath(PluginFormat format) {
  return format == PluginFormat::kVst2 ? THWONK_DEFAULT_VST2_PLUGIN : THWONK_DEFAULT_PLUGIN;
}

std::unique_ptr<OpenedPlugin> OpenPlugin(PluginFormat format, const std::string& path, std::string* error) {
  auto opened = std::make_unique<OpenedPlugin>();
  const std::string chosen = path.empty() ? DefaultPluginPath(format) : path;
  if (format == PluginFormat::kVst2) {
    opened->vst2 = harness::Vst2Module::Open(chosen, error);
  } else {
    opened->bundle = harness::PluginBundle::Open(chosen, error);
  }
  if (!opened->bundle && !opened->vst2) {
    // The build hint is added only when the default path was the one tried.
    if (path.empty()) *error += " (build the instrument first, or choose one with --plugin)";
    return nullptr;
  }
  return opened;
}

#pragma once

#include <memory>
#include <string>

#include "harness/PluginBundle.h"
#include "harness/PluginHost.h"
#include "harness/Vst2Module.h"

// The plug-in formats the tool loads: the VST3 bundle or the VST2 library.
enum class PluginFormat { kVst3, kVst2 };

// One loaded deliverable with its instance, in either format.
struct OpenedPlugin {
  std::unique_ptr<harness::PluginBundle> bundle;
  std::unique_ptr<harness::Vst2Module> vst2;
  harness::PluginHost& Host() {
    return bundle ? static_cast<harness::PluginHost&>(bundle->Instance())
                  : static_cast<harness::PluginHost&>(*vst2);
  }
};

// The instrument of this build tree in the format, where no --plugin names another.
std::string DefaultPluginPath(PluginFormat format);
// Null, with a one-line reason in error, when the deliverable cannot be loaded.
std::unique_ptr<OpenedPlugin> OpenPlugin(PluginFormat format, const std::string& path, std::string* error);

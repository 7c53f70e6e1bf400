#pragma once

#include <memory>
#include <string>

#include "harness/HostedInstance.h"
#include "platform/vst3/Abi.h"

namespace harness {

// A plug-in deliverable loaded as a host loads it: the module opened with dlopen, its module entry
// called, its factory asked for the first audio module class, and one component of that class made
// and hosted.
// Everything is released in the reverse order when the bundle is destroyed.
class PluginBundle {
 public:
  // path is the bundle folder (NAME.vst3, whose module lies in Contents/<processor>-linux/NAME.so)
  // or the module file itself. Null, with a one-line reason in error, when any step fails.
  static std::unique_ptr<PluginBundle> Open(const std::string& path, std::string* error);
  ~PluginBundle();
  PluginBundle(const PluginBundle&) = delete;
  PluginBundle& operator=(const PluginBundle&) = delete;

  HostedInstance& Instance() { return *instance_; }
  const vst3::ClassInfo& Class() const { return classInfo_; }
  // The factory's description; false when the factory gives none.
  bool Factory(vst3::FactoryInfo* info) const;
  // The module file that was opened.
  const std::string& ModulePath() const { return modulePath_; }

  // The module file inside a bundle folder; any other path unchanged.
  static std::string ResolveModulePath(const std::string& path);

 private:
  PluginBundle() = default;

  void* handle_ = nullptr;
  bool initialized_ = false;
  v3_plugin_factory** factory_ = nullptr;
  std::unique_ptr<HostedInstance> instance_;
  vst3::ClassInfo classInfo_;
  std::string modulePath_;
};

}  // namespace harness

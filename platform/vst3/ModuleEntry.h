#pragma once

#include <memory>
#include <new>
#include <string>

#include "platform/iplug/IPlugBase.h"
#include "platform/iplug/core/CriticalSection.h"
#include "platform/vst3/Abi.h"
#include "platform/vst3/PluginFactory.h"
#include "platform/vst3/PluginInstance.h"

namespace vst3 {

// The one factory of the module: the first call makes it from the records (one reference) and
// registers the class with its creation function; every later call adds a reference to it. Once
// the host has released every reference, the next call makes it anew.
v3_plugin_factory** GetOrCreateFactory(const FactoryInfo& factoryInfo, const ClassInfo& classInfo,
                                       CreateFunction create);

// The process-wide lock around plug-in construction, made on first use and removed when the
// module unloads.
iplug::CriticalSection& CreationLock();

// Constructs a plug-in under the creation lock and wraps it for the host (one reference); null
// when no object was made.
template <class Plug, class... Args>
PluginInstance* CreateWrappedInstance(Args... args) {
  std::unique_ptr<iplug::IPlugBase> plug;
  {
    iplug::CriticalSectionLock lock(CreationLock());
    try {
      plug.reset(new Plug(args...));
    } catch (...) {
      // Nothing may cross the module boundary but a null result.
      return nullptr;
    }
  }
  try {
    return new PluginInstance(std::move(plug));
  } catch (...) {
    return nullptr;
  }
}

// Module entry and exit: the entry keeps the module's handle (its base address and file path),
// from which the plug-in loads its resources. Each platform finds them in a file of its own
// (ModulePosix.cpp, ModuleWin.cpp) and keeps them by KeepModule.
bool InitModule();
bool ExitModule();
const void* ModuleHandle();
const char* ModulePath();
void KeepModule(const void* handle, std::string path);

}  // namespace vst3

// Defines the exports of a deliverable: the factory and the module entry and exit, ModuleEntry and
// ModuleExit for Linux hosts, InitDll and ExitDll for Windows hosts (each platform's export list
// names its own pair). FACTORY_FUNCTION returns the factory (usually by calling vst3::GetOrCreateFactory).
#define THWONK_VST3_MODULE_EXPORTS(FACTORY_FUNCTION)                                                       \
  extern "C" __attribute__((visibility("default"))) v3_plugin_factory** GetPluginFactory() {               \
    return FACTORY_FUNCTION();                                                                             \
  }                                                                                                        \
  extern "C" __attribute__((visibility("default"))) bool ModuleEntry(void*) { return vst3::InitModule(); } \
  extern "C" __attribute__((visibility("default"))) bool ModuleExit() { return vst3::ExitModule(); }       \
  extern "C" __attribute__((visibility("default"))) bool InitDll() { return vst3::InitModule(); }          \
  extern "C" __attribute__((visibility("default"))) bool ExitDll() { return vst3::ExitModule(); }

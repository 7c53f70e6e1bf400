/*
 * Keeps the module-wide state: the one factory behind its own lock, the lock around plug-in
 * construction, and the module's handle and UTF-8 path. Each is a function-local static, made on
 * first use.
 */
#include "platform/vst3/ModuleEntry.h"

#include <string>
#include <utility>

namespace vst3 {

namespace {

struct FactoryHolder {
  iplug::CriticalSection lock;
  PluginFactory* factory = nullptr;
};

FactoryHolder& Holder() {
  static FactoryHolder holder;
  return holder;
}

struct ModuleState {
  const void* handle = nullptr;
  std::string path;  // UTF-8
};

ModuleState& Module() {
  static ModuleState state;
  return state;
}

}  // namespace

v3_plugin_factory** GetOrCreateFactory(const FactoryInfo& factoryInfo, const ClassInfo& classInfo,
                                       CreateFunction create) {
  FactoryHolder& holder = Holder();
  iplug::CriticalSectionLock lock(holder.lock);
  // An existing factory gets one more reference; otherwise a new one is made with its class
  // registered, and it is given the holder's slot and lock.
  if (holder.factory != nullptr) {
    holder.factory->Ref();
  } else {
    holder.factory = new PluginFactory(factoryInfo);
    holder.factory->RegisterClass(classInfo, create);
    holder.factory->KeepIn(&holder.factory, &holder.lock);
  }
  return holder.factory->Interface();
}

iplug::CriticalSection& CreationLock() {
  static iplug::CriticalSection lock;
  return lock;
}

void KeepModule(const void* handle, std::string path) {
  Module().handle = handle;
  Module().path = std::move(path);
}

bool ExitModule() {
  // Exit clears the handle and path, after which ModulePath returns an empty string.
  KeepModule(nullptr, {});
  return true;
}

const void* ModuleHandle() { return Module().handle; }

// The pointer stays valid until the next KeepModule.
const char* ModulePath() { return Module().path.c_str(); }

}  // namespace vst3

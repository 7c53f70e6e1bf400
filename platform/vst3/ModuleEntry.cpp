#include "platform/vst3/ModuleEntry.h"

#include <dlfcn.h>

#include <string>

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
  std::string path;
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

bool InitModule() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&InitModule), &info) == 0) return false;
  Module().handle = info.dli_fbase;
  Module().path = info.dli_fname ? info.dli_fname : "";
  return true;
}

bool ExitModule() {
  Module().handle = nullptr;
  Module().path.clear();
  return true;
}

const void* ModuleHandle() { return Module().handle; }

const char* ModulePath() { return Module().path.c_str(); }

}  // namespace vst3

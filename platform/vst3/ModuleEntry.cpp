#include "platform/vst3/ModuleEntry.h"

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

}  // namespace vst3

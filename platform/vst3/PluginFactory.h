#pragma once

#include <atomic>
#include <vector>

#include "platform/iplug/core/CriticalSection.h"
#include "platform/vst3/Abi.h"
#include "platform/vst3/PluginInstance.h"

namespace vst3 {

// The creation function registered with a class; the context is reserved for the host. Returns the
// new instance with one reference, or null.
using CreateFunction = PluginInstance* (*)(void* context);

// The factory of a deliverable as hosts see it (the basic, extended and Unicode factory calls): its
// description and the classes registered with their creation functions. Made with one reference.
class PluginFactory {
 public:
  explicit PluginFactory(const FactoryInfo& info);
  PluginFactory(const PluginFactory&) = delete;
  PluginFactory& operator=(const PluginFactory&) = delete;

  void RegisterClass(const ClassInfo& info, CreateFunction create);
  // The factory is kept in *slot, guarded by guard: the last release clears the slot under the
  // guard, so that nobody takes a new reference to a factory that is being deleted.
  void KeepIn(PluginFactory** slot, iplug::CriticalSection* guard);

  // The factory as the host receives it.
  v3_plugin_factory** Interface() { return reinterpret_cast<v3_plugin_factory**>(&face_); }
  uint32_t Ref() { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Unref();

 private:
  struct Calls;
  struct Face {
    const void* calls;
    PluginFactory* owner;
  };
  struct Entry {
    ClassInfo info;
    CreateFunction create;
  };

  ~PluginFactory() = default;

  v3_result CreateInstance(const uint8_t* classId, const uint8_t* iid, void** instance);

  Face face_;
  FactoryInfo info_;
  std::vector<Entry> classes_;
  std::atomic<uint32_t> references_{1};
  PluginFactory** slot_ = nullptr;
  iplug::CriticalSection* guard_ = nullptr;
};

}  // namespace vst3

#pragma once

#include <atomic>
#include <vector>

#include "platform/iplug/CriticalSection.h"
#include "platform/vst3/ModuleInterface.h"

namespace vst3 {

// The creation function registered with a class; the context is reserved for the host.
using CreateFunction = IPluginInstance* (*)(void* context);

// The factory of a deliverable: its description and the classes registered with their creation
// functions. Made with one reference.
class PluginFactory final : public IPluginFactory {
 public:
  explicit PluginFactory(const FactoryInfo& info) : info_(info) {}

  void RegisterClass(const ClassInfo& info, CreateFunction create);
  // The factory is kept in *slot, guarded by guard: the last release clears the slot under the
  // guard, so that nobody takes a new reference to a factory that is being deleted.
  void KeepIn(PluginFactory** slot, iplug::CriticalSection* guard);

  int32_t AddRef() override;
  int32_t Release() override;
  bool GetFactoryInfo(FactoryInfo* info) override;
  int32_t CountClasses() override { return static_cast<int32_t>(classes_.size()); }
  bool GetClassInfo(int32_t index, ClassInfo* info) override;
  IPluginInstance* CreateInstance(const ClassId& cid) override;

 private:
  ~PluginFactory() = default;

  struct Entry {
    ClassInfo info;
    CreateFunction create;
  };
  FactoryInfo info_;
  std::vector<Entry> classes_;
  std::atomic<int32_t> references_{1};
  PluginFactory** slot_ = nullptr;
  iplug::CriticalSection* guard_ = nullptr;
};

}  // namespace vst3

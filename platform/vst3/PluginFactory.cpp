#include "platform/vst3/PluginFactory.h"

namespace vst3 {

void PluginFactory::RegisterClass(const ClassInfo& info, CreateFunction create) {
  classes_.push_back({info, create});
}

int32_t PluginFactory::AddRef() { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

void PluginFactory::KeepIn(PluginFactory** slot, iplug::CriticalSection* guard) {
  slot_ = slot;
  guard_ = guard;
}

int32_t PluginFactory::Release() {
  if (guard_ != nullptr) guard_->Enter();
  const int32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  iplug::CriticalSection* guard = guard_;
  if (left == 0) {
    if (slot_ != nullptr) *slot_ = nullptr;
    delete this;
  }
  if (guard != nullptr) guard->Leave();
  return left;
}

bool PluginFactory::GetFactoryInfo(FactoryInfo* info) {
  if (info == nullptr) return false;
  *info = info_;
  return true;
}

bool PluginFactory::GetClassInfo(int32_t index, ClassInfo* info) {
  if (info == nullptr || index < 0 || index >= CountClasses()) return false;
  *info = classes_[static_cast<size_t>(index)].info;
  return true;
}

IPluginInstance* PluginFactory::CreateInstance(const ClassId& cid) {
  for (const Entry& entry : classes_) {
    if (entry.info.cid == cid) return entry.create ? entry.create(nullptr) : nullptr;
  }
  return nullptr;
}

}  // namespace vst3

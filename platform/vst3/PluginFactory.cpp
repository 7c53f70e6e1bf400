/*
 * Presents a registry of plug-in classes to a host as a factory object. The host holds the address
 * of face_, whose first field points at the static call table kFactory, and each call in Calls
 * finds the factory again through that face's owner. Every class description is answered in the
 * basic, extended and UTF-16 forms from the one ClassInfo stored for the class. CreateInstance
 * runs the class's creation function and hands back the interface the host asked for. The factory
 * lives by its reference count; after KeepIn, the last Unref clears the slot under the guard
 * before deleting.
 */
#include "platform/vst3/PluginFactory.h"

#include <cstring>

#include "platform/vst3/Utf16.h"

namespace vst3 {

struct PluginFactory::Calls {
  static PluginFactory* Self(void* self) { return static_cast<Face*>(self)->owner; }

  static v3_result QueryInterface(void* self, const v3_tuid iid, void** object) {
    if (object == nullptr) return V3_INVALID_ARG;
    *object = nullptr;
    const uint8_t* id = reinterpret_cast<const uint8_t*>(iid);
    if (!SameId(id, v3_funknown_iid) && !SameId(id, v3_plugin_factory_iid) &&
        !SameId(id, v3_plugin_factory_2_iid) && !SameId(id, v3_plugin_factory_3_iid))
      return V3_NO_INTERFACE;
    // All four interfaces are answered by the same face, because kFactory holds every version's
    // calls one after another; the reference taken here is the host's to release.
    Self(self)->Ref();
    *object = self;
    return V3_OK;
  }
  static uint32_t Ref(void* self) { return Self(self)->Ref(); }
  static uint32_t Unref(void* self) { return Self(self)->Unref(); }

  static v3_result GetFactoryInfo(void* self, v3_factory_info* info) {
    if (info == nullptr) return V3_INVALID_ARG;
    *info = Self(self)->info_;
    return V3_OK;
  }
  static int32_t CountClasses(void* self) { return static_cast<int32_t>(Self(self)->classes_.size()); }
  static const ClassInfo* Class(void* self, int32_t index) {
    PluginFactory* factory = Self(self);
    if (index < 0 || index >= static_cast<int32_t>(factory->classes_.size())) return nullptr;
    // The pointer points into classes_, so it stays valid only until RegisterClass grows the
    // vector.
    return &factory->classes_[static_cast<size_t>(index)].info;
  }
  // The fields every form of the class description shares, the rest cleared; null when there is
  // nothing to describe into.
  template <class Info>
  static const ClassInfo* StartClassInfo(void* self, int32_t index, Info* info) {
    const ClassInfo* source = Class(self, index);
    if (info == nullptr || source == nullptr) return nullptr;
    // Zeroing first leaves no stale bytes in the fields a form does not set.
    std::memset(info, 0, sizeof *info);
    std::memcpy(info->class_id, source->class_id, sizeof info->class_id);
    info->cardinality = source->cardinality;
    std::memcpy(info->category, source->category, sizeof info->category);
    return source;
  }
  static v3_result GetClassInfo(void* self, int32_t index, v3_class_info* info) {
    const ClassInfo* source = StartClassInfo(self, index, info);
    if (source == nullptr) return V3_INVALID_ARG;
    std::memcpy(info->name, source->name, sizeof info->name);
    return V3_OK;
  }
  static v3_result GetClassInfo2(void* self, int32_t index, v3_class_info_2* info) {
    const ClassInfo* source = Class(self, index);
    if (info == nullptr || source == nullptr) return V3_INVALID_ARG;
    *info = *source;
    return V3_OK;
  }
  static v3_result GetClassInfoUtf16(void* self, int32_t index, v3_class_info_3* info) {
    const ClassInfo* source = StartClassInfo(self, index, info);
    if (source == nullptr) return V3_INVALID_ARG;
    // The text fields are stored as bytes and widened here; the sub-categories stay bytes in this
    // form too.
    CopyUtf16(info->name, source->name);
    info->class_flags = source->class_flags;
    std::memcpy(info->sub_categories, source->sub_categories, sizeof info->sub_categories);
    CopyUtf16(info->vendor, source->vendor);
    CopyUtf16(info->version, source->version);
    CopyUtf16(info->sdk_version, source->sdk_version);
    return V3_OK;
  }
  static v3_result SetHostContext(void*, v3_funknown**) { return V3_OK; }
  static v3_result CreateInstance(void* self, const v3_tuid classId, const v3_tuid iid, void** instance) {
    return Self(self)->CreateInstance(reinterpret_cast<const uint8_t*>(classId),
                                      reinterpret_cast<const uint8_t*>(iid), instance);
  }

  static const v3_plugin_factory_cpp kFactory;
};

// The order matches the layout the host reads through face_.calls: the unknown calls first, then
// the basic, extended and Unicode factory calls.
const v3_plugin_factory_cpp PluginFactory::Calls::kFactory{
    v3_funknown{QueryInterface, Ref, Unref},
    v3_plugin_factory{GetFactoryInfo, CountClasses, GetClassInfo, CreateInstance},
    v3_plugin_factory_2{GetClassInfo2}, v3_plugin_factory_3{GetClassInfoUtf16, SetHostContext}};

PluginFactory::PluginFactory(const FactoryInfo& info) : face_{&Calls::kFactory, this}, info_(info) {}

void PluginFactory::RegisterClass(const ClassInfo& info, CreateFunction create) {
  classes_.push_back({info, create});
}

void PluginFactory::KeepIn(PluginFactory** slot, iplug::CriticalSection* guard) {
  slot_ = slot;
  guard_ = guard;
}

uint32_t PluginFactory::Unref() {
  if (guard_ != nullptr) guard_->Enter();
  const uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  // Copied before the delete, which destroys guard_ with the rest of the object, so the guard can
  // still be left afterwards.
  iplug::CriticalSection* guard = guard_;
  if (left == 0) {
    if (slot_ != nullptr) *slot_ = nullptr;
    delete this;
  }
  if (guard != nullptr) guard->Leave();
  return left;
}

v3_result PluginFactory::CreateInstance(const uint8_t* classId, const uint8_t* iid, void** instance) {
  if (instance == nullptr) return V3_INVALID_ARG;
  *instance = nullptr;
  if (classId == nullptr || iid == nullptr) return V3_INVALID_ARG;
  for (const Entry& entry : classes_) {
    if (!SameId(entry.info.class_id, classId)) continue;
    // The new instance comes with one reference, and a found interface adds a second. The Unref
    // below then leaves the host holding exactly one. When the interface is unknown, that Unref
    // drops the count from 1 to 0 and deletes the instance.
    PluginInstance* made = entry.create ? entry.create(nullptr) : nullptr;
    if (made == nullptr) return V3_INTERNAL_ERR;
    *instance = made->Query(iid);
    made->Unref();  // the creation's own reference
    return *instance != nullptr ? V3_OK : V3_NO_INTERFACE;
  }
  return V3_NO_INTERFACE;
}

}  // namespace vst3

/*
 * Loads a plug-in module and builds one hosted component from it in a fixed sequence. Open
 * resolves the path, loads the module, finds GetPluginFactory, runs the module entry, gets the
 * factory, and picks the first class whose category is the audio module class. It then creates
 * that class's component and wraps it in a HostedInstance. Each step records what it acquired in
 * the bundle, so an early failure frees the bundle and the destructor releases only those parts,
 * in reverse order.
 */
#include "harness/PluginBundle.h"

#include <cstring>
#include <filesystem>

#include "harness/LoadedModule.h"
#include "platform/runtime/Paths.h"

namespace harness {

namespace {

constexpr char kAudioModuleClass[] = "Audio Module Class";

}  // namespace

std::string PluginBundle::ResolveModulePath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path bundle = runtime::PathOf(path);
  // With an error_code, is_directory does not throw; a missing path counts as not a directory and
  // is returned unchanged.
  if (!fs::is_directory(bundle, ec)) return path;
  return Vst3ModuleInBundle(path);
}

std::unique_ptr<PluginBundle> PluginBundle::Open(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return std::unique_ptr<PluginBundle>();
  };
  std::unique_ptr<PluginBundle> bundle(new PluginBundle());
  bundle->modulePath_ = ResolveModulePath(path);
  if (!std::filesystem::exists(runtime::PathOf(bundle->modulePath_)))
    return fail("no plug-in at '" + bundle->modulePath_ + "'");
  std::string reason;
  bundle->handle_ = LoadModule(bundle->modulePath_, &reason);
  if (bundle->handle_ == nullptr) return fail("cannot load plug-in '" + bundle->modulePath_ + "': " + reason);
  auto getFactory =
      reinterpret_cast<vst3::GetPluginFactoryProc>(ModuleSymbol(bundle->handle_, "GetPluginFactory"));
  if (getFactory == nullptr)
    return fail("'" + bundle->modulePath_ + "' is not a plug-in: no GetPluginFactory");
  // The module entry runs only once the factory symbol has been found; its "failed to start"
  // reason gets its own message.
  if (!EnterVst3Module(bundle->handle_, &reason)) {
    return fail(reason == "failed to start" ? "plug-in '" + bundle->modulePath_ + "' failed to start"
                                            : "'" + bundle->modulePath_ + "' is not a plug-in: " + reason);
  }
  // Set before the factory is fetched, so any later failure still runs ExitVst3Module in the
  // destructor.
  bundle->initialized_ = true;
  bundle->factory_ = getFactory();
  if (bundle->factory_ == nullptr) return fail("plug-in '" + bundle->modulePath_ + "' gave no factory");
  v3_plugin_factory** factory = bundle->factory_;
  bool found = false;
  // The loop ends at the first class whose category matches.
  for (int32_t i = 0; i < v3_cpp_obj(factory)->num_classes(factory) && !found; ++i) {
    vst3::ClassInfo info{};
    void* extended = nullptr;
    // The extended description where the factory has it, else the basic one.
    if (vst3::QueryInterface(factory, v3_plugin_factory_2_iid, &extended) == V3_OK) {
      auto** factory2 = static_cast<v3_plugin_factory_2**>(extended);
      found = v3_cpp_obj(factory2)->get_class_info_2(factory2, i, &info) == V3_OK;
      // The extended interface is queried and released anew for each class.
      v3_cpp_obj_unref(factory2);
    } else {
      v3_class_info basic{};
      found = v3_cpp_obj(factory)->get_class_info(factory, i, &basic) == V3_OK;
      // Only these fields are copied; the rest of info stays zero from its initialiser.
      std::memcpy(info.class_id, basic.class_id, sizeof info.class_id);
      info.cardinality = basic.cardinality;
      std::memcpy(info.category, basic.category, sizeof info.category);
      std::memcpy(info.name, basic.name, sizeof info.name);
    }
    // The comparison is bounded by the array size, so an unterminated category is never read past
    // its end.
    found = found && std::strncmp(info.category, kAudioModuleClass, sizeof info.category) == 0;
    if (found) bundle->classInfo_ = info;
  }
  if (!found) return fail("plug-in '" + bundle->modulePath_ + "' has no audio module class");
  void* component = nullptr;
  if (v3_cpp_obj(factory)->create_instance(factory, bundle->classInfo_.class_id, v3_component_iid,
                                           &component) != V3_OK ||
      component == nullptr)
    return fail("plug-in '" + bundle->modulePath_ + "' could not make an instance");
  bundle->instance_ = HostedInstance::Adopt(static_cast<v3_component**>(component), &reason);
  if (!bundle->instance_) return fail("plug-in '" + bundle->modulePath_ + "': " + reason);
  return bundle;
}

PluginBundle::~PluginBundle() {
  // The instance goes first, then the factory, then the module exit, then the unload, since their
  // code lives in the module.
  instance_.reset();
  if (factory_ != nullptr) v3_cpp_obj_unref(factory_);
  if (initialized_) {
    ExitVst3Module(handle_);
  }
  if (handle_ != nullptr) UnloadModule(handle_);
}

bool PluginBundle::Factory(vst3::FactoryInfo* info) const {
  *info = vst3::FactoryInfo{};
  return factory_ != nullptr && v3_cpp_obj(factory_)->get_factory_info(factory_, info) == V3_OK;
}

}  // namespace harness

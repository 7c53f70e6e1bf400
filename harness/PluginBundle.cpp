#include "harness/PluginBundle.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <cstring>
#include <filesystem>

namespace harness {

namespace {

constexpr char kAudioModuleClass[] = "Audio Module Class";

}  // namespace

std::string PluginBundle::ResolveModulePath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path bundle(path);
  if (!fs::is_directory(bundle, ec)) return path;
  if (!bundle.has_filename()) bundle = bundle.parent_path();
  utsname machine{};
  const std::string processor = uname(&machine) == 0 ? machine.machine : "x86_64";
  return (bundle / "Contents" / (processor + "-linux") / bundle.stem()).string() + ".so";
}

std::unique_ptr<PluginBundle> PluginBundle::Open(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return std::unique_ptr<PluginBundle>();
  };
  std::unique_ptr<PluginBundle> bundle(new PluginBundle());
  bundle->modulePath_ = ResolveModulePath(path);
  if (!std::filesystem::exists(bundle->modulePath_))
    return fail("no plug-in at '" + bundle->modulePath_ + "'");
  bundle->handle_ = dlopen(bundle->modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (bundle->handle_ == nullptr) {
    const char* reason = dlerror();
    return fail("cannot load plug-in '" + bundle->modulePath_ + "': " + (reason ? reason : "unknown reason"));
  }
  auto getFactory = reinterpret_cast<vst3::GetPluginFactoryProc>(dlsym(bundle->handle_, "GetPluginFactory"));
  if (getFactory == nullptr)
    return fail("'" + bundle->modulePath_ + "' is not a plug-in: no GetPluginFactory");
  // Linux hosts refuse a module without its entry and exit.
  auto entry = reinterpret_cast<vst3::ModuleEntryProc>(dlsym(bundle->handle_, "ModuleEntry"));
  if (entry == nullptr || dlsym(bundle->handle_, "ModuleExit") == nullptr)
    return fail("'" + bundle->modulePath_ + "' is not a plug-in: no ModuleEntry or ModuleExit");
  if (!entry(bundle->handle_)) return fail("plug-in '" + bundle->modulePath_ + "' failed to start");
  bundle->initialized_ = true;
  bundle->factory_ = getFactory();
  if (bundle->factory_ == nullptr) return fail("plug-in '" + bundle->modulePath_ + "' gave no factory");
  v3_plugin_factory** factory = bundle->factory_;
  bool found = false;
  for (int32_t i = 0; i < v3_cpp_obj(factory)->num_classes(factory) && !found; ++i) {
    vst3::ClassInfo info{};
    void* extended = nullptr;
    // The extended description where the factory has it, else the basic one.
    if (vst3::QueryInterface(factory, v3_plugin_factory_2_iid, &extended) == V3_OK) {
      auto** factory2 = static_cast<v3_plugin_factory_2**>(extended);
      found = v3_cpp_obj(factory2)->get_class_info_2(factory2, i, &info) == V3_OK;
      v3_cpp_obj_unref(factory2);
    } else {
      v3_class_info basic{};
      found = v3_cpp_obj(factory)->get_class_info(factory, i, &basic) == V3_OK;
      std::memcpy(info.class_id, basic.class_id, sizeof info.class_id);
      info.cardinality = basic.cardinality;
      std::memcpy(info.category, basic.category, sizeof info.category);
      std::memcpy(info.name, basic.name, sizeof info.name);
    }
    found = found && std::strncmp(info.category, kAudioModuleClass, sizeof info.category) == 0;
    if (found) bundle->classInfo_ = info;
  }
  if (!found) return fail("plug-in '" + bundle->modulePath_ + "' has no audio module class");
  void* component = nullptr;
  if (v3_cpp_obj(factory)->create_instance(factory, bundle->classInfo_.class_id, v3_component_iid,
                                           &component) != V3_OK ||
      component == nullptr)
    return fail("plug-in '" + bundle->modulePath_ + "' could not make an instance");
  std::string reason;
  bundle->instance_ = HostedInstance::Adopt(static_cast<v3_component**>(component), &reason);
  if (!bundle->instance_) return fail("plug-in '" + bundle->modulePath_ + "': " + reason);
  return bundle;
}

PluginBundle::~PluginBundle() {
  instance_.reset();
  if (factory_ != nullptr) v3_cpp_obj_unref(factory_);
  if (initialized_) {
    if (auto exit = reinterpret_cast<vst3::ModuleExitProc>(dlsym(handle_, "ModuleExit"))) exit();
  }
  if (handle_ != nullptr) dlclose(handle_);
}

bool PluginBundle::Factory(vst3::FactoryInfo* info) const {
  *info = vst3::FactoryInfo{};
  return factory_ != nullptr && v3_cpp_obj(factory_)->get_factory_info(factory_, info) == V3_OK;
}

}  // namespace harness

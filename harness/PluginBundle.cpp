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
  if (auto init = reinterpret_cast<vst3::InitDllProc>(dlsym(bundle->handle_, "InitDll"))) {
    if (!init()) return fail("plug-in '" + bundle->modulePath_ + "' failed to start");
    bundle->initialized_ = true;
  }
  bundle->factory_ = getFactory();
  if (bundle->factory_ == nullptr) return fail("plug-in '" + bundle->modulePath_ + "' gave no factory");
  bool found = false;
  for (int32_t i = 0; i < bundle->factory_->CountClasses() && !found; ++i) {
    vst3::ClassInfo info;
    found = bundle->factory_->GetClassInfo(i, &info) && std::strcmp(info.category, kAudioModuleClass) == 0;
    if (found) bundle->classInfo_ = info;
  }
  if (!found) return fail("plug-in '" + bundle->modulePath_ + "' has no audio module class");
  bundle->instance_ = bundle->factory_->CreateInstance(bundle->classInfo_.cid);
  if (bundle->instance_ == nullptr)
    return fail("plug-in '" + bundle->modulePath_ + "' could not make an instance");
  return bundle;
}

PluginBundle::~PluginBundle() {
  if (instance_ != nullptr) instance_->Release();
  if (factory_ != nullptr) factory_->Release();
  if (initialized_) {
    if (auto exit = reinterpret_cast<vst3::ExitDllProc>(dlsym(handle_, "ExitDll"))) exit();
  }
  if (handle_ != nullptr) dlclose(handle_);
}

}  // namespace harness

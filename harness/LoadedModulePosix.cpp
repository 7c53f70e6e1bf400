/*
 * Loads, queries and unloads modules with dlopen, and finds and enters the module inside a VST3
 * bundle the way Linux hosts expect.
 */
#include <dlfcn.h>
#include <sys/utsname.h>

#include <filesystem>

#include "harness/LoadedModule.h"
#include "platform/runtime/Paths.h"
#include "platform/vst3/Abi.h"

namespace harness {

void* LoadModule(const std::string& path, std::string* error) {
  // RTLD_NOW makes unresolved imports fail here rather than at a later call, and RTLD_LOCAL keeps
  // the module's symbols out of the global namespace.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr && error != nullptr) {
    const char* reason = dlerror();
    *error = reason ? reason : "unknown reason";
  }
  return module;
}

void* ModuleSymbol(void* module, const char* name) { return dlsym(module, name); }

void UnloadModule(void* module) { dlclose(module); }

std::string Vst3ModuleInBundle(const std::string& bundle) {
  namespace fs = std::filesystem;
  fs::path folder = runtime::PathOf(bundle);
  // A bundle path with a trailing slash has no filename, so its parent is used instead;
  // "/x/Foo.vst3/" becomes "/x/Foo.vst3/Contents/<machine>-linux/Foo.so".
  if (!folder.has_filename()) folder = folder.parent_path();
  utsname machine{};
  // If uname fails, "x86_64" is used as the machine name.
  const std::string processor = uname(&machine) == 0 ? machine.machine : "x86_64";
  return runtime::Utf8Name(folder / "Contents" / (processor + "-linux") / folder.stem()) + ".so";
}

bool EnterVst3Module(void* module, std::string* error) {
  // Linux hosts refuse a module without its entry and exit.
  auto entry = reinterpret_cast<vst3::ModuleEntryProc>(dlsym(module, "ModuleEntry"));
  if (entry == nullptr || dlsym(module, "ModuleExit") == nullptr) {
    *error = "no ModuleEntry or ModuleExit";
    return false;
  }
  if (!entry(module)) {
    *error = "failed to start";
    return false;
  }
  return true;
}

void ExitVst3Module(void* module) {
  if (auto exit = reinterpret_cast<vst3::ModuleExitProc>(dlsym(module, "ModuleExit"))) exit();
}

}  // namespace harness

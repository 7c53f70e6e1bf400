#include <dlfcn.h>

#include <string>

#include "platform/vst3/ModuleEntry.h"

namespace vst3 {

namespace {

struct ModuleState {
  const void* handle = nullptr;
  std::string path;
};

ModuleState& Module() {
  static ModuleState state;
  return state;
}

}  // namespace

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

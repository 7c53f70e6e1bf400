/*
 * dladdr finds the shared object that holds InitModule, and its base address and file name (empty
 * when none is given) are kept as the module handle and path.
 */
#include <dlfcn.h>

#include <string>

#include "platform/vst3/ModuleEntry.h"

namespace vst3 {

bool InitModule() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&InitModule), &info) == 0) return false;
  KeepModule(info.dli_fbase, info.dli_fname ? info.dli_fname : "");
  return true;
}

}  // namespace vst3

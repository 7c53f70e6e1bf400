#include "harness/SoundFile.h"
#include "platform/runtime/Paths.h"

namespace harness {

SNDFILE* OpenSoundFile(const std::string& path, int mode, SF_INFO* info) {
  // A Windows path's native name is its UTF-16 one.
  return sf_wchar_open(runtime::PathOf(path).c_str(), mode, info);
}

}  // namespace harness

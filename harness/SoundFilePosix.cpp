/*
 * Opens a sound file by passing the UTF-8 path straight to sf_open.
 */
#include "harness/SoundFile.h"

namespace harness {

SNDFILE* OpenSoundFile(const std::string& path, int mode, SF_INFO* info) {
  return sf_open(path.c_str(), mode, info);
}

}  // namespace harness

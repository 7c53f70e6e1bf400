#pragma once

#include <sndfile.h>

#include <string>

namespace harness {

// sf_open for a UTF-8 path (on Windows sf_open reads a path in the system's code page: there the
// file is opened by its UTF-16 name).
SNDFILE* OpenSoundFile(const std::string& path, int mode, SF_INFO* info);

}  // namespace harness

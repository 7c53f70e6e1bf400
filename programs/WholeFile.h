#pragma once

#include "platform/runtime/Files.h"

namespace Quillfen {

// Whole files are written and read by the platform's runtime layer (platform/runtime/Files.h): the
// atomic replace and the bounded read.
using runtime::ReadWholeFile;
using runtime::WriteWholeFile;

}  // namespace Quillfen

#include "engine/waveforms/LargePages.h"

namespace Quillfen {

// Large pages on Windows need a privilege that a plug-in's user seldom holds: the heap serves.
std::shared_ptr<const void> MapLargePages(size_t) { return nullptr; }

}  // namespace Quillfen

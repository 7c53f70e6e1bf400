#pragma once

#include <cstddef>
#include <memory>

namespace Quillfen {

// The size of the system's large pages, and the least memory worth asking them for.
inline constexpr size_t kLargePage = size_t{2} << 20;

// Memory of `bytes` that starts on a large-page boundary, marked for large pages; null where the
// platform gives none (LargePagesPosix.cpp maps it; on Windows the heap serves: LargePagesWin.cpp).
std::shared_ptr<const void> MapLargePages(size_t bytes);

}  // namespace Quillfen

#include <sys/mman.h>

#include <cstdint>

#include "engine/waveforms/LargePages.h"

namespace Quillfen {

std::shared_ptr<const void> MapLargePages(size_t bytes) {
  const size_t reach = bytes + kLargePage;
  void* mapped = mmap(nullptr, reach, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kLargePage - 1) & ~(uintptr_t{kLargePage} - 1);
  // Only the aligned part is kept: the rest goes back at once.
  if (aligned > start) munmap(mapped, aligned - start);
  const uintptr_t end = aligned + bytes;
  if (start + reach > end) munmap(reinterpret_cast<void*>(end), start + reach - end);
  void* block = reinterpret_cast<void*>(aligned);
  // Only advice: where large pages are off or none is free, small pages serve.
  madvise(block, bytes, MADV_HUGEPAGE);
  return std::shared_ptr<const void>(block, [bytes](const void* p) { munmap(const_cast<void*>(p), bytes); });
}

}  // namespace Quillfen

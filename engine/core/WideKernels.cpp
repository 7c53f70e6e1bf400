#include "engine/core/WideKernels.h"

#include <atomic>

namespace Quillfen {

namespace {

std::atomic<bool>& WideChoice() {
  // Made on first use, so that no loop reads it before the library's own initialisation has run.
  static std::atomic<bool> wide{WideKernelsAvailable()};
  return wide;
}

}  // namespace

bool UseWideKernels(bool on) {
  WideChoice().store(on && WideKernelsAvailable(), std::memory_order_relaxed);
  return WideChoice().load(std::memory_order_relaxed);
}

bool WideKernels() { return WideChoice().load(std::memory_order_relaxed); }

}  // namespace Quillfen

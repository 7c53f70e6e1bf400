#pragma once

#include <cstdint>

namespace iplug {

// Sets flush-to-zero and denormals-are-zero for its lifetime and then restores the caller's mode,
// so that decaying tails inside a block never fall into slow subnormal arithmetic.
class DenormalGuard {
 public:
  DenormalGuard();
  ~DenormalGuard();
  DenormalGuard(const DenormalGuard&) = delete;
  DenormalGuard& operator=(const DenormalGuard&) = delete;

 private:
  uint64_t saved_ = 0;
};

}  // namespace iplug

/*
 * Saves the floating-point control word on construction and sets flush-to-zero, plus
 * denormals-are-zero on SSE2. The destructor writes the saved word back. On other targets both do
 * nothing.
 */
#include "platform/iplug/DenormalGuard.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace iplug {

#if defined(__SSE2__)
namespace {
constexpr unsigned kFlushToZero = 0x8000;
constexpr unsigned kDenormalsAreZero = 0x0040;
}  // namespace

DenormalGuard::DenormalGuard() : saved_(_mm_getcsr()) {
  // The caller's other control bits, such as the rounding mode, are kept.
  _mm_setcsr(static_cast<unsigned>(saved_) | kFlushToZero | kDenormalsAreZero);
}

DenormalGuard::~DenormalGuard() { _mm_setcsr(static_cast<unsigned>(saved_)); }
#elif defined(__aarch64__)
namespace {
// Bit 24 of FPCR is the flush-to-zero control.
constexpr uint64_t kFlushToZero = uint64_t{1} << 24;
}  // namespace

DenormalGuard::DenormalGuard() {
  uint64_t fpcr;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
  saved_ = fpcr;
  fpcr |= kFlushToZero;
  __asm__ __volatile__("msr fpcr, %0" : : "r"(fpcr));
}

DenormalGuard::~DenormalGuard() { __asm__ __volatile__("msr fpcr, %0" : : "r"(saved_)); }
#else
DenormalGuard::DenormalGuard() = default;
DenormalGuard::~DenormalGuard() = default;
#endif

}  // namespace iplug

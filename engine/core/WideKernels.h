#pragma once

// Some loops of the audio path have a second build with AVX2's four-wide instructions beside the
// baseline one, chosen when the library loads by what the processor has. g++ on x86-64 makes it.
// Fused multiply-add stays off in it, so every product is rounded before its sum and both builds give
// the same bits. The wide build's functions carry [[gnu::target(QUILLFEN_WIDE_TARGET)]] and exist
// only where QUILLFEN_WIDE_KERNELS is 1.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUILLFEN_WIDE_KERNELS 1
#else
#define QUILLFEN_WIDE_KERNELS 0
#endif
#define QUILLFEN_WIDE_TARGET "arch=x86-64-v3,no-fma"

namespace Quillfen {

// Whether this processor runs the wide build.
inline bool WideKernelsAvailable() {
#if QUILLFEN_WIDE_KERNELS
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx");
#else
  return false;
#endif
}

}  // namespace Quillfen

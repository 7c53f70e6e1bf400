#pragma once

// Some loops of the audio path have a second build with AVX2's four-wide instructions beside the
// baseline one, chosen when the library loads by what the processor has. g++ on x86-64 makes it.
// Fused multiply-add stays off in it, so every product is rounded before its sum and both builds give
// the same bits. The wide build's functions carry [[gnu::target(QUILLFEN_WIDE_TARGET)]] and exist
// only where QUILLFEN_WIDE_KERNELS is 1; every such loop asks WideKernels() which build to run.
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

// The one process-wide choice of build for every wide loop (voices, effects, output stage, wave-table
// transform): `on` false keeps the baseline, true takes the wide build where the processor has it.
// Returns whether the wide build is in use. The tests run both builds through it; since both give
// the same bits, the choice never changes the sound.
bool UseWideKernels(bool on);
// Whether the wide build is in use now.
bool WideKernels();

}  // namespace Quillfen

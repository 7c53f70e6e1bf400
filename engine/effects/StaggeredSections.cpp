#include "engine/effects/StaggeredSections.h"

#include <atomic>

#include "engine/core/WideKernels.h"

namespace Quillfen {

namespace {

#if QUILLFEN_WIDE_KERNELS
[[gnu::target(QUILLFEN_WIDE_TARGET), gnu::flatten]] bool SectionsWide(Dsp::TwoChannelSections& sections,
                                                                      int from, int n,
                                                                      double* const* channels) {
  return Dsp::RunSectionsStaggered(sections, from, n, channels);
}
#else
bool SectionsWide(Dsp::TwoChannelSections&, int, int, double* const*) { return false; }
#endif

std::atomic<bool> wideSections{WideKernelsAvailable()};

}  // namespace

void RunSectionsStaggered(Dsp::TwoChannelSections& sections, int from, int n, double* const* channels) {
  // Without AVX the four lanes take twice the instructions and spill: the two-lane pass is faster.
  if (wideSections.load(std::memory_order_relaxed) && SectionsWide(sections, from, n, channels)) return;
  Dsp::RunSections(sections, from, n, channels);
}

bool UseWideSections(bool on) {
  wideSections.store(on && WideKernelsAvailable(), std::memory_order_relaxed);
  return wideSections.load(std::memory_order_relaxed);
}

bool WideSections() { return wideSections.load(std::memory_order_relaxed); }

}  // namespace Quillfen

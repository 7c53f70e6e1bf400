#include "engine/effects/StaggeredSections.h"

#include "engine/core/WideKernels.h"

namespace Quillfen {

namespace {

#if QUILLFEN_WIDE_KERNELS
[[gnu::target(QUILLFEN_WIDE_TARGET), gnu::flatten]] bool SectionsWide(Dsp::TwoChannelSections& sections,
                                                                      int from, int n,
                                                                      double* const* channels) {
  return RunStaggeredSeries(sections, from, n, channels);
}
#else
bool SectionsWide(Dsp::TwoChannelSections&, int, int, double* const*) { return false; }
#endif

}  // namespace

void RunSectionsStaggered(Dsp::TwoChannelSections& sections, int from, int n, double* const* channels) {
  // Without AVX the four lanes take twice the instructions and spill: the two-lane pass is faster.
  if (WideKernels() && SectionsWide(sections, from, n, channels)) return;
  Dsp::RunSections(sections, from, n, channels);
}

}  // namespace Quillfen

#pragma once

#include "platform/dspfilters/SmoothedFilterDesign.h"

namespace Quillfen {

// Two channels' sections in series over samples from..n-1, two sections to a register of four lanes
// with each section a little behind the one before it (Dsp::RunStaggered), so that their recursions
// overlap; with AVX where the processor has it (chosen when the library loads) and the baseline
// instructions otherwise. Every build gives the bits of Dsp::RunSections.
void RunSectionsStaggered(Dsp::TwoChannelSections& sections, int from, int n, double* const* channels);

// `on` false keeps the baseline build of the effects' four-lane filter runs, true takes AVX if the
// processor has it. Returns whether AVX is in use.
bool UseWideSections(bool on);
// Whether the effects' four-lane filter runs use AVX now.
bool WideSections();

}  // namespace Quillfen

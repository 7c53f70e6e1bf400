#pragma once

namespace Quillfen {

// The voices' render pass steps several oscillators at once in the lanes of vectors, with AVX2
// where the processor has it (chosen when the library loads) and with the baseline instructions
// otherwise; both give the same bits. `on` false keeps the baseline, true takes AVX2 if the
// processor has it. Returns whether AVX2 is in use.
bool UseWideVoiceKernels(bool on);
// Whether the render pass uses AVX2 now.
bool WideVoiceKernels();

}  // namespace Quillfen

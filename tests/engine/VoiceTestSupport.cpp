#include "tests/engine/VoiceTestSupport.h"

namespace Quillfen::testing {

const WaveformProvider* TestWaveformProvider() {
  // Until the provider exists the voices only need a non-null one; no table is read through it.
  static const char placeholder = 0;
  return reinterpret_cast<const WaveformProvider*>(&placeholder);
}

}  // namespace Quillfen::testing

/*
 * TestWaveformProvider returns one shared provider whose tables are generated on the first call.
 */
#include "tests/support/VoiceRig.h"

#include "engine/waveforms/WaveformProvider.h"

namespace Quillfen::testing {

const WaveformProvider* TestWaveformProvider() {
  // A function-local static is initialised only once and then kept until the program exits.
  static const std::unique_ptr<WaveformProvider> provider = [] {
    auto p = std::make_unique<WaveformProvider>();
    p->GenerateTables();
    p->BuildWaveTables();
    return p;
  }();
  return provider.get();
}

}  // namespace Quillfen::testing

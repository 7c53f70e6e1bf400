#pragma once

#include "engine/waveforms/WaveTable.h"

namespace Quillfen {

// Plays a WaveTable (not owned; it must outlive the oscillator) at `increment` cycles per sample,
// from the level that suits the increment, interpolating linearly between samples.
struct WaveTableOscillator {
  double Next();

  const WaveTable* table = nullptr;
  double phase = 0.0;
  double increment = 0.0;
  double sampleRate = 44100.0;  // for the voice's increment, not used here
};

}  // namespace Quillfen

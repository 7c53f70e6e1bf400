// A user wave file read through both of its routes: headerless float64 samples (a name without
// ".wav") and RIFF/WAVE. Whatever the bytes, the cycle must hold only finite values afterwards.
#include <cstddef>
#include <cstdint>

#include "engine/waveforms/WaveformProvider.h"
#include "fuzz/FuzzSupport.h"

using namespace Quillfen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static WaveformProvider provider;
  static double table[kCycleLength] = {};

  {
    const FuzzSupport::ScratchFile raw("user.raw", data, size);
    provider.LoadWaveFile(raw.path, table);
    FuzzSupport::RequireFinite(table, kCycleLength);
  }
  {
    const FuzzSupport::ScratchFile wav("user.wav", data, size);
    provider.LoadWaveFile(wav.path, table);
    FuzzSupport::RequireFinite(table, kCycleLength);
  }
  return 0;
}

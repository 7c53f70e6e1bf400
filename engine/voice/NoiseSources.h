#pragma once

#include <cstdint>

namespace Quillfen {

// A voice's own run of the runtime generator's sequence (state * 214013 + 2531011, the draw is bits
// 16..30), seeded from the shared generator when its note starts. A voice's noise then depends on no
// other voice: with one shared run, a voice that kept drawing to the end of its block after its
// release had ended shifted every later voice's noise, and by how much depended on the host's block
// size.
struct NoiseGenerator {
  uint32_t state = 1;

  // Two draws of the shared generator.
  void Seed();
  int Draw() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
  }
};

// White noise in -1..1; one draw per sample.
double WhiteNoise(NoiseGenerator& generator);

// Pink-ish noise: three one-pole low-passes of independent draws, weighted and centred on 0
// (about -0.78..0.78). Three draws per sample.
struct PinkNoiseState {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  double Next(NoiseGenerator& generator);
};

}  // namespace Quillfen

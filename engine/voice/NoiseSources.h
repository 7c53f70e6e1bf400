#pragma once

namespace Quillfen {

// White noise in -1..1 from the runtime generator; one draw per sample.
double WhiteNoise();

// Pink-ish noise: three one-pole low-passes of independent draws, weighted and centred on 0
// (about -0.78..0.78). Draws three values from the runtime generator per sample.
struct PinkNoiseState {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  double Next();
};

}  // namespace Quillfen

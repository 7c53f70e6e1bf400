#include "engine/voice/NoiseSources.h"

#include "platform/runtime/Random.h"

namespace Quillfen {

double WhiteNoise() { return static_cast<double>(runtime::rand()) * 2.0 / 32767.0 - 1.0; }

double PinkNoiseState::Next() {
  const double r1 = runtime::rand();
  x = (x - r1) * 0.319 + r1;
  const double r2 = runtime::rand();
  y = (y - r2) * 0.7756 + r2;
  const double r3 = runtime::rand();
  z = (z - r3) * 0.9613 + r3;
  // 2 / 32767, and the sum of the three weights to centre the output.
  return (0.02109238 * x + 0.07113478 * y + 0.68873558 * z) * 6.103701895199438e-05 - 0.78096274;
}

}  // namespace Quillfen

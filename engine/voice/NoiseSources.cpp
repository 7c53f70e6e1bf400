/*
 * Seeds a voice's noise generator from the shared runtime generator and shapes its draws into
 * white and pink noise.
 */
#include "engine/voice/NoiseSources.h"

#include "platform/runtime/Random.h"

namespace Quillfen {

void NoiseGenerator::Seed() {
  const auto high = static_cast<uint32_t>(runtime::rand());
  state = high << 16 | static_cast<uint32_t>(runtime::rand());
}

double WhiteNoise(NoiseGenerator& generator) {
  // A draw of 0 gives -1 and a draw of 32767 gives 1.
  return static_cast<double>(generator.Draw()) * 2.0 / 32767.0 - 1.0;
}

double PinkNoiseState::Next(NoiseGenerator& generator) {
  const double r1 = generator.Draw();
  x = (x - r1) * 0.319 + r1;
  const double r2 = generator.Draw();
  y = (y - r2) * 0.7756 + r2;
  const double r3 = generator.Draw();
  z = (z - r3) * 0.9613 + r3;
  // 2 / 32767, and the sum of the three weights to centre the output.
  return (0.02109238 * x + 0.07113478 * y + 0.68873558 * z) * 6.103701895199438e-05 - 0.78096274;
}

}  // namespace Quillfen

#include "engine/voice/Modulator.h"

#include <cmath>
#include <numbers>

#include "engine/core/ChoiceRounding.h"

namespace Quillfen {

namespace {

constexpr const char* kLfoShapeNames[] = {"Sine", "Sine(Pos.)", "Sine(Neg.)", "Sine(Abs.)", "Sine(Inv.)"};
constexpr int32_t kLfoShapeCount = 5;

// Index 0 is no sync and index 5 one beat; both leave the rate at the tempo.
constexpr double kTempoDivisionFactors[] = {1.0, 1.0 / 16.0, 1.0 / 8.0, 1.0 / 4.0, 1.0 / 2.0,
                                            1.0, 2.0,        4.0,       8.0,       16.0};
constexpr int32_t kTempoDivisionCount = 10;

}  // namespace

void Modulator::SetSampleRate(double newRate) {
  // A rate that is not a positive number would make the phase undefined; it is refused.
  if (!(newRate > 0.0) || !std::isfinite(newRate)) return;
  sampleRate = newRate;
  frequency = rate * maxFrequency;
  increment = frequency / sampleRate;
}

void Modulator::SetRate(double x) {
  if (!std::isfinite(x)) return;
  rate = x;
  frequency = rate * maxFrequency;
  increment = frequency / sampleRate;
}

void Modulator::SetShape(int32_t shapeIndex) {
  polarity = shapeIndex;
  scale = shapeIndex == 4 ? -1.0 : 1.0;
}

FmModulator::FmModulator() {
  maxFrequency = 10000.0;
  rate = 0.1;
  frequency = 1000.0;
  increment = frequency / sampleRate;
  depth = 0.0;
}

const char* LfoShapeName(double x) {
  const int32_t k = RoundChoice(x, {kLfoShapeCount - 1, ChoiceRounding::kInRange, -1});
  return k >= 0 ? kLfoShapeNames[k] : "Unknown";
}

double TempoDivisionFactor(int32_t index) {
  if (index < 0 || index >= kTempoDivisionCount) return 1.0;
  return kTempoDivisionFactors[index];
}

}  // namespace Quillfen

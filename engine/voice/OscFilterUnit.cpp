/*
 * Keeps an oscillator filter unit's left and right selections in step with their type values and
 * their own banks. Copies select again from the copied banks, and rate changes prepare and then
 * reset both banks.
 */
#include "engine/voice/OscFilterUnit.h"

#include <initializer_list>

namespace Quillfen {

OscFilterUnit::OscFilterUnit() { Init(); }

OscFilterUnit::OscFilterUnit(const OscFilterUnit& other)
    : AudioProcessingUnit(other),
      leftTypeValue(other.leftTypeValue),
      rightTypeValue(other.rightTypeValue),
      balanceTarget(other.balanceTarget),
      balanceSmoother(other.balanceSmoother),
      leftBank(other.leftBank),
      rightBank(other.rightBank) {
  // Pointers copied from other would aim into other's banks. Selecting again from the copied type
  // values makes them point into this object's banks.
  leftFilter = leftBank.Select(leftTypeValue);
  rightFilter = rightBank.Select(rightTypeValue);
}

OscFilterUnit& OscFilterUnit::operator=(const OscFilterUnit& other) {
  if (this == &other) return *this;
  AudioProcessingUnit::operator=(other);
  leftTypeValue = other.leftTypeValue;
  rightTypeValue = other.rightTypeValue;
  balanceTarget = other.balanceTarget;
  balanceSmoother = other.balanceSmoother;
  leftBank = other.leftBank;
  rightBank = other.rightBank;
  leftFilter = leftBank.Select(leftTypeValue);
  rightFilter = rightBank.Select(rightTypeValue);
  return *this;
}

// Restores the default types, left low-pass (0.0) and right Butterworth high-pass (0.75), without
// touching the balance or the filters' state.
void OscFilterUnit::Init() {
  for (OscFilterBank* bank : {&leftBank, &rightBank}) {
    bank->lowPass.SetMode(QfFilterPaulKellett::kLowPass);
    bank->highPass.SetMode(QfFilterPaulKellett::kHighPass);
  }
  rightTypeValue = 0.75;
  rightFilter = &rightBank.butterworthHP;
  leftTypeValue = 0.0;
  leftFilter = &leftBank.lowPass;
}

void OscFilterUnit::SetLeftType(double value) {
  leftTypeValue = value;
  leftFilter = leftBank.Select(value);
}

void OscFilterUnit::SetRightType(double value) {
  rightTypeValue = value;
  rightFilter = rightBank.Select(value);
}

void OscFilterUnit::SetSampleRate(double rate) {
  AudioProcessingUnit::SetSampleRate(rate);
  leftBank.SetSampleRate(rate);
  rightBank.SetSampleRate(rate);
  // Ends with Reset, clearing both banks once every filter has the new rate.
  Reset();
}

void OscFilterUnit::Reset() {
  leftBank.Reset();
  rightBank.Reset();
}

}  // namespace Quillfen

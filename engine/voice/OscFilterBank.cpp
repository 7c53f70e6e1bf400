/*
 * Holds the four filters of one side of an oscillator filter and maps a type setting to one of
 * them. Rate changes and resets reach all four, not only the selected one.
 */
#include "engine/voice/OscFilterBank.h"

#include <cmath>

#include "engine/core/ChoiceRounding.h"

namespace Quillfen {

// The two Kellett filters share one class, so only their mode tells the low-pass from the
// high-pass.
OscFilterBank::OscFilterBank() {
  lowPass.SetMode(QfFilterPaulKellett::kLowPass);
  highPass.SetMode(QfFilterPaulKellett::kHighPass);
}

// For example, 0.75 rounds to type 3, the Butterworth high-pass, the same choice
// OscFilterUnit::Init makes directly.
IQfFilter* OscFilterBank::Select(double typeValue) {
  // A value outside the five types, or no number, selects the first.
  switch (RoundChoice(typeValue, {4, ChoiceRounding::kInRange})) {
    case 1:
    case 2:
      return &highPass;
    case 3:
      return &butterworthHP;
    case 4:
      return &butterworthLP;
    default:
      return &lowPass;
  }
}

void OscFilterBank::SetSampleRate(double rate) {
  IQfFilter* filters[] = {&lowPass, &highPass, &butterworthHP, &butterworthLP};
  for (IQfFilter* f : filters) f->SetSampleRate(rate);
}

void OscFilterBank::Reset() {
  IQfFilter* filters[] = {&lowPass, &highPass, &butterworthHP, &butterworthLP};
  for (IQfFilter* f : filters) f->Reset();
}

}  // namespace Quillfen

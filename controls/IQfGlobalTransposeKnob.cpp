/*
 * Steps the transpose knob's normalised value up to the next quarter on a double click, wrapping
 * to 0 after 1.
 */
#include "controls/IQfGlobalTransposeKnob.h"

#include <cmath>

double IQfGlobalTransposeKnob::NextStep(double v) {
  constexpr double kStep = 0.25;
  if (std::isnan(v) || v < 0.0) return kStep;
  if (v >= 1.0) return 0.0;
  // For example, 0.3 gives 0.5, and exactly 0.5 gives 0.75.
  return (std::floor(v / kStep) + 1.0) * kStep;
}

void IQfGlobalTransposeKnob::MouseDoubleClick(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  SetValue(NextStep(GetValue()));
  MarkChanged(true);
}

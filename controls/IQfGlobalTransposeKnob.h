#pragma once

#include "platform/igraphics/IKnobMultiControl.h"

// The global transpose knob: a double click steps to the next of -12, -6, 0, +6 and +12 semitones
// above the value, and from +12 back to -12.
class IQfGlobalTransposeKnob : public igraphics::IKnobMultiControl {
 public:
  using igraphics::IKnobMultiControl::IKnobMultiControl;

  void MouseDoubleClick(int x, int y, const igraphics::MouseModifiers* mod) override;

  // The value a double click sets from v.
  static double NextStep(double v);
};

#pragma once

#include "platform/igraphics/IBitmapControl.h"

namespace igraphics {

// A knob bound to a parameter that shows the frame of its value. A vertical drag changes the value
// by -dy / (32 x gearing), a wheel unit by max(1 / (frames - 1), 0.01), and a double click sets the
// parameter's default.
class IKnobMultiControl : public IBitmapControl {
 public:
  static constexpr double kDefaultGearing = 4.0;

  IKnobMultiControl(iplug::IPlugBase* plug, int x, int y, int paramIdx, const BitmapHandle& bitmap,
                    double gearing = kDefaultGearing)
      : IBitmapControl(plug, x, y, paramIdx, bitmap), gearing_(gearing) {}

  void MouseDrag(int x, int y, int dX, int dY, const MouseModifiers* mod) override;
  void MouseWheel(int x, int y, const MouseModifiers* mod, double delta) override;
  void MouseDoubleClick(int x, int y, const MouseModifiers* mod) override;
  bool TakesMouse() const override { return true; }

 private:
  double gearing_;
};
}  // namespace igraphics

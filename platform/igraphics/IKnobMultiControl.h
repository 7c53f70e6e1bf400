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

// A horizontal fader: a handle image of width w slides along length pixels, its left edge at
// left + v x (length - w). A press centres the handle on the pointer; a drag moves v by
// dx / (length - w).
class IFaderControl : public IControl {
 public:
  IFaderControl(iplug::IPlugBase* plug, int x, int y, int length, int paramIdx, const BitmapHandle& handle);

  bool Paint(IGraphics* graphics) override;
  void MouseDown(int x, int y, const MouseModifiers* mod) override;
  void MouseDrag(int x, int y, int dX, int dY, const MouseModifiers* mod) override;
  // The handle's rectangle for the current value.
  PixelRect HandleRect() const;
  const BitmapHandle& Handle() const { return handle_; }

 private:
  int Travel() const { return std::max(1, rect_.W() - handle_.width); }

  BitmapHandle handle_;
};

}  // namespace igraphics

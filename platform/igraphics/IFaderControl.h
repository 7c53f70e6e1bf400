#pragma once

#include <algorithm>

#include "platform/igraphics/IControl.h"
#include "platform/igraphics/Images.h"

namespace igraphics {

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

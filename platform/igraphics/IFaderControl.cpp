/*
 * Slides a handle image along a horizontal track. The value sets the handle's left edge, a press
 * jumps the handle to the pointer, and a drag adds pixel deltas. MarkChanged then clamps the value
 * to 0..1 and pushes it to the parameter.
 */
#include "platform/igraphics/IFaderControl.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"

namespace igraphics {

IFaderControl::IFaderControl(iplug::IPlugBase* plug, int x, int y, int length, int paramIdx,
                             const BitmapHandle& handle)
    : IControl(plug, PixelRect(x, y, x + length, y + handle.height / std::max(handle.frames, 1)), paramIdx),
      handle_(handle) {}

PixelRect IFaderControl::HandleRect() const {
  const double v = std::clamp(GetValue(), 0.0, 1.0);
  // With a 200-pixel track and a 20-pixel handle, value 0.5 puts the handle's left edge 90 pixels
  // in.
  const int left = rect_.left + static_cast<int>(v * (rect_.W() - handle_.width));
  return PixelRect(left, rect_.top, left + handle_.width, rect_.bottom);
}

bool IFaderControl::Paint(IGraphics* graphics) {
  return graphics->DrawBitmap(handle_, HandleRect(), 1, &blend_);
}

void IFaderControl::MouseDown(int x, int y, const MouseModifiers* mod) {
  (void)y, (void)mod;
  // On that track, a press 100 pixels in gives (100 - 10) / 180 = 0.5, which centres the handle
  // under the pointer.
  SetValue(static_cast<double>(x - rect_.left - handle_.width / 2) / Travel());
  MarkChanged(true);
}

void IFaderControl::MouseDrag(int x, int y, int dX, int dY, const MouseModifiers* mod) {
  (void)x, (void)y, (void)dY, (void)mod;
  // Travel is at least 1, so a handle as wide as the track never divides by zero; a drag of 18
  // pixels on a 180-pixel travel adds 0.1.
  SetValue(GetValue() + static_cast<double>(dX) / Travel());
  MarkChanged(true);
}

}  // namespace igraphics

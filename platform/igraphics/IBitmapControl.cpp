/*
 * Shows a control's value as one frame of a vertically stacked image and turns presses into value
 * changes. The switch steps through the frames and wraps to 0, and the contact holds 1 only while
 * pressed. Each press writes the value and then calls MarkChanged(true), which clamps it,
 * schedules a repaint and pushes it to a bound parameter.
 */
#include "platform/igraphics/IBitmapControl.h"

#include <algorithm>
#include <cmath>

#include "platform/igraphics/IGraphics.h"

namespace igraphics {

IBitmapControl::IBitmapControl(iplug::IPlugBase* plug, int x, int y, int paramIdx, const BitmapHandle& bitmap,
                               const DrawBlend& blend)
    : IControl(plug, PixelRect(x, y, x + bitmap.width, y + bitmap.height / std::max(bitmap.frames, 1)),
               paramIdx, blend),
      bitmap_(bitmap) {}

int IBitmapControl::FrameOfValue() const {
  const int frames = std::max(bitmap_.frames, 1);
  const double v = std::clamp(GetValue(), 0.0, 1.0);
  // This rounds to the nearest frame. With 5 frames and value 0.6, floor(4 x 0.6 + 0.5) = 2, so
  // frame 3 is shown.
  return 1 + static_cast<int>(std::floor((frames - 1) * v + 0.5));
}

bool IBitmapControl::Paint(IGraphics* graphics) {
  return graphics->DrawBitmap(bitmap_, rect_, FrameOfValue(), &blend_);
}

void ISwitchControl::MouseDown(int x, int y, const MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  const int frames = std::max(bitmap_.frames, 1);
  // A one-frame image toggles between 0 and 1.
  const double step = frames > 1 ? 1.0 / (frames - 1) : 1.0;
  double v = GetValue() + step;
  // The tolerance lets a sum such as three steps of 1/3 land on 1 instead of wrapping; min then
  // caps it at exactly 1.
  if (v > 1.0 + 1e-9) v = 0.0;
  SetValue(std::min(v, 1.0));
  MarkChanged(true);
}

void IContactControl::MouseDown(int x, int y, const MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  SetValue(1.0);
  MarkChanged(true);
}

void IContactControl::MouseUp(int x, int y, const MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  SetValue(0.0);
  MarkChanged(true);
}

}  // namespace igraphics

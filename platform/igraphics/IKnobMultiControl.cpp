#include "platform/igraphics/IKnobMultiControl.h"

#include <algorithm>
#include <cmath>

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IPlugBase.h"

namespace igraphics {

void IKnobMultiControl::MouseDrag(int x, int y, int dX, int dY, const MouseModifiers* mod) {
  (void)x, (void)y, (void)dX, (void)mod;
  SetValue(GetValue() - dY / (32.0 * gearing_));
  MarkChanged(true);
}

void IKnobMultiControl::MouseWheel(int x, int y, const MouseModifiers* mod, double delta) {
  (void)x, (void)y, (void)mod;
  if (!std::isfinite(delta)) return;
  const int frames = bitmap_.frames;
  const double unit = frames > 1 ? std::max(1.0 / (frames - 1), 0.01) : 0.01;
  SetValue(GetValue() + delta * unit);
  MarkChanged(true);
}

void IKnobMultiControl::MouseDoubleClick(int x, int y, const MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  if (plug_ == nullptr || paramIdx_ < 0 || paramIdx_ >= plug_->NParams()) return;
  SetValue(plug_->GetParam(paramIdx_)->GetDefaultNormalized());
  MarkChanged(true);
}

IFaderControl::IFaderControl(iplug::IPlugBase* plug, int x, int y, int length, int paramIdx,
                             const BitmapHandle& handle)
    : IControl(plug, PixelRect(x, y, x + length, y + handle.height / std::max(handle.frames, 1)), paramIdx),
      handle_(handle) {}

PixelRect IFaderControl::HandleRect() const {
  const double v = std::clamp(GetValue(), 0.0, 1.0);
  const int left = rect_.left + static_cast<int>(v * (rect_.W() - handle_.width));
  return PixelRect(left, rect_.top, left + handle_.width, rect_.bottom);
}

bool IFaderControl::Paint(IGraphics* graphics) {
  return graphics->DrawBitmap(handle_, HandleRect(), 1, &blend_);
}

void IFaderControl::MouseDown(int x, int y, const MouseModifiers* mod) {
  (void)y, (void)mod;
  SetValue(static_cast<double>(x - rect_.left - handle_.width / 2) / Travel());
  MarkChanged(true);
}

void IFaderControl::MouseDrag(int x, int y, int dX, int dY, const MouseModifiers* mod) {
  (void)x, (void)y, (void)dY, (void)mod;
  SetValue(GetValue() + static_cast<double>(dX) / Travel());
  MarkChanged(true);
}

}  // namespace igraphics

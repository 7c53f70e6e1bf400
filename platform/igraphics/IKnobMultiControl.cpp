/*
 * Knob input handlers that change the control's value by a drag, a wheel step or a double click.
 * Each one then calls MarkChanged(true).
 */
#include "platform/igraphics/IKnobMultiControl.h"

#include <algorithm>
#include <cmath>

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IPlugBase.h"

namespace igraphics {

void IKnobMultiControl::MouseDrag(int x, int y, int dX, int dY, const MouseModifiers* mod) {
  (void)x, (void)y, (void)dX, (void)mod;
  // Dragging up (negative dY) raises the value: with gearing 4, dY = -16 adds 16 / 128 = 0.125.
  SetValue(GetValue() - dY / (32.0 * gearing_));
  MarkChanged(true);
}

void IKnobMultiControl::MouseWheel(int x, int y, const MouseModifiers* mod, double delta) {
  (void)x, (void)y, (void)mod;
  if (!std::isfinite(delta)) return;
  const int frames = bitmap_.frames;
  // One step moves one frame, but never less than 0.01. With 11 frames, a step is 0.1. With 201
  // frames, 1/200 = 0.005 becomes 0.01.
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
}  // namespace igraphics

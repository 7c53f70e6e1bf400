/*
 * Keeps a control's value, repaint mark and parameter links. Every setter stores an atomic and
 * then raises the dirty mark with release order. The editor's TakeDirty reads that mark with
 * acquire order, so a change made on another thread reaches the next tick together with its value.
 */
#include "platform/igraphics/IControl.h"

#include <algorithm>
#include <cmath>

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IPlugBase.h"

namespace igraphics {

IControl::IControl(iplug::IPlugBase* plug, const PixelRect& rect, int paramIdx, const DrawBlend& blend)
    : plug_(plug), rect_(rect), paramIdx_(paramIdx), blend_(blend) {}

void IControl::SetValueFromPlug(double value) {
  // Unlike MarkChanged, this neither clamps the value nor sends it back to the plug-in.
  SetValue(value);
  dirty_.store(true, std::memory_order_release);
}

void IControl::MarkChanged(bool push) {
  const double v = GetValue();
  // A value that is no number counts as 0.
  SetValue(std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0));
  dirty_.store(true, std::memory_order_release);
  // The range check keeps an unknown parameter number from reaching the plug-in.
  if (push && paramIdx_ >= 0 && plug_ != nullptr && paramIdx_ < plug_->NParams())
    plug_->SetParameterFromEditor(paramIdx_, GetValue());
}

void IControl::ShowParameter(int index) {
  // Before the control joins an editor, AddControl indexes this list later. A repeated index is
  // stored twice here, but IndexParameter links it only once.
  shownParams_.push_back(index);
  if (graphics_ != nullptr) graphics_->IndexParameter(this, index);
}

bool IControl::ShowsParameter(int index) const {
  return std::find(shownParams_.begin(), shownParams_.end(), index) != shownParams_.end();
}

void IControl::SetHidden(bool hidden) {
  hidden_.store(hidden, std::memory_order_relaxed);
  dirty_.store(true, std::memory_order_release);
}

void IControl::GrayOut(bool greyed) {
  greyed_.store(greyed, std::memory_order_relaxed);
  dirty_.store(true, std::memory_order_release);
}

}  // namespace igraphics

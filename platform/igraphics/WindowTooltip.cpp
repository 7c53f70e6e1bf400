/*
 * Keeps a window-sized copy of the editor's pixels in frame_ and draws over it the tooltip of the
 * control under the pointer. Hover records the pointer's place, the time and the control found
 * there. Due turns those, the enabled flag, held buttons and any modal layer into a yes once
 * kTooltipMilliseconds have passed. Compose copies pixels and redraws the tooltip, recording it in
 * shown_ and rect_. Update widens the shown area over the tooltip's old and new places.
 */
#include "platform/igraphics/WindowTooltip.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/Text.h"
#include "platform/lice/Draw.h"

namespace igraphics {

namespace {

const TextStyle kTooltipText = TextStyle::Plain(12, ArgbColor(255, 0, 0, 0), TextStyle::kAlignLeft);

}  // namespace

WindowTooltip::WindowTooltip(IGraphics* graphics)
    : graphics_(graphics), frame_(graphics->Width(), graphics->Height()) {}

bool WindowTooltip::Due(bool buttonsHeld) const {
  if (!graphics_->TooltipsEnabled() || buttonsHeld || hoverControl_ < 0) return false;
  if (graphics_->TopModalLayer() != nullptr) return false;
  return std::chrono::steady_clock::now() - hoverSince_ >=
         std::chrono::milliseconds(IGraphics::kTooltipMilliseconds);
}

PixelRect WindowTooltip::Update(const PixelRect& area, bool buttonsHeld) {
  PixelRect show = area;
  const bool due = Due(buttonsHeld);
  // When the tooltip comes, goes or changes control, the old rect_ is recopied so that its pixels
  // are covered.
  if (due != shown_ || (due && hoverControl_ != tooltipControl_)) show = show.Union(rect_);
  Compose(show, buttonsHeld);
  // Compose has moved rect_ to the tooltip's new place.
  if (due) show = show.Union(rect_);
  return show;
}

void WindowTooltip::Compose(const PixelRect& area, bool buttonsHeld) {
  const PixelRect a = area.Intersect(PixelRect(0, 0, graphics_->Width(), graphics_->Height()));
  const lice::Surface& source = *graphics_->GetDrawBitmap();
  for (int y = a.top; y < a.bottom; ++y)
    std::memcpy(frame_.Row(y) + a.left, source.Pixels() + static_cast<size_t>(y) * source.Width() + a.left,
                static_cast<size_t>(a.W()) * 4);
  // Stays false unless a tooltip is drawn below.
  shown_ = false;
  if (!Due(buttonsHeld)) return;
  IControl* control = graphics_->GetControl(hoverControl_);
  if (control == nullptr) return;
  const std::string& text = control->GetTooltip();
  const int w = MeasureText(kTooltipText, text.c_str(), text.size()) + 8;
  const int h = LineHeight(kTooltipText) + 4;
  // Placed 12 right and 18 below the pointer, pulled left to fit, flipped above when it would pass
  // the bottom: width 400, w 100, x 350 gives left 300.
  int left = std::min(hoverX_ + 12, graphics_->Width() - w);
  int top = hoverY_ + 18;
  if (top + h > graphics_->Height()) top = hoverY_ - h - 4;
  rect_ = PixelRect(std::max(left, 0), std::max(top, 0), std::max(left, 0) + w, std::max(top, 0) + h);
  // rect_ may reach beyond area, so the clip takes both.
  frame_.SetClip(a.Union(rect_).ToBox());
  lice::FillRect(frame_, rect_.ToBox(), 0xFF505050u, 1.0);
  const PixelRect inner(rect_.left + 1, rect_.top + 1, rect_.right - 1, rect_.bottom - 1);
  lice::FillRect(frame_, inner.ToBox(), 0xFFFFFFE0u, 1.0);
  DrawText(frame_, kTooltipText, text.c_str(),
           PixelRect(inner.left + 3, inner.top, inner.right, inner.bottom), 1.0);
  frame_.ResetClip();
  shown_ = true;
  tooltipControl_ = hoverControl_;
}

bool WindowTooltip::Hover(int x, int y) {
  hoverX_ = x;
  hoverY_ = y;
  hoverSince_ = std::chrono::steady_clock::now();
  // Negative coordinates mean the pointer left; control -1 keeps Due false.
  hoverControl_ = x >= 0 && y >= 0 ? graphics_->TooltipControlAt(x, y) : -1;
  return shown_;
}

}  // namespace igraphics

/*
 * Places a one-line notice centred near the bottom of the given bounds and paints it as a
 * one-pixel frame around a filled box with centred text. It closes itself through IGraphics once
 * its ticks run out.
 */
#include "platform/igraphics/NoticeLayer.h"

#include <algorithm>
#include <utility>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/Text.h"

namespace igraphics {

namespace {

constexpr int kNoticePadding = 8;
const ArgbColor kNoticeFrame(255, 112, 112, 112);
const ArgbColor kNoticeBackground(255, 255, 255, 225);
const TextStyle kNoticeText = TextStyle::Plain(13, ArgbColor(255, 0, 0, 0), TextStyle::kAlignCentre);

}  // namespace

NoticeLayer::NoticeLayer(IGraphics& graphics, std::string text, const PixelRect& bounds)
    : graphics_(graphics), text_(std::move(text)) {
  // The text width plus 8 pixels each side, no wider than the bounds; e.g. text 200 wide in bounds
  // 800 wide gives 216, at left + 292.
  const int w =
      std::min(MeasureText(kNoticeText, text_.c_str(), text_.size()) + 2 * kNoticePadding, bounds.W());
  const int h = LineHeight(kNoticeText) + kNoticePadding;
  const int left = bounds.left + (bounds.W() - w) / 2;
  // Kept no higher than the bounds' top when they are too short for the margin.
  const int top = std::max(bounds.top, bounds.bottom - kMarginBottom - h);
  area_ = PixelRect(left, top, left + w, top + h);
}

void NoticeLayer::Paint(IGraphics& graphics) {
  graphics.FillArea(kNoticeFrame, area_);
  const PixelRect inner(area_.left + 1, area_.top + 1, area_.right - 1, area_.bottom - 1);
  graphics.FillArea(kNoticeBackground, inner);
  graphics.DrawTextInRect(kNoticeText, text_.c_str(), inner);
}

void NoticeLayer::Tick() {
  if (--ticksLeft_ <= 0) graphics_.CloseLayer(this);
}

}  // namespace igraphics

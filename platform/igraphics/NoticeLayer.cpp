#include "platform/igraphics/NoticeLayer.h"

#include <algorithm>
#include <utility>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/Text.h"

namespace igraphics {

namespace {

constexpr int kPadding = 8;
const ArgbColor kFrame(255, 112, 112, 112);
const ArgbColor kBackground(255, 255, 255, 225);
const TextStyle kNoticeText(13, ArgbColor(255, 0, 0, 0), "Arial", TextStyle::kStyleNormal,
                            TextStyle::kAlignCentre);

}  // namespace

NoticeLayer::NoticeLayer(IGraphics& graphics, std::string text, const PixelRect& bounds)
    : graphics_(graphics), text_(std::move(text)) {
  const int w = std::min(MeasureText(kNoticeText, text_.c_str(), text_.size()) + 2 * kPadding, bounds.W());
  const int h = LineHeight(kNoticeText) + kPadding;
  const int left = bounds.left + (bounds.W() - w) / 2;
  const int top = std::max(bounds.top, bounds.bottom - kMarginBottom - h);
  area_ = PixelRect(left, top, left + w, top + h);
}

void NoticeLayer::Paint(IGraphics& graphics) {
  graphics.FillArea(kFrame, area_);
  const PixelRect inner(area_.left + 1, area_.top + 1, area_.right - 1, area_.bottom - 1);
  graphics.FillArea(kBackground, inner);
  graphics.DrawTextInRect(kNoticeText, text_.c_str(), inner);
}

void NoticeLayer::Tick() {
  if (--ticksLeft_ <= 0) graphics_.CloseLayer(this);
}

}  // namespace igraphics

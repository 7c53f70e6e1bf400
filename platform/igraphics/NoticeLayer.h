#pragma once

#include <string>

#include "platform/igraphics/EditorLayer.h"

namespace igraphics {

// A short message along the bottom of the editor that tells what could not be done (a web page that
// did not open); it takes no events and goes after a few seconds of ticks.
class NoticeLayer final : public EditorLayer {
 public:
  static constexpr int kTicksShown = 100;  // four seconds at 25 ticks a second
  // Above the page tabs along the bottom.
  static constexpr int kMarginBottom = 50;

  NoticeLayer(IGraphics& graphics, std::string text, const PixelRect& bounds);

  PixelRect Area() const override { return area_; }
  bool Opaque() const override { return true; }
  bool Modal() const override { return false; }
  void Paint(IGraphics& graphics) override;
  void Tick() override;

  const std::string& Text() const { return text_; }

 private:
  IGraphics& graphics_;
  std::string text_;
  PixelRect area_;
  int ticksLeft_ = kTicksShown;
};

}  // namespace igraphics

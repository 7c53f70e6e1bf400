#pragma once

#include <chrono>

#include "platform/igraphics/Types.h"
#include "platform/lice/Surface.h"

namespace igraphics {

class IGraphics;

// What every platform's window shows: the editor's pixels with the tooltip of the control the
// pointer rests on drawn over them, once it rested there long enough with no button held and no
// modal layer open.
class WindowTooltip {
 public:
  explicit WindowTooltip(IGraphics* graphics);

  // The window's picture: the editor's pixels and the tooltip.
  lice::Surface& Frame() { return frame_; }
  // Brings the picture up to date for the editor's area that changed; the area the window must
  // show, which includes where the tooltip appeared, moved or went.
  PixelRect Update(const PixelRect& area, bool buttonsHeld);
  // Copies the editor's pixels of area into the picture, with the tooltip over them when it is due.
  void Compose(const PixelRect& area, bool buttonsHeld);
  // The pointer rests at (x, y) with no button held, or left the window (-1, -1); true when a shown
  // tooltip must go (the window then shows Update's area).
  bool Hover(int x, int y);
  // A press or a wheel turn: no tooltip until the pointer moves again.
  void Forget() { hoverControl_ = -1; }

 private:
  bool Due(bool buttonsHeld) const;

  IGraphics* graphics_;
  lice::Surface frame_;
  int hoverX_ = -1;
  int hoverY_ = -1;
  int hoverControl_ = -1;
  int tooltipControl_ = -1;
  bool shown_ = false;
  PixelRect rect_;
  std::chrono::steady_clock::time_point hoverSince_;
};

}  // namespace igraphics

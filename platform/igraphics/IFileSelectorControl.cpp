#include "platform/igraphics/IFileSelectorControl.h"

#include <cmath>

#include "platform/igraphics/IGraphics.h"

namespace igraphics {

IFileSelectorControl::IFileSelectorControl(iplug::IPlugBase* plug, const PixelRect& rect, int paramIdx,
                                           const BitmapHandle& bitmap, int action, const char* folder,
                                           const char* extensions)
    : IControl(plug, rect, paramIdx),
      bitmap_(bitmap),
      action_(action),
      folder_(folder != nullptr ? folder : ""),
      extensions_(extensions != nullptr ? extensions : "") {}

void IFileSelectorControl::MouseDown(int x, int y, const MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  state_.store(kFileDialogOpen, std::memory_order_relaxed);
  if (graphics_ != nullptr) graphics_->ChooseFile(path_, action_, folder_, extensions_.c_str());
  state_.store(kFileDialogClosed, std::memory_order_relaxed);
  MarkChanged(false);
}

bool IFileSelectorControl::TakeDirty() {
  int closed = kFileDialogClosed;
  const bool wasClosed = state_.compare_exchange_strong(closed, kNone, std::memory_order_relaxed);
  return IControl::TakeDirty() || wasClosed;
}

bool IFileSelectorControl::Paint(IGraphics* graphics) {
  int srcX = 0;
  int srcY = 0;
  const int frames = bitmap_.frames;
  if (GetState() == kFileDialogOpen && frames >= 2) {
    // Frames lie side by side when the image is wider than tall per frame count.
    const bool sideBySide = bitmap_.width / frames >= bitmap_.height && bitmap_.width > bitmap_.height;
    if (sideBySide)
      srcX = static_cast<int>(std::lround(static_cast<double>(bitmap_.width) / frames));
    else
      srcY = static_cast<int>(std::lround(static_cast<double>(bitmap_.height) / frames));
  }
  graphics->DrawBitmapRegion(bitmap_, rect_, srcX, srcY, nullptr);
  return true;
}

}  // namespace igraphics

#include "platform/igraphics/IFileSelectorControl.h"

#include <cmath>

#include "platform/igraphics/IGraphics.h"

namespace igraphics {

IFileSelectorControl::IFileSelectorControl(iplug::IPlugBase* plug, const PixelRect& rect, int paramIdx,
                                           const BitmapHandle& bitmap, int action, const char* folder,
                                           const char* extensions, const char* title)
    : IControl(plug, rect, paramIdx), bitmap_(bitmap) {
  request_.action = action;
  request_.folder = folder != nullptr ? folder : "";
  request_.extensions = extensions != nullptr ? extensions : "";
  request_.title = title != nullptr ? title : "";
}

void IFileSelectorControl::MouseDown(int x, int y, const MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  if (graphics_ == nullptr) return;
  state_.store(kFileDialogOpen, std::memory_order_relaxed);
  MarkChanged(false);
  // A hook answers at once, the editor's dialog later: the state says open until it closed.
  graphics_->ChooseFile(request_, [this](const std::string& path) {
    path_ = path;
    if (!path.empty()) request_.folder = FolderOfPath(path);
    const std::string message = path.empty() ? std::string() : FileChosen(path);
    // A message keeps the dialog open, but a hook's answer has no dialog to stay.
    if (message.empty() || graphics_->OpenFileDialog() == nullptr) {
      state_.store(kFileDialogClosed, std::memory_order_relaxed);
      MarkChanged(false);
    }
    return message;
  });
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

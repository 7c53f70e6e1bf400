#pragma once

#include <string>

#include "platform/igraphics/IControl.h"
#include "platform/igraphics/Images.h"

namespace igraphics {

// The file button: a press opens the file dialog (state 1) and, once it closed (state 2), keeps the
// chosen full path (empty when cancelled); the next dialog opens in the folder of the last one. The
// state returns to 0 when the editor next asks whether the control needs repainting.
class IFileSelectorControl : public IControl {
 public:
  enum Action { kFileOpen = 0, kFileSave = 1 };
  enum State { kNone = 0, kFileDialogOpen = 1, kFileDialogClosed = 2 };

  IFileSelectorControl(iplug::IPlugBase* plug, const PixelRect& rect, int paramIdx,
                       const BitmapHandle& bitmap, int action, const char* folder = "",
                       const char* extensions = "");

  void MouseDown(int x, int y, const MouseModifiers* mod) override;
  // The second frame while the dialog is open, else the first, without a blend.
  bool Paint(IGraphics* graphics) override;
  bool TakeDirty() override;

  const std::string& GetLastSelectedFile() const { return path_; }
  const std::string& GetFolder() const { return folder_; }
  int GetState() const { return state_.load(std::memory_order_relaxed); }
  int GetAction() const { return action_; }
  const std::string& GetExtensions() const { return extensions_; }
  const BitmapHandle& Bitmap() const { return bitmap_; }

 private:
  BitmapHandle bitmap_;
  int action_;
  std::string folder_;
  std::string extensions_;
  std::string path_;
  std::atomic<int> state_{kNone};
};

}  // namespace igraphics

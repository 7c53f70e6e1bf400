#pragma once

#include <string>

#include "platform/igraphics/FileDialog.h"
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
                       const char* extensions = "", const char* title = "");

  void MouseDown(int x, int y, const MouseModifiers* mod) override;
  // The second frame while the dialog is open, else the first, without a blend.
  bool Paint(IGraphics* graphics) override;
  bool TakeDirty() override;

  const std::string& GetLastSelectedFile() const { return path_; }
  const std::string& GetFolder() const { return request_.folder; }
  int GetState() const { return state_.load(std::memory_order_relaxed); }
  int GetAction() const { return request_.action; }
  const std::string& GetExtensions() const { return request_.extensions; }
  const BitmapHandle& Bitmap() const { return bitmap_; }

 protected:
  // What the button does with a chosen file: "" when done, else the message that says why not (the
  // dialog shows it and stays open).
  virtual std::string FileChosen(const std::string& path) {
    (void)path;
    return "";
  }
  // The dialog's words: its title and what the question before replacing a file adds.
  void SetDialogWords(const std::string& title, const std::string& replaceNote) {
    request_.title = title;
    request_.replaceNote = replaceNote;
  }

 private:
  BitmapHandle bitmap_;
  FileRequest request_;
  std::string path_;
  std::atomic<int> state_{kNone};
};

}  // namespace igraphics

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/igraphics/FileDialog.h"
#include "platform/igraphics/PopupMenuModel.h"
#include "platform/igraphics/Types.h"

namespace igraphics {

class IGraphics;

// A window that shows an editor, hands it the mouse and the keys, and answers the requests that the
// editor does not answer itself.
class EditorWindow {
 public:
  // Popup's answer when the editor is to draw the menu over its controls.
  static constexpr int kPopupInEditor = -2;
  // EditText's answer when the editor is to draw the text box.
  static constexpr int kTextInEditor = -1;
  // ChooseFile's answer when the editor is to open its own dialog.
  static constexpr int kFileInEditor = -1;

  virtual ~EditorWindow() = default;

  // A platform whose menus are its own shows the menu and answers with the chosen entry (counted
  // with separators) or -1; by default the editor draws it.
  virtual int Popup(const PopupMenuModel& menu, const PixelRect& anchor) {
    (void)menu, (void)anchor;
    return kPopupInEditor;
  }
  // A platform whose text boxes are its own edits the text: 1 entered (into out, cut to limit
  // characters), 0 cancelled; by default the editor draws the box over its controls.
  virtual int EditText(const TextStyle& style, const PixelRect& rect, const char* initial, int limit,
                       std::string* out) {
    (void)style, (void)rect, (void)initial, (void)limit, (void)out;
    return kTextInEditor;
  }
  // A platform whose file dialogs are its own asks for a file in folder: 1 chosen (its full path into
  // out), 0 cancelled; by default the editor opens its own dialog.
  virtual int ChooseFile(const FileRequest& request, const std::string& folder, std::string* out) {
    (void)request, (void)folder, (void)out;
    return kFileInEditor;
  }
  // Asks the desktop's clipboard for its text; what it offers comes back through
  // IGraphics::OnClipboardText.
  virtual void RequestClipboardText() = 0;
  // Whether the address was handed to the desktop's opener.
  virtual bool OpenWebPage(const char* address) = 0;

  // Whether key presses should come to the editor (while a layer that takes keys is open); the
  // window takes the keyboard focus and gives it back.
  virtual void TakeKeys(bool take) = 0;

  // Shows the surface's pixels of area (after a repaint) and the tooltip if one is due.
  virtual void Present(const PixelRect& area) = 0;
  // The X connection's descriptor, and reading what arrived on it; -1 and nothing where the window's
  // events come through the host's own message loop (Windows).
  virtual int Descriptor() const = 0;
  virtual void ReadEvents() = 0;
  virtual uint64_t Id() const = 0;
  // False once the connection or the parent was lost.
  virtual bool Alive() const = 0;
};

// The platform's window: on Linux an X11 child window of parent on $DISPLAY (parent 0: a top-level
// window; XWindow.cpp), on Windows a child window of the HWND parent (parent 0: a top-level window;
// WindowWin.cpp). Null when there is no display or parent is not a window.
std::unique_ptr<EditorWindow> OpenEditorWindow(IGraphics* graphics, uint64_t parent, const char* title);

// Whether the platform's windows tick the editor on a timer of their own, calling
// IGraphics::OnWindowTimer (Windows, whose VST3 hosts offer no run loop), rather than being ticked by
// the host.
bool EditorWindowsTickThemselves();

}  // namespace igraphics

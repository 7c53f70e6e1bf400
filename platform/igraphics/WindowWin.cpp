// The editor's Win32 window: a child of the host's window (or a top-level window of its own for
// tools) that shows the surface 1:1 and turns mouse and key messages into the editor's mouse and key
// calls, as the X11 window does. Its messages come through the host's own message loop, and a timer
// of its own ticks the editor, since a Windows VST3 host offers no run loop. Popup menus, the text
// box and the file dialogs are Windows' own; each runs a modal loop of its own while it is open.
#include <windows.h>
// After windows.h, which they need.
#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "platform/igraphics/EditorWindow.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/WindowTooltip.h"
#include "platform/runtime/Utf16.h"

namespace igraphics {

namespace {

constexpr wchar_t kClassName[] = L"ThwonkVorrimEditor";
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kClipboardMessage = WM_APP + 1;
// Far more than a file path in a dialog's answer.
constexpr size_t kPathCharacters = 32768;

// Texts the editor shows or passes on: a byte that is not UTF-8 shows as U+FFFD, and loses nothing else.
std::wstring Wide(const std::string& utf8) {
  return runtime::Utf16FromUtf8(utf8, runtime::BadUtf8::kReplace);
}

void AppendUtf8(std::string& out, char32_t c) {
  const wchar_t units[2] = {static_cast<wchar_t>(c), 0};
  if (c < 0x10000) {
    out += runtime::Utf8FromUtf16({units, 1});
  } else {
    const wchar_t pair[2] = {static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)),
                             static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
    out += runtime::Utf8FromUtf16({pair, 2});
  }
}

// The module this code lives in (the plug-in's DLL, or the program), whose window class it is.
HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

// The windows of the class open in this module: the class goes with the last one, so that a module
// unloaded and loaded again never finds a class whose procedure pointed into its old copy.
int gOpenWindows = 0;

MouseModifiers Modifiers(WPARAM keys, bool left, bool right) {
  return MouseModifiers(left, right, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0,
                        GetKeyState(VK_MENU) < 0);
}

// A key press that names a key as the editor takes it; false for other keys (characters come as
// WM_CHAR).
bool NamedKey(WPARAM key, KeyEvent::Key* named) {
  struct Named {
    WPARAM key;
    KeyEvent::Key named;
  };
  static constexpr Named kNamed[] = {
      {VK_ESCAPE, KeyEvent::kKeyEscape},  {VK_RETURN, KeyEvent::kKeyEnter},  {VK_TAB, KeyEvent::kKeyTab},
      {VK_BACK, KeyEvent::kKeyBackspace}, {VK_DELETE, KeyEvent::kKeyDelete}, {VK_LEFT, KeyEvent::kKeyLeft},
      {VK_RIGHT, KeyEvent::kKeyRight},    {VK_UP, KeyEvent::kKeyUp},         {VK_DOWN, KeyEvent::kKeyDown},
      {VK_HOME, KeyEvent::kKeyHome},      {VK_END, KeyEvent::kKeyEnd},       {VK_PRIOR, KeyEvent::kKeyPageUp},
      {VK_NEXT, KeyEvent::kKeyPageDown},
  };
  for (const Named& n : kNamed) {
    if (n.key == key) {
      *named = n.named;
      return true;
    }
  }
  return false;
}

// "qf bgp" as the dialog's filter: one entry for all the types, then one for each.
std::wstring FileFilter(const std::string& extensions) {
  std::vector<std::string> types;
  for (size_t start = 0; start < extensions.size();) {
    const size_t space = extensions.find(' ', start);
    const size_t end = space == std::string::npos ? extensions.size() : space;
    if (end > start) types.push_back(extensions.substr(start, end - start));
    start = end + 1;
  }
  std::string all;
  for (const std::string& type : types) all += (all.empty() ? "*." : ";*.") + type;
  std::wstring filter;
  const auto add = [&filter](const std::string& patterns) {
    filter += Wide(patterns);
    filter += L'\0';
    filter += Wide(patterns);
    filter += L'\0';
  };
  if (!all.empty()) add(all);
  if (types.size() > 1)
    for (const std::string& type : types) add("*." + type);
  filter += L'\0';
  return filter;
}

class WinWindow final : public EditorWindow {
 public:
  WinWindow(IGraphics* graphics, HINSTANCE module)
      : graphics_(graphics), module_(module), tooltip_(graphics) {
    ++gOpenWindows;
  }

  ~WinWindow() override {
    if (hwnd_ != nullptr) {
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      if (!lost_) {
        KillTimer(hwnd_, kTickTimer);
        if (GetCapture() == hwnd_) ReleaseCapture();
        DestroyWindow(hwnd_);
      }
    }
    if (--gOpenWindows == 0) UnregisterClassW(kClassName, module_);
  }
  WinWindow(const WinWindow&) = delete;
  WinWindow& operator=(const WinWindow&) = delete;

  // Makes the window as a child of parent (0: a top-level window with title); false when it could
  // not be made.
  bool Create(HWND parent, const char* title) {
    const int w = graphics_->Width();
    const int h = graphics_->Height();
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    RECT frame{0, 0, w, h};
    int x = 0;
    int y = 0;
    if (parent == nullptr) {
      // Fixed in size: no sizing border, no maximise box.
      style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
      AdjustWindowRectEx(&frame, style, FALSE, 0);
      x = y = CW_USEDEFAULT;
    }
    hwnd_ =
        CreateWindowExW(0, kClassName, Wide(title != nullptr ? title : "ThwonkVorrim").c_str(), style, x, y,
                        frame.right - frame.left, frame.bottom - frame.top, parent, nullptr, module_, this);
    if (hwnd_ == nullptr) return false;
    topLevel_ = parent == nullptr;
    const int fps = graphics_->FramesPerSecond();
    SetTimer(hwnd_, kTickTimer, static_cast<UINT>(fps > 0 ? 1000 / fps : 1000), nullptr);
    if (topLevel_) ShowWindow(hwnd_, SW_SHOWNORMAL);
    return true;
  }

  int Descriptor() const override { return -1; }
  void ReadEvents() override {}
  uint64_t Id() const override { return reinterpret_cast<uintptr_t>(hwnd_); }
  bool Alive() const override { return !lost_ && !closed_; }

  void Present(const PixelRect& area) override {
    if (!Alive()) return;
    const PixelRect show = tooltip_.Update(area, buttons_ != 0);
    HDC dc = GetDC(hwnd_);
    if (dc == nullptr) return;
    Put(dc, show);
    ReleaseDC(hwnd_, dc);
  }

  void TakeKeys(bool take) override {
    // Keys go to the focused window: the editor takes the focus while a layer wants keys. It keeps
    // it afterwards (as after a click); keys it has no use for go on to the host's window.
    if (take && Alive() && GetFocus() != hwnd_) SetFocus(hwnd_);
  }

  void RequestClipboardText() override {
    // Answered from the message loop, as the X11 window answers once the owner sent the text.
    if (Alive()) PostMessageW(hwnd_, kClipboardMessage, 0, 0);
  }

  bool OpenWebPage(const char* address) override {
    const std::string a = address != nullptr ? address : "";
    // Only web addresses: the shell would run a program named here just as well.
    if (a.rfind("http://", 0) != 0 && a.rfind("https://", 0) != 0) return false;
    const HINSTANCE result = ShellExecuteW(hwnd_, L"open", Wide(a).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
  }

  int Popup(const PopupMenuModel& menu, const PixelRect& anchor) override {
    if (!Alive()) return -1;
    HMENU popup = CreatePopupMenu();
    if (popup == nullptr) return -1;
    for (int i = 0; i < menu.NItems(); ++i) {
      const int flags = menu.GetItem(i).flags;
      if ((flags & PopupMenuModel::kSeparator) != 0) {
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      UINT item = MF_STRING;
      if ((flags & PopupMenuModel::kChecked) != 0) item |= MF_CHECKED;
      if ((flags & PopupMenuModel::kDisabled) != 0) item |= MF_GRAYED;
      if ((flags & PopupMenuModel::kTitle) != 0) item |= MF_DISABLED;
      // An ampersand would mark the next letter as the entry's access key.
      std::wstring text;
      for (wchar_t c : Wide(menu.ShownText(i))) {
        if (c == L'&') text += L'&';
        text += c;
      }
      AppendMenuW(popup, item, static_cast<UINT_PTR>(i) + 1, text.c_str());
    }
    POINT at{anchor.left, anchor.bottom};
    ClientToScreen(hwnd_, &at);
    EndGesture();
    // A press that opened the menu and is released on an entry chooses it; released elsewhere, the
    // menu stays open for a click. Either button chooses.
    const BOOL chosen = TrackPopupMenu(
        popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RIGHTBUTTON,
        at.x, at.y, 0, hwnd_, nullptr);
    DestroyMenu(popup);
    return chosen > 0 ? static_cast<int>(chosen) - 1 : -1;
  }

  int EditText(const TextStyle& style, const PixelRect& rect, const char* initial, int limit,
               std::string* out) override;
  int ChooseFile(const FileRequest& request, const std::string& folder, std::string* out) override;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* self = static_cast<WinWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      self->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<WinWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    // Nothing may touch self after Handle returns: a tick may have closed the window and deleted it.
    return self->Handle(message, wParam, lParam);
  }
  friend bool RegisterWindowClass(HINSTANCE module);

  // The picture's rows top to bottom, area of them copied to the device.
  void Put(HDC dc, const PixelRect& area) {
    const lice::Surface& frame = tooltip_.Frame();
    const PixelRect a = area.Intersect(PixelRect(0, 0, frame.Width(), frame.Height()));
    if (a.Empty()) return;
    // A top-down DIB of just the rows of area, so that no source origin is read upside down.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = frame.Width();
    info.bmiHeader.biHeight = -a.H();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const uint32_t* rows = frame.Pixels() + static_cast<size_t>(a.top) * frame.Width();
    SetDIBitsToDevice(dc, a.left, a.top, static_cast<DWORD>(a.W()), static_cast<DWORD>(a.H()), a.left, 0, 0,
                      static_cast<UINT>(a.H()), rows, &info, DIB_RGB_COLORS);
  }

  // A menu, text box or dialog takes the rest of the press that opened it: its release never
  // reaches the window, so the editor gets it once the press is handled, as the host's tools give
  // it after an answered request.
  void EndGesture() {
    if (buttons_ == 0) return;
    buttons_ = 0;
    gestureEnded_ = true;
    if (GetCapture() == hwnd_) ReleaseCapture();
  }

  void Hover(int x, int y) {
    if (tooltip_.Hover(x, y)) Present(PixelRect());
  }

  void Press(int x, int y, WPARAM keys, int button, bool dbl) {
    tooltip_.Forget();
    // Wheel turns go to the focused window.
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    buttons_ |= button;
    SetCapture(hwnd_);
    gestureEnded_ = false;
    const MouseModifiers mod = Modifiers(keys, button == 1, button == 2);
    if (dbl)
      graphics_->OnMouseDblClick(x, y, mod);
    else
      graphics_->OnMouseDown(x, y, mod);
    if (gestureEnded_) {
      gestureEnded_ = false;
      graphics_->OnMouseUp(x, y, mod);
    }
  }

  void Release(int x, int y, WPARAM keys, int button) {
    // A release whose press a menu or dialog took has been given already.
    if ((buttons_ & button) == 0) return;
    buttons_ &= ~button;
    if (buttons_ == 0 && GetCapture() == hwnd_) ReleaseCapture();
    graphics_->OnMouseUp(x, y, Modifiers(keys, button == 1, button == 2));
  }

  // A key the editor did not use goes on to the host's window.
  LRESULT Unused(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND parent = GetParent(hwnd_);
    if (!topLevel_ && parent != nullptr) return SendMessageW(parent, message, wParam, lParam);
    return DefWindowProcW(hwnd_, message, wParam, lParam);
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        const PixelRect area(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right,
                             paint.rcPaint.bottom);
        tooltip_.Compose(area, buttons_ != 0);
        Put(dc, area);
        EndPaint(hwnd_, &paint);
        return 0;
      }
      case WM_ERASEBKGND:
        return 1;  // every pixel is painted
      case WM_TIMER:
        if (wParam != kTickTimer) break;
        graphics_->OnWindowTimer();
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        Press(x, y, wParam, 1, message == WM_LBUTTONDBLCLK);
        return 0;
      case WM_RBUTTONDOWN:
      case WM_RBUTTONDBLCLK:
        Press(x, y, wParam, 2, message == WM_RBUTTONDBLCLK);
        return 0;
      case WM_LBUTTONUP:
        Release(x, y, wParam, 1);
        return 0;
      case WM_RBUTTONUP:
        Release(x, y, wParam, 2);
        return 0;
      case WM_MOUSEMOVE:
        if (!tracking_) {
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
          tracking_ = TrackMouseEvent(&track) != FALSE;
        }
        if (buttons_ != 0) {
          graphics_->OnMouseDrag(x, y, Modifiers(wParam, (buttons_ & 1) != 0, (buttons_ & 2) != 0));
        } else {
          graphics_->OnMouseOver(x, y);
          Hover(x, y);
        }
        return 0;
      case WM_MOUSELEAVE:
        tracking_ = false;
        if (buttons_ == 0) Hover(-1, -1);
        return 0;
      case WM_CAPTURECHANGED:
        // Taken away mid-gesture (another window took the mouse): the release will not come.
        if (reinterpret_cast<HWND>(lParam) != hwnd_ && buttons_ != 0) {
          const int held = buttons_;
          buttons_ = 0;
          POINT at{};
          GetCursorPos(&at);
          ScreenToClient(hwnd_, &at);
          graphics_->OnMouseUp(at.x, at.y,
                               MouseModifiers((held & 1) != 0, (held & 2) != 0, false, false, false));
        }
        return 0;
      case WM_MOUSEWHEEL: {
        POINT at{x, y};  // in screen coordinates
        ScreenToClient(hwnd_, &at);
        tooltip_.Forget();
        graphics_->OnMouseWheel(at.x, at.y, Modifiers(GET_KEYSTATE_WPARAM(wParam), false, false),
                                static_cast<double>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA);
        return 0;
      }
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYUP:
      case WM_CHAR:
      case WM_SYSCHAR:
        // The editor takes keys only while a layer wants them; else they are the host's.
        if (graphics_->TopModalLayer() == nullptr) return Unused(message, wParam, lParam);
        if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && KeyDown(wParam)) return 0;
        if ((message == WM_CHAR || message == WM_SYSCHAR) && Character(wParam, message == WM_SYSCHAR))
          return 0;
        break;
      case WM_GETDLGCODE:
        // A dialog host hands every key and character to the editor.
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
      case kClipboardMessage:
        TakeClipboardText();
        return 0;
      case WM_CLOSE:
        // The user closed a top-level window: the next tick drops it.
        closed_ = true;
        return 0;
      case WM_DESTROY:
        // The host destroyed its window with ours in it.
        lost_ = true;
        return 0;
      default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
  }

  // A key press that names a key, or a letter or digit with Control held (which types no character:
  // the editor takes the letter itself, as from the X11 window); true when the editor used it.
  bool KeyDown(WPARAM virtualKey) {
    KeyEvent key;
    key.shift = GetKeyState(VK_SHIFT) < 0;
    key.control = GetKeyState(VK_CONTROL) < 0;
    key.alt = GetKeyState(VK_MENU) < 0;
    if (NamedKey(virtualKey, &key.key)) return graphics_->OnKeyDown(key);
    const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
    const bool digit = virtualKey >= '0' && virtualKey <= '9';
    if (!key.control || key.alt || (!letter && !digit)) return false;
    key.key = KeyEvent::kKeyNone;
    key.character = static_cast<char32_t>(letter && !key.shift ? virtualKey + ('a' - 'A') : virtualKey);
    return graphics_->OnKeyDown(key);
  }

  // A character typed (UTF-16, a pair in two messages); Alt's characters come as system ones.
  bool Character(WPARAM unit, bool alt) {
    char32_t c = static_cast<char32_t>(unit);
    if (c >= 0xD800 && c < 0xDC00) {
      highSurrogate_ = static_cast<wchar_t>(c);
      return true;
    }
    if (c >= 0xDC00 && c < 0xE000)
      c = highSurrogate_ != 0
              ? 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (c - 0xDC00)
              : 0;
    highSurrogate_ = 0;
    // Control characters are the named keys and Control's letters, handled as key presses.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return true;
    KeyEvent key;
    key.key = KeyEvent::kKeyNone;
    key.character = c;
    key.shift = GetKeyState(VK_SHIFT) < 0;
    // AltGr holds Control and Alt to type its characters: they are typed text, not shortcuts.
    const bool altGr = GetKeyState(VK_RMENU) < 0;
    key.control = GetKeyState(VK_CONTROL) < 0 && !altGr;
    key.alt = alt && !altGr;
    if (!key.control && !key.alt) AppendUtf8(key.text, c);
    return graphics_->OnKeyDown(key);
  }

  void TakeClipboardText() {
    if (!Alive() || !OpenClipboard(hwnd_)) return;
    std::string text;
    bool offered = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
        text = runtime::Utf8FromUtf16(wide);
        offered = true;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    if (offered) graphics_->OnClipboardText(text);
  }

  IGraphics* graphics_;
  HINSTANCE module_;
  HWND hwnd_ = nullptr;
  WindowTooltip tooltip_;
  bool topLevel_ = false;
  bool lost_ = false;
  bool closed_ = false;
  bool tracking_ = false;
  bool gestureEnded_ = false;
  int buttons_ = 0;
  wchar_t highSurrogate_ = 0;
};

// The text box's state, kept on the box's own window.
struct TextBox {
  WNDPROC editProcedure = nullptr;
  int answer = -1;  // -1 open, 0 cancelled, 1 entered
};

LRESULT CALLBACK TextBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* box = reinterpret_cast<TextBox*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (box == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    box->answer = wParam == VK_RETURN ? 1 : 0;
    return 0;
  }
  // Enter and Escape type nothing (no beep); Control+A selects the whole text.
  if (message == WM_CHAR && (wParam == L'\r' || wParam == 27)) return 0;
  if (message == WM_CHAR && wParam == 1) {
    SendMessageW(hwnd, EM_SETSEL, 0, -1);
    return 0;
  }
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  // The focus went elsewhere (another window of the host): cancelled.
  if (message == WM_KILLFOCUS && box->answer < 0) box->answer = 0;
  return CallWindowProcW(box->editProcedure, hwnd, message, wParam, lParam);
}

int WinWindow::EditText(const TextStyle& style, const PixelRect& rect, const char* initial, int limit,
                        std::string* out) {
  if (!Alive()) return 0;
  EndGesture();
  HWND edit = CreateWindowExW(0, L"EDIT", Wide(initial != nullptr ? initial : "").c_str(),
                              WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect.left, rect.top,
                              rect.W(), rect.H(), hwnd_, nullptr, module_, nullptr);
  if (edit == nullptr) return kTextInEditor;
  HFONT font = CreateFontW(-style.size, 0, 0, 0, style.style == TextStyle::kStyleBold ? FW_BOLD : FW_NORMAL,
                           style.style == TextStyle::kStyleItalic, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                           Wide(style.font != nullptr ? style.font : TextStyle::kFont).c_str());
  if (font != nullptr) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Characters of UTF-16; the editor cuts the answer to its own limit in bytes.
  SendMessageW(edit, EM_SETLIMITTEXT, static_cast<WPARAM>(limit > 0 ? limit : 1), 0);
  TextBox box;
  SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&box));
  box.editProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TextBoxProcedure)));
  // The caret after the text, as the editor's own box opens: typing adds to its end.
  const int length = GetWindowTextLengthW(edit);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(length), length);
  SetFocus(edit);
  // The host's other windows and the editor's ticks go on; a press anywhere but in the box cancels.
  MSG msg;
  while (box.answer < 0 && Alive() && IsWindow(edit)) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));  // for the host's own loop
      box.answer = 0;
      break;
    }
    const bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                       msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDBLCLK ||
                       msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN;
    if (press && msg.hwnd != edit) {
      box.answer = 0;
      continue;
    }
    // The editor's own window takes no mouse while the box is open.
    if (msg.hwnd == hwnd_ && msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  const int answer = box.answer == 1 ? 1 : 0;
  if (IsWindow(edit)) {
    if (answer == 1) {
      const int length = GetWindowTextLengthW(edit);
      std::wstring text(static_cast<size_t>(length) + 1, L'\0');
      GetWindowTextW(edit, text.data(), length + 1);
      *out = runtime::Utf8FromUtf16(text.c_str());
    }
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(box.editProcedure));
    SetWindowLongPtrW(edit, GWLP_USERDATA, 0);
    DestroyWindow(edit);
  }
  if (font != nullptr) DeleteObject(font);
  if (Alive()) SetFocus(hwnd_);
  return answer;
}

int WinWindow::ChooseFile(const FileRequest& request, const std::string& folder, std::string* out) {
  if (!Alive()) return 0;
  EndGesture();
  const std::wstring filter = FileFilter(request.extensions);
  const std::wstring title = Wide(request.title);
  std::wstring initialFolder = Wide(folder);
  for (wchar_t& c : initialFolder) c = c == L'/' ? L'\\' : c;
  const std::wstring defaultExtension = Wide(request.extensions.substr(0, request.extensions.find(' ')));
  std::vector<wchar_t> path(kPathCharacters, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = hwnd_;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  BOOL chosen = FALSE;
  if (request.action == FileRequest::kSave) {
    dialog.Flags |= OFN_OVERWRITEPROMPT;
    chosen = GetSaveFileNameW(&dialog);
  } else {
    dialog.Flags |= OFN_FILEMUSTEXIST;
    chosen = GetOpenFileNameW(&dialog);
  }
  if (!chosen) return 0;
  *out = runtime::Utf8FromUtf16(path.data());
  return 1;
}

bool RegisterWindowClass(HINSTANCE module) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(module, kClassName, &existing)) return true;
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.style = CS_DBLCLKS;
  c.lpfnWndProc = &WinWindow::Procedure;
  c.hInstance = module;
  c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  c.lpszClassName = kClassName;
  return RegisterClassExW(&c) != 0;
}

}  // namespace

std::unique_ptr<EditorWindow> OpenEditorWindow(IGraphics* graphics, uint64_t parent, const char* title) {
  const HWND parentWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(parent));
  if (parentWindow != nullptr && !IsWindow(parentWindow)) return nullptr;
  const HINSTANCE module = ThisModule();
  if (gOpenWindows == 0 && !RegisterWindowClass(module)) return nullptr;
  auto window = std::make_unique<WinWindow>(graphics, module);
  if (!window->Create(parentWindow, title)) return nullptr;
  return window;
}

// The window's own timer ticks the editor: a Windows VST3 host offers no run loop.
bool EditorWindowsTickThemselves() { return true; }

}  // namespace igraphics

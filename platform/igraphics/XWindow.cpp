// The editor's X11 window: a child of the host's window (or a top-level window of its own for tools)
// that shows the surface 1:1, turns pointer events into mouse calls and answers the editor's requests
// modally. It has no thread: the host reads its events when the connection's descriptor is readable.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "platform/igraphics/EditorWindow.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/Text.h"
#include "platform/lice/Draw.h"

extern char** environ;

namespace igraphics {

namespace {

// X errors on our own connections are recorded, never fatal; other connections keep the handler
// that was there before ours.
std::mutex gDisplaysMutex;
std::set<Display*> gDisplays;
std::set<Display*> gFailed;
XErrorHandler gPreviousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* event) {
  {
    std::lock_guard<std::mutex> lock(gDisplaysMutex);
    if (gDisplays.count(display) != 0) {
      gFailed.insert(display);
      return 0;
    }
  }
  return gPreviousHandler != nullptr ? gPreviousHandler(display, event) : 0;
}

void OnConnectionLost(Display* display, void*) {
  // Returning lets Xlib mark the connection dead instead of ending the process.
  std::lock_guard<std::mutex> lock(gDisplaysMutex);
  gFailed.insert(display);
}

bool TakeFailed(Display* display) {
  std::lock_guard<std::mutex> lock(gDisplaysMutex);
  return gFailed.erase(display) != 0;
}

Display* OpenOurDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(gDisplaysMutex);
  gDisplays.insert(display);
  XErrorHandler previous = XSetErrorHandler(OnXError);
  if (previous != OnXError) gPreviousHandler = previous;
  XSetIOErrorExitHandler(display, OnConnectionLost, nullptr);
  return display;
}

void CloseOurDisplay(Display* display, bool lost) {
  if (display == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(gDisplaysMutex);
    gFailed.erase(display);
  }
  // A lost connection is freed without talking to the server.
  XCloseDisplay(display);
  (void)lost;
  std::lock_guard<std::mutex> lock(gDisplaysMutex);
  gDisplays.erase(display);
}

constexpr int kMenuRowHeight = 18;
constexpr int kMenuPadding = 22;
constexpr uint32_t kMenuBackground = 0xFFF0F0F0u;
constexpr uint32_t kMenuHighlight = 0xFF3070C0u;
constexpr uint32_t kMenuSeparator = 0xFFA0A0A0u;
const TextStyle kMenuText(13, ArgbColor(255, 0, 0, 0), "Arial", TextStyle::kStyleNormal,
                          TextStyle::kAlignLeft);
const TextStyle kMenuTextLit(13, ArgbColor(255, 255, 255, 255), "Arial", TextStyle::kStyleNormal,
                             TextStyle::kAlignLeft);
const TextStyle kTooltipText(12, ArgbColor(255, 0, 0, 0), "Arial", TextStyle::kStyleNormal,
                             TextStyle::kAlignLeft);

// A surface shown in an X window through an image that points at its pixels.
class XPicture {
 public:
  XPicture(Display* display, int width, int height) : display_(display), surface_(width, height) {
    image_ = XCreateImage(display, DefaultVisual(display, DefaultScreen(display)), 24, ZPixmap, 0,
                          reinterpret_cast<char*>(surface_.Pixels()), static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 32, width * 4);
  }
  ~XPicture() {
    if (image_ != nullptr) {
      image_->data = nullptr;  // the surface owns the pixels
      XDestroyImage(image_);
    }
  }
  XPicture(const XPicture&) = delete;
  XPicture& operator=(const XPicture&) = delete;

  lice::Surface& Surface() { return surface_; }
  void Put(Window window, GC gc, const PixelRect& area) {
    const PixelRect a = area.Intersect(PixelRect(0, 0, surface_.Width(), surface_.Height()));
    if (image_ == nullptr || a.Empty()) return;
    XPutImage(display_, window, gc, image_, a.left, a.top, a.left, a.top, static_cast<unsigned>(a.W()),
              static_cast<unsigned>(a.H()));
  }

 private:
  Display* display_;
  lice::Surface surface_;
  XImage* image_ = nullptr;
};

class XWindow final : public EditorWindow {
 public:
  XWindow(IGraphics* graphics, Display* display, Window window)
      : graphics_(graphics),
        display_(display),
        window_(window),
        frame_(display, graphics->Width(), graphics->Height()) {
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    wmDelete_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  }

  ~XWindow() override {
    if (!lost_) {
      XFreeGC(display_, gc_);
      XDestroyWindow(display_, window_);
      XSync(display_, False);
    }
    CloseOurDisplay(display_, lost_);
  }

  int Descriptor() const override { return lost_ ? -1 : ConnectionNumber(display_); }
  uint64_t Id() const override { return window_; }
  bool Alive() const override { return !lost_ && !closed_; }

  void Present(const PixelRect& area) override {
    if (!Alive()) return;
    PixelRect show = area;
    const bool due = TooltipDue();
    if (due != tooltipShown_ || (due && hoverControl_ != tooltipControl_)) show = show.Union(tooltipRect_);
    Compose(show);
    if (due) show = show.Union(tooltipRect_);
    frame_.Put(window_, gc_, show);
    XFlush(display_);
    CheckConnection();
  }

  void ReadEvents() override {
    if (!Alive()) return;
    while (Alive() && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      Handle(event);
    }
    CheckConnection();
  }

  int Popup(const PopupMenuModel& menu, const PixelRect& anchor) override;
  bool EditText(const TextStyle& style, const PixelRect& rect, const char* initial, int limit,
                std::string* out) override;
  bool ChooseFile(int action, const std::string& folder, const char* extensions, std::string* out) override;
  bool OpenWebPage(const char* address) override;

 private:
  void CheckConnection() {
    if (TakeFailed(display_)) {
      // An X error on our connection: the window or its parent is gone, or the server went away.
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, window_, &attributes) == 0 || TakeFailed(display_)) lost_ = true;
    }
  }

  // The editor's pixels with the tooltip over them.
  void Compose(const PixelRect& area) {
    const PixelRect a = area.Intersect(PixelRect(0, 0, graphics_->Width(), graphics_->Height()));
    const lice::Surface& source = *graphics_->GetDrawBitmap();
    for (int y = a.top; y < a.bottom; ++y)
      std::memcpy(frame_.Surface().Row(y) + a.left,
                  source.Pixels() + static_cast<size_t>(y) * source.Width() + a.left,
                  static_cast<size_t>(a.W()) * 4);
    tooltipShown_ = false;
    if (!TooltipDue()) return;
    IControl* control = graphics_->GetControl(hoverControl_);
    if (control == nullptr) return;
    const std::string& text = control->GetTooltip();
    const int w = MeasureText(kTooltipText, text.c_str(), text.size()) + 8;
    const int h = LineHeight(kTooltipText) + 4;
    int left = std::min(hoverX_ + 12, graphics_->Width() - w);
    int top = hoverY_ + 18;
    if (top + h > graphics_->Height()) top = hoverY_ - h - 4;
    tooltipRect_ =
        PixelRect(std::max(left, 0), std::max(top, 0), std::max(left, 0) + w, std::max(top, 0) + h);
    lice::Surface& s = frame_.Surface();
    s.SetClip(a.Union(tooltipRect_).ToBox());
    lice::FillRect(s, tooltipRect_.ToBox(), 0xFF505050u, 1.0);
    const PixelRect inner(tooltipRect_.left + 1, tooltipRect_.top + 1, tooltipRect_.right - 1,
                          tooltipRect_.bottom - 1);
    lice::FillRect(s, inner.ToBox(), 0xFFFFFFE0u, 1.0);
    DrawText(s, kTooltipText, text.c_str(), PixelRect(inner.left + 3, inner.top, inner.right, inner.bottom),
             1.0);
    s.ResetClip();
    tooltipShown_ = true;
    tooltipControl_ = hoverControl_;
  }

  bool TooltipDue() const {
    if (!graphics_->TooltipsEnabled() || buttons_ != 0 || hoverControl_ < 0) return false;
    return std::chrono::steady_clock::now() - hoverSince_ >=
           std::chrono::milliseconds(IGraphics::kTooltipMilliseconds);
  }

  void Hover(int x, int y) {
    const int control = x >= 0 && y >= 0 ? graphics_->TooltipControlAt(x, y) : -1;
    hoverX_ = x;
    hoverY_ = y;
    hoverSince_ = std::chrono::steady_clock::now();
    hoverControl_ = control;
    if (tooltipShown_) Present(PixelRect());
  }

  static MouseModifiers Modifiers(unsigned state, bool left, bool right) {
    return MouseModifiers(left, right, (state & ShiftMask) != 0, (state & ControlMask) != 0,
                          (state & Mod1Mask) != 0);
  }

  void Handle(const XEvent& event) {
    switch (event.type) {
      case Expose: {
        const XExposeEvent& e = event.xexpose;
        Compose(PixelRect(e.x, e.y, e.x + e.width, e.y + e.height));
        frame_.Put(window_, gc_, PixelRect(e.x, e.y, e.x + e.width, e.y + e.height));
        break;
      }
      case ButtonPress: {
        const XButtonEvent& b = event.xbutton;
        hoverControl_ = -1;
        if (b.button == Button4 || b.button == Button5) {
          graphics_->OnMouseWheel(b.x, b.y, Modifiers(b.state, false, false),
                                  b.button == Button4 ? 1.0 : -1.0);
          break;
        }
        if (b.button != Button1 && b.button != Button3) break;
        const bool left = b.button == Button1;
        buttons_ |= left ? 1 : 2;
        const bool dbl = b.button == lastButton_ &&
                         b.time - lastPressTime_ <= IGraphics::kDoubleClickMilliseconds &&
                         std::abs(b.x - lastPressX_) <= IGraphics::kDoubleClickPixels &&
                         std::abs(b.y - lastPressY_) <= IGraphics::kDoubleClickPixels;
        // A third press starts a new pair.
        lastButton_ = dbl ? 0 : b.button;
        lastPressTime_ = b.time;
        lastPressX_ = b.x;
        lastPressY_ = b.y;
        if (dbl)
          graphics_->OnMouseDblClick(b.x, b.y, Modifiers(b.state, left, !left));
        else
          graphics_->OnMouseDown(b.x, b.y, Modifiers(b.state, left, !left));
        break;
      }
      case ButtonRelease: {
        const XButtonEvent& b = event.xbutton;
        if (b.button != Button1 && b.button != Button3) break;
        buttons_ &= b.button == Button1 ? ~1 : ~2;
        graphics_->OnMouseUp(b.x, b.y, Modifiers(b.state, b.button == Button1, b.button == Button3));
        break;
      }
      case MotionNotify: {
        const XMotionEvent& m = event.xmotion;
        if (buttons_ != 0)
          graphics_->OnMouseDrag(m.x, m.y, Modifiers(m.state, (buttons_ & 1) != 0, (buttons_ & 2) != 0));
        else
          Hover(m.x, m.y);
        break;
      }
      case LeaveNotify:
        if (buttons_ == 0) Hover(-1, -1);
        break;
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == wmDelete_) closed_ = true;
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == window_) lost_ = true;
        break;
      default:
        break;
    }
  }

  // Runs a modal loop on a window of its own until done is set; events for the editor window are
  // kept for later except its exposures.
  template <typename F>
  void Modal(Window popup, F onEvent) {
    XMapRaised(display_, popup);
    XSync(display_, False);
    XGrabPointer(display_, popup, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(display_, popup, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    bool done = false;
    while (!done && Alive()) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.xany.window == popup)
        done = onEvent(event);
      else if (event.type == Expose || event.type == DestroyNotify || event.type == ClientMessage)
        Handle(event);
      CheckConnection();
    }
    XUngrabKeyboard(display_, CurrentTime);
    XUngrabPointer(display_, CurrentTime);
    XDestroyWindow(display_, popup);
    XSync(display_, False);
    buttons_ = 0;
  }

  Window MakePopupWindow(int x, int y, int w, int h) {
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.event_mask =
        ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
    return XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(w),
                         static_cast<unsigned>(h), 0, CopyFromParent, InputOutput, CopyFromParent,
                         CWOverrideRedirect | CWEventMask, &attributes);
  }

  void RootPosition(int x, int y, int* rx, int* ry) {
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, rx, ry, &child);
  }

  // A one-line editor of text in a window at (x, y) on the screen.
  bool LineEditor(int x, int y, int w, int h, const TextStyle& style, std::string text, int limit,
                  std::string* out);

  IGraphics* graphics_;
  Display* display_;
  Window window_;
  GC gc_ = nullptr;
  Atom wmDelete_ = 0;
  XPicture frame_;
  bool lost_ = false;
  bool closed_ = false;
  int buttons_ = 0;
  unsigned lastButton_ = 0;
  Time lastPressTime_ = 0;
  int lastPressX_ = 0;
  int lastPressY_ = 0;
  int hoverX_ = -1;
  int hoverY_ = -1;
  int hoverControl_ = -1;
  int tooltipControl_ = -1;
  bool tooltipShown_ = false;
  PixelRect tooltipRect_;
  std::chrono::steady_clock::time_point hoverSince_;
};

int XWindow::Popup(const PopupMenuModel& menu, const PixelRect& anchor) {
  const int count = menu.NItems();
  if (count == 0 || !Alive()) return -1;
  int textWidth = 0;
  for (int i = 0; i < count; ++i) {
    const std::string shown = menu.ShownText(i);
    textWidth = std::max(textWidth, MeasureText(kMenuText, shown.c_str(), shown.size()));
  }
  const int columnWidth = textWidth + 2 * kMenuPadding;
  const int screenHeight = DisplayHeight(display_, DefaultScreen(display_));
  const int rowsPerColumn = std::max(1, std::min(count, (screenHeight - 8) / kMenuRowHeight));
  const int columns = (count + rowsPerColumn - 1) / rowsPerColumn;
  const int w = columns * columnWidth;
  const int h = rowsPerColumn * kMenuRowHeight;
  int rx = 0;
  int ry = 0;
  RootPosition(anchor.left, anchor.bottom, &rx, &ry);
  ry = std::max(0, std::min(ry, screenHeight - h));
  XPicture picture(display_, w, h);
  int lit = -1;
  const auto entryAt = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return -1;
    const int index = (x / columnWidth) * rowsPerColumn + y / kMenuRowHeight;
    return index < count && !menu.IsSeparator(index) &&
                   (menu.GetItem(index).flags & PopupMenuModel::kDisabled) == 0
               ? index
               : -1;
  };
  const auto draw = [&] {
    lice::Surface& s = picture.Surface();
    lice::FillRect(s, lice::Box{0, 0, w, h}, kMenuBackground, 1.0);
    for (int i = 0; i < count; ++i) {
      const int left = (i / rowsPerColumn) * columnWidth;
      const int top = (i % rowsPerColumn) * kMenuRowHeight;
      const PixelRect row(left, top, left + columnWidth, top + kMenuRowHeight);
      if (menu.IsSeparator(i)) {
        lice::FillRect(s,
                       lice::Box{left + 4, top + kMenuRowHeight / 2, left + columnWidth - 4,
                                 top + kMenuRowHeight / 2 + 1},
                       kMenuSeparator, 1.0);
        continue;
      }
      if (i == lit) lice::FillRect(s, row.ToBox(), kMenuHighlight, 1.0);
      const TextStyle& style = i == lit ? kMenuTextLit : kMenuText;
      const std::string shown = menu.ShownText(i);
      DrawText(s, style, shown.c_str(), PixelRect(left + kMenuPadding, top, row.right, row.bottom), 1.0);
      if ((menu.GetItem(i).flags & PopupMenuModel::kChecked) != 0) {
        const uint32_t ink = i == lit ? 0xFFFFFFFFu : 0xFF000000u;
        LICE_DrawSegment(&s, left + 6, top + 9, left + 9, top + 12, ink, 1.0f, lice::kModeAlphaCopy, false);
        LICE_DrawSegment(&s, left + 9, top + 12, left + 15, top + 5, ink, 1.0f, lice::kModeAlphaCopy, false);
      }
    }
  };
  const Window popup = MakePopupWindow(rx, ry, w, h);
  draw();
  int chosen = -1;
  Modal(popup, [&](const XEvent& event) {
    switch (event.type) {
      case Expose:
        picture.Put(popup, gc_, PixelRect(0, 0, w, h));
        return false;
      case MotionNotify: {
        const int now = entryAt(event.xmotion.x, event.xmotion.y);
        if (now != lit) {
          lit = now;
          draw();
          picture.Put(popup, gc_, PixelRect(0, 0, w, h));
        }
        return false;
      }
      case ButtonRelease: {
        // A click outside dismisses; a release on an entry chooses it.
        const XButtonEvent& b = event.xbutton;
        const bool inside = b.x >= 0 && b.y >= 0 && b.x < w && b.y < h;
        if (!inside) return true;
        chosen = entryAt(b.x, b.y);
        return chosen >= 0;
      }
      case ButtonPress: {
        const XButtonEvent& b = event.xbutton;
        return b.x < 0 || b.y < 0 || b.x >= w || b.y >= h;
      }
      case KeyPress: {
        XKeyEvent key = event.xkey;
        return XLookupKeysym(&key, 0) == XK_Escape;
      }
      default:
        return false;
    }
  });
  return chosen;
}

bool XWindow::LineEditor(int x, int y, int w, int h, const TextStyle& style, std::string text, int limit,
                         std::string* out) {
  XPicture picture(display_, w, h);
  const auto draw = [&] {
    lice::Surface& s = picture.Surface();
    lice::FillRect(s, lice::Box{0, 0, w, h}, style.entryBackground.Packed() | 0xFF000000u, 1.0);
    TextStyle entry = style;
    entry.colour = style.entryText;
    entry.align = TextStyle::kAlignLeft;
    // The end of a long text stays in view.
    const int width = MeasureText(entry, text.c_str(), text.size());
    const int shift = std::max(0, width - (w - 6));
    DrawText(s, entry, text.c_str(), PixelRect(2 - shift, 0, w, h), 1.0);
    lice::FillRect(s, lice::Box{2 - shift + width, 2, 3 - shift + width, h - 2},
                   entry.colour.Packed() | 0xFF000000u, 1.0);
  };
  const Window editor = MakePopupWindow(x, y, w, h);
  draw();
  bool accepted = false;
  Modal(editor, [&](const XEvent& event) {
    switch (event.type) {
      case Expose:
        picture.Put(editor, gc_, PixelRect(0, 0, w, h));
        return false;
      case ButtonPress: {
        const XButtonEvent& b = event.xbutton;
        return b.x < 0 || b.y < 0 || b.x >= w || b.y >= h;  // a click outside cancels
      }
      case KeyPress: {
        XKeyEvent key = event.xkey;
        char chars[16] = {};
        KeySym sym = 0;
        const int n = XLookupString(&key, chars, sizeof chars - 1, &sym, nullptr);
        if (sym == XK_Escape) return true;
        if (sym == XK_Return || sym == XK_KP_Enter) {
          accepted = true;
          return true;
        }
        if (sym == XK_BackSpace) {
          if (!text.empty()) text.pop_back();
        } else {
          for (int i = 0; i < n; ++i) {
            if (static_cast<unsigned char>(chars[i]) >= 32 && chars[i] != 127 &&
                static_cast<int>(text.size()) < limit)
              text.push_back(chars[i]);
          }
        }
        draw();
        picture.Put(editor, gc_, PixelRect(0, 0, w, h));
        return false;
      }
      default:
        return false;
    }
  });
  if (accepted) *out = text.substr(0, static_cast<size_t>(std::max(limit, 0)));
  return accepted;
}

bool XWindow::EditText(const TextStyle& style, const PixelRect& rect, const char* initial, int limit,
                       std::string* out) {
  if (!Alive()) return false;
  int rx = 0;
  int ry = 0;
  RootPosition(rect.left, rect.top, &rx, &ry);
  std::string start = initial != nullptr ? initial : "";
  if (static_cast<int>(start.size()) > limit) start.resize(static_cast<size_t>(std::max(limit, 0)));
  return LineEditor(rx, ry, std::max(rect.W(), 40), std::max(rect.H(), LineHeight(style) + 4), style, start,
                    limit, out);
}

bool XWindow::ChooseFile(int action, const std::string& folder, const char* extensions, std::string* out) {
  if (!Alive()) return false;
  constexpr int kWidth = 600;
  constexpr int kHeight = 22;
  int rx = 0;
  int ry = 0;
  RootPosition((graphics_->Width() - kWidth) / 2, graphics_->Height() / 2 - kHeight, &rx, &ry);
  TextStyle style(13, ArgbColor(255, 0, 0, 0), "Arial", TextStyle::kStyleNormal, TextStyle::kAlignLeft);
  std::string path;
  const std::string start = folder.empty() ? std::string() : folder + (folder.back() == '/' ? "" : "/");
  if (!LineEditor(rx, ry, kWidth, kHeight, style, start, 4096, &path) || path.empty() || path.back() == '/')
    return false;
  // A saved file gets the first extension when its name has none.
  const std::string types = extensions != nullptr ? extensions : "";
  const std::string first = types.substr(0, types.find(' '));
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (action == 1 && !first.empty() && name.find('.') == std::string::npos) path += "." + first;
  *out = path;
  return true;
}

bool XWindow::OpenWebPage(const char* address) {
  if (address == nullptr || *address == '\0') return false;
  // Reaps openers started earlier.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  // The address is one argument of the opener, never read by a shell.
  char program[] = "xdg-open";
  std::string argument = address;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  return posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0;
}

}  // namespace

std::unique_ptr<EditorWindow> OpenX11Window(IGraphics* graphics, uint64_t parent, const char* title) {
  Display* display = OpenOurDisplay();
  if (display == nullptr) return nullptr;
  const int screen = DefaultScreen(display);
  // Our image needs 24-bit true colour.
  XVisualInfo wanted;
  wanted.visualid = XVisualIDFromVisual(DefaultVisual(display, screen));
  int found = 0;
  XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &found);
  const bool trueColour = info != nullptr && found > 0 && info->c_class == TrueColor && info->depth == 24 &&
                          info->red_mask == 0xFF0000 && info->blue_mask == 0xFF;
  if (info != nullptr) XFree(info);
  Window parentWindow = parent != 0 ? static_cast<Window>(parent) : RootWindow(display, screen);
  XWindowAttributes attributes;
  const bool parentOk = XGetWindowAttributes(display, parentWindow, &attributes) != 0;
  XSync(display, False);
  if (!trueColour || !parentOk || TakeFailed(display)) {
    CloseOurDisplay(display, false);
    return nullptr;
  }
  const Window window =
      XCreateSimpleWindow(display, parentWindow, 0, 0, static_cast<unsigned>(graphics->Width()),
                          static_cast<unsigned>(graphics->Height()), 0, 0, 0);
  XSelectInput(display, window,
               ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
                   StructureNotifyMask);
  auto result = std::make_unique<XWindow>(graphics, display, window);
  if (parent == 0) {
    XStoreName(display, window, title != nullptr ? title : "ThwonkVorrim");
    XSizeHints hints;
    std::memset(&hints, 0, sizeof hints);
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = graphics->Width();
    hints.min_height = hints.max_height = graphics->Height();
    XSetWMNormalHints(display, window, &hints);
    Atom wmDelete = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &wmDelete, 1);
  }
  XMapWindow(display, window);
  XSync(display, False);
  if (TakeFailed(display)) return nullptr;  // the parent vanished meanwhile
  return result;
}

}  // namespace igraphics

// The editor's X11 window: a child of the host's window (or a top-level window of its own for tools)
// that shows the surface 1:1 and turns pointer events and key presses into the editor's mouse and key
// calls. Popup menus are the editor's own layers, so the host's event loop keeps running while one is
// open. It has no thread: the host reads its events when the connection's descriptor is readable.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "platform/igraphics/EditorWindow.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/WindowTooltip.h"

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

// Far more than a file name: 64 KB of pasted text.
constexpr long kClipboardLongs = 16384;

// Appends a character as UTF-8.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// An X key press as the editor takes it; false for a key it has no use for (a modifier alone, a
// function key).
bool TranslateKey(XKeyEvent* event, KeyEvent* key) {
  char chars[32] = {};
  KeySym sym = NoSymbol;
  const int n = XLookupString(event, chars, sizeof chars - 1, &sym, nullptr);
  key->shift = (event->state & ShiftMask) != 0;
  key->control = (event->state & ControlMask) != 0;
  key->alt = (event->state & Mod1Mask) != 0;
  struct Named {
    KeySym sym;
    KeyEvent::Key key;
  };
  static constexpr Named kNamed[] = {
      {XK_Escape, KeyEvent::kKeyEscape},
      {XK_Return, KeyEvent::kKeyEnter},
      {XK_KP_Enter, KeyEvent::kKeyEnter},
      {XK_Tab, KeyEvent::kKeyTab},
      {XK_ISO_Left_Tab, KeyEvent::kKeyTab},
      {XK_BackSpace, KeyEvent::kKeyBackspace},
      {XK_Delete, KeyEvent::kKeyDelete},
      {XK_KP_Delete, KeyEvent::kKeyDelete},
      {XK_Left, KeyEvent::kKeyLeft},
      {XK_KP_Left, KeyEvent::kKeyLeft},
      {XK_Right, KeyEvent::kKeyRight},
      {XK_KP_Right, KeyEvent::kKeyRight},
      {XK_Up, KeyEvent::kKeyUp},
      {XK_KP_Up, KeyEvent::kKeyUp},
      {XK_Down, KeyEvent::kKeyDown},
      {XK_KP_Down, KeyEvent::kKeyDown},
      {XK_Home, KeyEvent::kKeyHome},
      {XK_KP_Home, KeyEvent::kKeyHome},
      {XK_End, KeyEvent::kKeyEnd},
      {XK_KP_End, KeyEvent::kKeyEnd},
      {XK_Prior, KeyEvent::kKeyPageUp},
      {XK_KP_Prior, KeyEvent::kKeyPageUp},
      {XK_Next, KeyEvent::kKeyPageDown},
      {XK_KP_Next, KeyEvent::kKeyPageDown},
  };
  for (const Named& named : kNamed) {
    if (named.sym == sym) {
      key->key = named.key;
      return true;
    }
  }
  // Latin-1 key symbols are their characters, Unicode ones carry theirs; the rest (the keypad's
  // digits) type what the lookup gave.
  char32_t c = 0;
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
    c = static_cast<char32_t>(sym);
  else if ((sym & 0xFF000000) == 0x01000000)
    c = static_cast<char32_t>(sym & 0x00FFFFFF);
  else if (n == 1 && static_cast<unsigned char>(chars[0]) >= 0x20 && chars[0] != 0x7F)
    c = static_cast<unsigned char>(chars[0]);
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;
  key->key = KeyEvent::kKeyNone;
  key->character = c;
  if (!key->control && !key->alt) AppendUtf8(key->text, c);
  return true;
}

// A surface shown in an X window through an image that points at its pixels.
class XPicture {
 public:
  XPicture(Display* display, lice::Surface& surface) : display_(display), surface_(surface) {
    image_ = XCreateImage(display, DefaultVisual(display, DefaultScreen(display)), 24, ZPixmap, 0,
                          reinterpret_cast<char*>(surface_.Pixels()), static_cast<unsigned>(surface.Width()),
                          static_cast<unsigned>(surface.Height()), 32, surface.Width() * 4);
  }
  ~XPicture() {
    if (image_ != nullptr) {
      image_->data = nullptr;  // the surface owns the pixels
      XDestroyImage(image_);
    }
  }
  XPicture(const XPicture&) = delete;
  XPicture& operator=(const XPicture&) = delete;

  void Put(Window window, GC gc, const PixelRect& area) {
    const PixelRect a = area.Intersect(PixelRect(0, 0, surface_.Width(), surface_.Height()));
    if (image_ == nullptr || a.Empty()) return;
    XPutImage(display_, window, gc, image_, a.left, a.top, a.left, a.top, static_cast<unsigned>(a.W()),
              static_cast<unsigned>(a.H()));
  }

 private:
  Display* display_;
  lice::Surface& surface_;
  XImage* image_ = nullptr;
};

class XWindow final : public EditorWindow {
 public:
  XWindow(IGraphics* graphics, Display* display, Window window)
      : graphics_(graphics),
        display_(display),
        window_(window),
        tooltip_(graphics),
        frame_(display, tooltip_.Frame()) {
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
    frame_.Put(window_, gc_, tooltip_.Update(area, buttons_ != 0));
    XFlush(display_);
    CheckConnection();
    ReapOpeners();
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

  void TakeKeys(bool take) override {
    if (!Alive() || take == keysTaken_) return;
    keysTaken_ = take;
    if (take) {
      XGetInputFocus(display_, &focusBefore_, &revertBefore_);
      XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    } else {
      // Given back only while it is still ours: the user may have moved it meanwhile.
      Window now = None;
      int revert = 0;
      XGetInputFocus(display_, &now, &revert);
      if (now == window_)
        XSetInputFocus(display_, focusBefore_ != None ? focusBefore_ : PointerRoot, revertBefore_,
                       CurrentTime);
    }
    XFlush(display_);
    CheckConnection();
  }
  void RequestClipboardText() override {
    if (!Alive()) return;
    XConvertSelection(display_, XInternAtom(display_, "CLIPBOARD", False),
                      XInternAtom(display_, "UTF8_STRING", False),
                      XInternAtom(display_, "THWONK_PASTE", False), window_, CurrentTime);
    XFlush(display_);
  }
  bool OpenWebPage(const char* address) override;
  // Looks at the openers started earlier: each one that ended is reaped, and one that failed told.
  void ReapOpeners();

 private:
  void CheckConnection() {
    if (TakeFailed(display_)) {
      // An X error on our connection: the window or its parent is gone, or the server went away.
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, window_, &attributes) == 0 || TakeFailed(display_)) lost_ = true;
    }
  }

  void Hover(int x, int y) {
    if (tooltip_.Hover(x, y)) Present(PixelRect());
  }

  static MouseModifiers Modifiers(unsigned state, bool left, bool right) {
    return MouseModifiers(left, right, (state & ShiftMask) != 0, (state & ControlMask) != 0,
                          (state & Mod1Mask) != 0);
  }

  void Handle(const XEvent& event) {
    switch (event.type) {
      case Expose: {
        const XExposeEvent& e = event.xexpose;
        tooltip_.Compose(PixelRect(e.x, e.y, e.x + e.width, e.y + e.height), buttons_ != 0);
        frame_.Put(window_, gc_, PixelRect(e.x, e.y, e.x + e.width, e.y + e.height));
        break;
      }
      case ButtonPress: {
        const XButtonEvent& b = event.xbutton;
        tooltip_.Forget();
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
        if (buttons_ != 0) {
          graphics_->OnMouseDrag(m.x, m.y, Modifiers(m.state, (buttons_ & 1) != 0, (buttons_ & 2) != 0));
        } else {
          graphics_->OnMouseOver(m.x, m.y);
          Hover(m.x, m.y);
        }
        break;
      }
      case KeyPress: {
        XKeyEvent e = event.xkey;
        KeyEvent key;
        if (TranslateKey(&e, &key)) graphics_->OnKeyDown(key);
        break;
      }
      case SelectionNotify:
        TakeClipboardText(event.xselection);
        break;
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

  // The text the clipboard's owner put on our window for a paste.
  void TakeClipboardText(const XSelectionEvent& e) {
    if (e.property == None) return;  // the owner offers no text
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window_, e.property, 0, kClipboardLongs, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 8)
      graphics_->OnClipboardText(std::string(reinterpret_cast<const char*>(data), count));
    if (data != nullptr) XFree(data);
  }

  IGraphics* graphics_;
  Display* display_;
  Window window_;
  GC gc_ = nullptr;
  Atom wmDelete_ = 0;
  WindowTooltip tooltip_;
  XPicture frame_;
  bool lost_ = false;
  bool closed_ = false;
  bool keysTaken_ = false;
  struct Opener {
    pid_t pid;
    std::string address;
  };
  std::vector<Opener> openers_;
  Window focusBefore_ = None;
  int revertBefore_ = RevertToParent;
  int buttons_ = 0;
  unsigned lastButton_ = 0;
  Time lastPressTime_ = 0;
  int lastPressX_ = 0;
  int lastPressY_ = 0;
};

bool XWindow::OpenWebPage(const char* address) {
  if (address == nullptr || *address == '\0') return false;
  ReapOpeners();
  // The address is one argument of the opener, never read by a shell.
  char program[] = "xdg-open";
  std::string argument = address;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  openers_.push_back(Opener{pid, address});
  return true;
}

void XWindow::ReapOpeners() {
  for (auto it = openers_.begin(); it != openers_.end();) {
    int status = 0;
    const pid_t done = waitpid(it->pid, &status, WNOHANG);
    if (done == 0) {
      ++it;
      continue;
    }
    // An opener that ran and failed (no browser, no desktop) is told; one reaped by the host (the
    // wait finds no child) is not known to have failed.
    const bool failed = done == it->pid && (!WIFEXITED(status) || WEXITSTATUS(status) != 0);
    const std::string address = it->address;
    it = openers_.erase(it);
    if (failed) graphics_->WebPageFailed(address);
  }
}

}  // namespace

std::unique_ptr<EditorWindow> OpenEditorWindow(IGraphics* graphics, uint64_t parent, const char* title) {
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
                   KeyPressMask | StructureNotifyMask);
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

// The host's run loop or idle calls tick the editor.
bool EditorWindowsTickThemselves() { return false; }

}  // namespace igraphics

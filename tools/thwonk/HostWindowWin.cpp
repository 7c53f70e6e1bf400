// The host's side of the editor on Windows: a top-level window of the tool's own, its message loop,
// the VST3 view attached as an "HWND" child and the VST2 editor opened with effEditOpen.
#include <windows.h>

#include <chrono>
#include <cstdio>

#include "tools/thwonk/HostWindow.h"

namespace {

constexpr wchar_t kHostClass[] = L"ThwonkHostWindow";
// How often the VST2 host calls effEditIdle (hosts call it tens of times a second).
constexpr auto kIdlePeriod = std::chrono::milliseconds(20);

// The host's top-level window, destroyed with it; closing it only marks it closed.
class HostWindow {
 public:
  HostWindow() = default;
  ~HostWindow() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  bool Open(int width, int height) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = &Procedure;
    c.hInstance = module;
    c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    c.lpszClassName = kHostClass;
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(module, kHostClass, &existing) && RegisterClassExW(&c) == 0) return false;
    // A fixed size, as the editor cannot be resized.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    hwnd_ = CreateWindowExW(0, kHostClass, L"ThwonkVorrim", style, 0, 0, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, module, this);
    if (hwnd_ == nullptr) return false;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    return true;
  }

  HWND Id() const { return hwnd_; }
  // The user closed the window, or the editor's child window went away.
  bool Closed() const { return closed_ || (attached_ && GetWindow(hwnd_, GW_CHILD) == nullptr); }
  void Attached() { attached_ = true; }

  // Prints the line the tool's callers wait for.
  void Announce() const {
    POINT inside{0, 0};
    ClientToScreen(hwnd_, &inside);
    std::printf("window 0x%llx at %ld,%ld\n",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd_)), inside.x, inside.y);
    std::fflush(stdout);
  }

  // Handles the messages that arrive within wait (the editor's among them).
  void Pump(std::chrono::milliseconds wait) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait.count()), QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        closed_ = true;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_CLOSE && self != nullptr) {
      self->closed_ = true;
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  HWND hwnd_ = nullptr;
  bool closed_ = false;
  bool attached_ = false;
};

using Clock = std::chrono::steady_clock;

bool TimeUp(Clock::time_point start, std::optional<double> quitAfter) {
  return quitAfter && Clock::now() - start >= std::chrono::duration<double>(*quitAfter);
}

}  // namespace

bool ShowViewInWindow(v3_plugin_view** view, std::optional<double> quitAfter, std::string* error) {
  int width = 0, height = 0;
  if (!EmbeddableViewSize(view, V3_VIEW_PLATFORM_TYPE_HWND,
                          "the editor view cannot be embedded in a window (HWND)", &width, &height, error))
    return false;
  auto* calls = v3_cpp_obj(view);
  HostWindow window;
  if (!window.Open(width, height)) {
    *error = "cannot open a window";
    return false;
  }
  // Windows hosts offer no run loop: the view's window ticks itself.
  if (calls->attached(view, window.Id(), V3_VIEW_PLATFORM_TYPE_HWND) != V3_OK) {
    *error = "the editor view refuses the window";
    return false;
  }
  window.Attached();
  window.Announce();
  const Clock::time_point start = Clock::now();
  while (!window.Closed() && !TimeUp(start, quitAfter)) window.Pump(std::chrono::milliseconds(40));
  calls->removed(view);
  return true;
}

bool ShowVst2EditorInWindow(harness::Vst2Module& module, std::optional<double> quitAfter,
                            std::string* error) {
  vst2::EditorRect* rect = nullptr;
  if (module.Dispatch(vst2::kEffEditGetRect, 0, 0, &rect) == 0 || rect == nullptr ||
      rect->right <= rect->left || rect->bottom <= rect->top) {
    *error = "the plug-in has no editor";
    return false;
  }
  HostWindow window;
  if (!window.Open(rect->right - rect->left, rect->bottom - rect->top)) {
    *error = "cannot open a window";
    return false;
  }
  if (module.Dispatch(vst2::kEffEditOpen, 0, 0, window.Id()) == 0) {
    *error = "the plug-in's editor refuses the window";
    return false;
  }
  window.Attached();
  window.Announce();
  const Clock::time_point start = Clock::now();
  while (!window.Closed() && !TimeUp(start, quitAfter)) {
    window.Pump(kIdlePeriod);
    module.Dispatch(vst2::kEffEditIdle);
  }
  module.Dispatch(vst2::kEffEditClose);
  return true;
}

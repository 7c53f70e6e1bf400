#pragma once

// The editor in a real window under a display server of the test's own: Xvfb on a free display
// number, `thwonk editor ... --window` shown on it as a host shows it, real X events sent with
// xdotool (the XTest extension), and the window's pixels grabbed for comparison with the offscreen
// PNG of the same script. Tests that use it skip when Xvfb or xdotool is missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/igraphics/Images.h"
#include "tests/tools/ToolRun.h"

// Xlib last: its macros clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace windowrig {

constexpr int kEditorWidth = 1220;
constexpr int kEditorHeight = 835;

inline bool OnPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Starts a program; stdout to stdoutFd when given, stderr discarded. environment: "NAME=VALUE"
// entries that replace the process's own of the same name.
inline pid_t Spawn(const std::vector<std::string>& args, int stdoutFd = -1,
                   const std::vector<std::string>& environment = {}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& mine : environment)
      replaced |= entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& mine : environment) env.push_back(mine);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// A display server of its own, on a display number it picks itself (so tests running side by side
// never share one), $DISPLAY pointing at it; stopped when the test ends.
struct OwnDisplay {
  pid_t pid = -1;
  std::string name;

  OwnDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t server = Spawn(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1400x1000x24", "-nolisten", "tcp"});
    close(fds[1]);
    // The server writes its number once it takes connections; nothing when it fails.
    std::string number;
    char c = 0;
    while (server > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      Stop(server);
      return;
    }
    pid = server;
    name = ":" + number;
    setenv("DISPLAY", name.c_str(), 1);
  }
  ~OwnDisplay() { Stop(pid); }
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;
};

// Skips the test unless the tools are there; then the display is up.
#define WINDOWRIG_NEEDS_XVFB()                                     \
  if (!windowrig::OnPath("Xvfb") || !windowrig::OnPath("xdotool")) \
    GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup.sh)";

// Pixels 0xRRGGBB, row after row.
using Pixels = std::vector<uint32_t>;

inline size_t Differing(const Pixels& a, const Pixels& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFFu) != (b[i] & 0xFFFFFFu);
  return n;
}

// The pixels of a PNG the tool wrote; empty when it cannot be read.
inline Pixels ReadPngPixels(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  lice::Image image;
  if (!igraphics::DecodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &image))
    return {};
  Pixels pixels;
  for (uint32_t p : image.pixels) pixels.push_back(p & 0xFFFFFFu);
  return pixels;
}

// Writes pixels as an 8-bit RGB PNG.
inline bool WritePng(const std::string& path, const Pixels& pixels, int width, int height) {
  if (pixels.size() != static_cast<size_t>(width) * height) return false;
  return igraphics::WritePng(path, pixels.data(), width, height);
}

// A folder of the build tree for pictures worth looking at after the tests ran.
inline std::string ScreenshotPath(const std::string& name) {
  std::filesystem::create_directories(THWONK_SCREENSHOT_DIR);
  return std::string(THWONK_SCREENSHOT_DIR) + "/" + name;
}

// The offscreen editor after a script: `thwonk editor -o FILE SCRIPT` (the deliverable itself).
inline Pixels Offscreen(const std::string& script, const std::string& name) {
  const std::string path = Out(name);
  const ToolRun run = Thwonk("editor -o " + path + " " + script, false);
  EXPECT_EQ(run.status, 0) << script << ": " << run.err;
  return ReadPngPixels(path);
}

// `thwonk editor ARGUMENTS --window` on the display; Window() is 0 when it did not show.
class EditorWindowRun {
 public:
  EditorWindowRun(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment = {}) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> args = {THWONK_TOOL, "editor"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    args.insert(args.end(), {"--window", "--quit-after", "120"});
    pid_ = Spawn(args, fds[1], environment);
    close(fds[1]);
    std::string line;
    char c = 0;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    if (line.rfind("window 0x", 0) == 0) window_ = std::stoul(line.substr(7), nullptr, 16);
    display_ = XOpenDisplay(nullptr);
  }
  ~EditorWindowRun() {
    if (display_ != nullptr) XCloseDisplay(display_);
    if (!ended_) Stop(pid_);
  }
  EditorWindowRun(const EditorWindowRun&) = delete;
  EditorWindowRun& operator=(const EditorWindowRun&) = delete;

  unsigned long Window() const { return display_ != nullptr ? window_ : 0; }

  // xdotool with these arguments; its exit status.
  static int Xdo(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()); }

  // The window's pixels now.
  Pixels Grab() const {
    Pixels shown;
    XImage* image = XGetImage(display_, window_, 0, 0, kEditorWidth, kEditorHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return shown;
    for (int y = 0; y < kEditorHeight; ++y)
      for (int x = 0; x < kEditorWidth; ++x)
        shown.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return shown;
  }

  // Grabs until the window shows expected or a few seconds passed (the tool ticks 25 times a
  // second, however loaded the machine is); the last grab.
  Pixels WaitFor(const Pixels& expected) const {
    Pixels shown;
    for (int attempt = 0; attempt < 60; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(attempt == 0 ? 200 : 100));
      shown = Grab();
      if (Differing(shown, expected) == 0) break;
    }
    return shown;
  }

  // Closes the window as a user closes it; true when the tool then ended with status 0.
  bool Close() {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window_;
    close.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    XSendEvent(display_, window_, False, NoEventMask, &close);
    XFlush(display_);
    int status = -1;
    for (int wait = 0; wait < 200; ++wait) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ended_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  unsigned long window_ = 0;
  Display* display_ = nullptr;
  bool ended_ = false;
};

}  // namespace windowrig

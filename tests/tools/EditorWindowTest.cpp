// The editor in a real window under a display server of the test's own, shown as a host shows it
// (the "editor" view attached to the tool's window, ticked by its run loop): real pointer events
// through the XTest extension (xdotool) must leave the window showing exactly what the offscreen
// editor shows after the same scripted events, and closing the window ends the tool cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

namespace {

bool OnPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool Exists(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0;
}

pid_t Spawn(const std::vector<std::string>& args, int stdoutFd = -1) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// A display server on the first free display number from 90; stopped when the test ends.
struct OwnDisplay {
  pid_t pid = -1;
  std::string name;

  OwnDisplay() {
    for (int n = 90; n < 190 && pid < 0; ++n) {
      if (Exists("/tmp/.X" + std::to_string(n) + "-lock") || Exists("/tmp/.X11-unix/X" + std::to_string(n)))
        continue;
      const pid_t server =
          Spawn({"Xvfb", ":" + std::to_string(n), "-screen", "0", "1400x1000x24", "-nolisten", "tcp"});
      for (int wait = 0; wait < 100 && server > 0; ++wait) {
        if (Exists("/tmp/.X11-unix/X" + std::to_string(n))) {
          pid = server;
          name = ":" + std::to_string(n);
          break;
        }
        if (waitpid(server, nullptr, WNOHANG) == server) break;  // lost a race for the number
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (pid < 0) Stop(server);
    }
  }
  ~OwnDisplay() { Stop(pid); }
};

TEST(EditorWindow, ShowsTheOffscreenPixelsAfterTheSameRealEvents) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup.sh)";
  OwnDisplay display;
  ASSERT_GT(display.pid, 0) << "no free display";
  setenv("DISPLAY", display.name.c_str(), 1);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t editor =
      Spawn({THWONK_TOOL, "editor", "-o", Out("window.png"), "--window", "--quit-after", "60"}, pipeFds[1]);
  close(pipeFds[1]);
  ASSERT_GT(editor, 0);
  std::string line;
  char c = 0;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') line += c;
  close(pipeFds[0]);
  ASSERT_EQ(line.rfind("window 0x", 0), 0u) << line;
  const unsigned long window = std::stoul(line.substr(7), nullptr, 16);

  const auto xdotool = [](const std::string& args) { return std::system(("xdotool " + args).c_str()); };
  // A click, a drag, then the pointer far from the window so that no tooltip shows.
  EXPECT_EQ(xdotool("mousemove --sync 600 400 click 1"), 0);
  EXPECT_EQ(
      xdotool(
          "mousemove --sync 100 100 mousedown 1 mousemove --sync 120 80 mousemove --sync 140 60 mouseup 1"),
      0);
  EXPECT_EQ(xdotool("mousemove --sync 1390 990"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // ten ticks

  Display* x = XOpenDisplay(display.name.c_str());
  ASSERT_NE(x, nullptr);
  XImage* image = XGetImage(x, window, 0, 0, 1220, 835, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  std::vector<uint32_t> shown;
  for (int yy = 0; yy < 835; ++yy)
    for (int xx = 0; xx < 1220; ++xx)
      shown.push_back(static_cast<uint32_t>(XGetPixel(image, xx, yy)) & 0xFFFFFFu);
  XDestroyImage(image);
  // Closed as a user closes it: the view is removed and the tool ends normally.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  XSendEvent(x, window, False, NoEventMask, &close);
  XFlush(x);
  XCloseDisplay(x);
  int status = -1;
  for (int wait = 0; wait < 200 && waitpid(editor, &status, WNOHANG) != editor; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!WIFEXITED(status)) Stop(editor);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the window closed cleanly";

  const std::string offscreen = Out("offscreen.png");
  const ToolRun run = Thwonk("editor -o " + offscreen + " --click 600,400 --drag 100,100:140,60:2", false);
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream in(offscreen, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  lice::Image expected;
  ASSERT_TRUE(
      igraphics::DecodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &expected));
  ASSERT_EQ(expected.pixels.size(), shown.size());
  size_t differing = 0;
  for (size_t i = 0; i < shown.size(); ++i) differing += (expected.pixels[i] & 0xFFFFFFu) != shown[i];
  EXPECT_EQ(differing, 0u);
}

}  // namespace

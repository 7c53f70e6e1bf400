// The Windows deliverables' editor in its Win32 window, run under Wine with a display server of the
// test's own as Wine's display: the command-line host for Windows (THWONK_WINDOWS_TOOL, thwonk.exe)
// shows the VST3 view ("HWND") and the VST2 editor (effEditOpen) in a top-level window as a host
// would; real clicks, drags, wheel turns and keys (xdotool) must leave the window showing what the
// offscreen editor shows after the same events, with the menus, the text box and the file dialog
// Windows' own. Skipped unless THWONK_WINDOWS_TOOL names the tool (scripts/windows-check.sh does).
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/tools/WindowRig.h"

namespace {

namespace fs = std::filesystem;
using windowrig::Differing;
using windowrig::Offscreen;
using windowrig::Pixels;

const char* WindowsTool() { return std::getenv("THWONK_WINDOWS_TOOL"); }

#define WINE_NEEDS_TOOL()                                                                         \
  WINDOWRIG_NEEDS_XVFB();                                                                         \
  if (WindowsTool() == nullptr || !fs::exists(WindowsTool()))                                     \
    GTEST_SKIP() << "set THWONK_WINDOWS_TOOL to thwonk.exe (scripts/windows-check.sh runs this)"; \
  if (!windowrig::OnPath("wine")) GTEST_SKIP() << "wine is needed";

// A Linux path as Wine's programs name it (Wine shows the root as drive Z:).
std::string WinePath(const std::string& path) {
  std::string p = "Z:" + path;
  for (char& c : p) c = c == '/' ? '\\' : c;
  return p;
}

// The cell of a control list's row with this index.
std::string ListedCell(const std::string& path, int index, size_t cell) {
  const std::vector<std::string> cells = ControlListRow(ReadToolFile(path), 0, std::to_string(index));
  return cell < cells.size() ? cells[cell] : "";
}

// `wine thwonk.exe editor ARGUMENTS --window` on the display: the host window's inside on the screen
// from the line the tool prints; Shown() is false when no window showed.
class WineEditorRun {
 public:
  explicit WineEditorRun(const std::vector<std::string>& arguments) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> args = {"wine", WindowsTool(), "editor"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    args.insert(args.end(), {"--window", "--quit-after", "120"});
    pid_ = windowrig::Spawn(args, fds[1]);
    close(fds[1]);
    std::string line;
    char c = 0;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    std::smatch found;
    if (std::regex_search(line, found, std::regex("^window 0x[0-9a-f]+ at (-?\\d+),(-?\\d+)"))) {
      left_ = std::stoi(found[1]);
      top_ = std::stoi(found[2]);
      shown_ = true;
    }
    display_ = XOpenDisplay(nullptr);
  }
  ~WineEditorRun() {
    if (display_ != nullptr) XCloseDisplay(display_);
    if (!ended_) windowrig::Stop(pid_);
  }
  WineEditorRun(const WineEditorRun&) = delete;
  WineEditorRun& operator=(const WineEditorRun&) = delete;

  bool Shown() const { return shown_ && display_ != nullptr; }

  // xdotool's pointer move to the editor's point (x, y).
  std::string Move(int x, int y) const {
    return "mousemove --sync " + std::to_string(left_ + x) + " " + std::to_string(top_ + y) + " ";
  }
  static int Xdo(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()); }

  // The screen's pixels where the editor shows.
  Pixels Grab() const {
    Pixels shown;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), left_, top_, windowrig::kEditorWidth,
                              windowrig::kEditorHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return shown;
    for (int y = 0; y < windowrig::kEditorHeight; ++y)
      for (int x = 0; x < windowrig::kEditorWidth; ++x)
        shown.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return shown;
  }
  // Grabs until the screen shows expected or a few seconds passed; the last grab.
  Pixels WaitFor(const Pixels& expected) const {
    Pixels shown;
    for (int attempt = 0; attempt < 80; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(attempt == 0 ? 200 : 100));
      shown = Grab();
      if (Differing(shown, expected) == 0) break;
    }
    return shown;
  }

  // The screen rectangle (x, y, width, height) of a window Wine shows beside the editor's (a popup
  // menu), or all zero.
  std::vector<int> Beside() const {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<int> found(4, 0);
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0)
      return found;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(display_, children[i], &a) == 0 || a.map_state != IsViewable) continue;
      if (a.width <= 1 || a.height <= 1 || (a.x == left_ && a.y == top_)) continue;
      found = {a.x, a.y, a.width, a.height};
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // Closes the host's window as a user does (Alt+F4 over it); true when the tool then ended with
  // status 0.
  bool Close() {
    Xdo(Move(610, 825) + "key alt+F4");
    int status = -1;
    for (int wait = 0; wait < 200 && !ended_; ++wait) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
      if (!ended_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ended_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  int left_ = 0;
  int top_ = 0;
  bool shown_ = false;
  bool ended_ = false;
  Display* display_ = nullptr;
};

constexpr const char* kOff = "mousemove --sync 1390 990 ";  // off the window: no hover, no tooltip

// A drag on a knob and wheel turns on another, a popup menu chosen from by keys, the rename box:
// the same pixels as offscreen each time, and the values in the control list at the end.
void DriveTheEditor(const std::vector<std::string>& format, const std::string& screenshot) {
  const std::string list = Out("controls.txt");
  std::vector<std::string> arguments = format;
  arguments.insert(arguments.end(), {"-o", Out("window.png"), "--dump-controls", list});
  WineEditorRun window(arguments);
  ASSERT_TRUE(window.Shown());
  // The offscreen pictures of the same deliverable, drawn by the Linux tool.
  std::string script;
  for (const std::string& a : format) script += " " + a;
  const auto expect = [&](const std::string& events, const char* what) {
    script += " " + events;
    const Pixels expected = Offscreen(script, "o.png");
    const Pixels shown = window.WaitFor(expected);
    EXPECT_EQ(Differing(shown, expected), 0u) << what;
    return shown;
  };
  expect("", "the editor shows as painted");

  EXPECT_EQ(WineEditorRun::Xdo(window.Move(683, 159) + "mousedown 1 " + window.Move(683, 139) +
                               window.Move(683, 119) + "mouseup 1 " + window.Move(739, 159) +
                               "click 4 click 4 " + kOff),
            0);
  const Pixels turned = expect("--drag 683,159:683,119:2 --wheel 739,159:1 --wheel 739,159:1",
                               "a knob dragged up, another turned up by two wheel notches");
  EXPECT_TRUE(windowrig::WritePng(windowrig::ScreenshotPath(screenshot), turned, windowrig::kEditorWidth,
                                  windowrig::kEditorHeight));

  // Oscillator 1's waveform menu: a click opens Windows' menu below the control, which stays open;
  // a second click chooses entry 3 ("04: QuadPulse"), its rows sharing the menu's height.
  const ToolRun geometry = Thwonk("editor --click 140,135 --log -o " + Out("g.png"), false);
  std::smatch entries;
  ASSERT_TRUE(std::regex_search(geometry.out, entries, std::regex("popup (\\d+) entries"))) << geometry.out;
  EXPECT_EQ(WineEditorRun::Xdo(window.Move(140, 135) + "click 1 " + kOff), 0);
  std::vector<int> menu;
  for (int wait = 0; wait < 50 && (menu = window.Beside())[3] == 0; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_GT(menu[3], 0) << "the menu shows";
  const double row = static_cast<double>(menu[3]) / std::stoi(entries[1]);
  const int rowY = menu[1] + static_cast<int>(row * 3.5);
  EXPECT_EQ(WineEditorRun::Xdo("mousemove --sync " + std::to_string(menu[0] + 40) + " " +
                               std::to_string(rowY) + " click 1 " + kOff),
            0);
  expect("--choose 3 --click 140,135", "entry 3 chosen from the menu");

  // The rename box over the program menu (a right click): typing adds to the name, Enter renames.
  // Keys go to the window under the pointer (no window manager): it stays over the box meanwhile.
  EXPECT_EQ(WineEditorRun::Xdo(window.Move(700, 563) + "click 3"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // A click into the box (Wine's keys reach a window once clicked), End, then typing.
  EXPECT_EQ(WineEditorRun::Xdo(window.Move(680, 563) + "click 1"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(WineEditorRun::Xdo("key End type --delay 30 ' W'"), 0);
  EXPECT_EQ(WineEditorRun::Xdo(std::string("key Return ") + kOff), 0);
  expect("--type 'Basic Bass Drum 1 W' --rclick 700,563", "the program renamed");

  EXPECT_TRUE(window.Close()) << "the window closed cleanly";
  EXPECT_GT(std::stod("0" + ListedCell(list, 16, 7)), 0.2) << "dragged up from 0.2";
  EXPECT_GT(std::stod("0" + ListedCell(list, 17, 7)), 0.25) << "turned up from 0.25";
  EXPECT_EQ(ListedCell(list, 24, 8), "QuadPulse");
  EXPECT_EQ(ListedCell(list, 424, 8), "01: Basic Bass Drum 1 W");
}

TEST(WineEditorWindow, TheVst3ViewInAHostWindowTakesTheMouseMenusAndKeys) {
  WINE_NEEDS_TOOL();
  windowrig::OwnDisplay display;
  ASSERT_GT(display.pid, 0) << "no free display";
  DriveTheEditor({}, "wine-vst3-window.png");
}

TEST(WineEditorWindow, TheVst2EditorOpenedByItsOpcodeTakesTheMouseMenusAndKeys) {
  WINE_NEEDS_TOOL();
  windowrig::OwnDisplay display;
  ASSERT_GT(display.pid, 0) << "no free display";
  DriveTheEditor({"--plugin-format", "vst2"}, "wine-vst2-window.png");
}

TEST(WineEditorWindow, ProgramFilesSaveThroughAnAnswerAndThroughWindowsOwnDialog) {
  WINE_NEEDS_TOOL();
  windowrig::OwnDisplay display;
  ASSERT_GT(display.pid, 0) << "no free display";
  const fs::path folder = Out("programs");
  fs::remove_all(folder);
  fs::create_directories(folder);

  // Answered by the script: the save button writes the file the answer names.
  const std::string picked = (folder / "picked.qf").string();
  const std::string command = std::string("wine ") + WindowsTool() + " editor --set Volume=0.25 --pick '" +
                              WinePath(picked) + "' --click 988,561 -o " + Out("pick.png") +
                              " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(ReadToolFile(picked).find("\nVolume = 0.25;\n"), std::string::npos);

  // Windows' save dialog: the name typed (a full path, no extension) and Enter; the default
  // extension is the first type's.
  WineEditorRun window({"--set", "Volume=0.5", "-o", Out("window.png")});
  ASSERT_TRUE(window.Shown());
  EXPECT_EQ(WineEditorRun::Xdo(window.Move(988, 561) + "click 1"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(windowrig::WritePng(windowrig::ScreenshotPath("wine-save-dialog.png"), window.Grab(),
                                  windowrig::kEditorWidth, windowrig::kEditorHeight));
  EXPECT_EQ(WineEditorRun::Xdo("type --delay 20 '" + WinePath((folder / "dialog").string()) + "'"), 0);
  EXPECT_EQ(WineEditorRun::Xdo("key Return"), 0);
  const fs::path saved = folder / "dialog.qf";
  for (int wait = 0; wait < 100 && ReadToolFile(saved).find("Volume") == std::string::npos; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(ReadToolFile(saved).find("\nVolume = 0.5;\n"), std::string::npos);
  EXPECT_TRUE(window.Close());
  fs::remove_all(folder);
}

}  // namespace

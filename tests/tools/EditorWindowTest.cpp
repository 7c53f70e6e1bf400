// The editor in a real window under a display server of the test's own, shown as a host shows it
// (the "editor" view attached to the tool's window, ticked by its run loop): real pointer events and
// key presses through the XTest extension (xdotool) must leave the window showing exactly what the
// offscreen editor shows after the same scripted events, and closing the window ends the tool
// cleanly.
#include <regex>

#include "tests/tools/WindowRig.h"

namespace {

using windowrig::Differing;
using windowrig::EditorWindowRun;
using windowrig::Offscreen;
using windowrig::Pixels;

// The cells of the control list's row with this index.
std::vector<std::string> ListedControl(const std::string& path, int index) {
  return ControlListRow(ReadToolFile(path), 0, std::to_string(index));
}

constexpr const char* kAway = "mousemove --sync 1390 990";  // off the window: no hover, no tooltip

TEST(EditorWindow, KnobDragAndWheelShowTheOffscreenPixelsAndTheWindowClosesCleanly) {
  WINDOWRIG_NEEDS_XVFB();
  windowrig::OwnDisplay display;
  ASSERT_GT(display.pid, 0) << "no free display";
  const std::string list = Out("controls.txt");
  EditorWindowRun window({"-o", Out("window.png"), "--dump-controls", list});
  ASSERT_NE(window.Window(), 0u);

  // A drag up on the pitch envelope's amount knob and two wheel notches up on its duration knob.
  EXPECT_EQ(EditorWindowRun::Xdo("mousemove --sync 683 159 mousedown 1 mousemove --sync 683 139 "
                                 "mousemove --sync 683 119 mouseup 1"),
            0);
  EXPECT_EQ(EditorWindowRun::Xdo("mousemove --sync 739 159 click 4 click 4 " + std::string(kAway)), 0);
  const Pixels expected = Offscreen("--drag 683,159:683,119:2 --wheel 739,159:1 --wheel 739,159:1", "o.png");
  const Pixels shown = window.WaitFor(expected);
  EXPECT_EQ(Differing(shown, expected), 0u);
  EXPECT_TRUE(window.Close()) << "the window closed cleanly";
  const std::vector<std::string> amount = ListedControl(list, 16);
  const std::vector<std::string> duration = ListedControl(list, 17);
  ASSERT_GE(amount.size(), 8u);
  ASSERT_GE(duration.size(), 8u);
  EXPECT_GT(std::stod(amount[7]), 0.2) << "dragged up from 0.2";
  EXPECT_GT(std::stod(duration[7]), 0.25) << "turned up from 0.25";
}

TEST(EditorWindow, AMenuOpensByAClickAndChoosesByASecondClickOrByDragging) {
  WINDOWRIG_NEEDS_XVFB();
  windowrig::OwnDisplay display;
  ASSERT_GT(display.pid, 0) << "no free display";
  // Where oscillator 1's waveform menu shows its entries, as the offscreen editor tells.
  const ToolRun geometry = Thwonk("editor --click 140,135 --log -o " + Out("g.png"), false);
  std::smatch found;
  const std::regex line(
      "open at (\\d+),(\\d+),(\\d+),(\\d+), entries 0 to \\d+ shown in rows of (\\d+) pixels from y (\\d+)");
  ASSERT_TRUE(std::regex_search(geometry.out, found, line)) << geometry.out;
  const int x = std::stoi(found[1]) + 40;
  const int rowHeight = std::stoi(found[5]);
  const auto y = [&](int entry) { return std::stoi(found[6]) + entry * rowHeight + rowHeight / 2; };
  const auto at = [](int px, int py) { return std::to_string(px) + "," + std::to_string(py); };
  const auto move = [](int px, int py) {
    return "mousemove --sync " + std::to_string(px) + " " + std::to_string(py) + " ";
  };

  const std::string list = Out("controls.txt");
  EditorWindowRun window({"-o", Out("window.png"), "--dump-controls", list});
  ASSERT_NE(window.Window(), 0u);

  // A plain click (press and release) opens the menu and leaves it open.
  EXPECT_EQ(EditorWindowRun::Xdo(move(140, 135) + "click 1 " + kAway), 0);
  const Pixels open = Offscreen("--click 140,135", "open.png");
  Pixels shown = window.WaitFor(open);
  EXPECT_EQ(Differing(shown, open), 0u) << "the menu shows open";
  EXPECT_TRUE(windowrig::WritePng(windowrig::ScreenshotPath("window-menu-open.png"), shown,
                                  windowrig::kEditorWidth, windowrig::kEditorHeight));
  // Escape closes it with nothing chosen.
  EXPECT_EQ(EditorWindowRun::Xdo("key Escape"), 0);
  const Pixels closed = Offscreen("", "closed.png");
  EXPECT_EQ(Differing(window.WaitFor(closed), closed), 0u) << "Escape closed the menu";

  // A click opens it again, a second click on entry 3 chooses "04: QuadPulse".
  EXPECT_EQ(EditorWindowRun::Xdo(move(140, 135) + "click 1 " + move(x, y(3)) + "click 1 " + kAway), 0);
  const Pixels chosen = Offscreen("--click 140,135 --click " + at(x, y(3)), "chosen.png");
  EXPECT_EQ(Differing(window.WaitFor(chosen), chosen), 0u) << "entry 3 chosen";

  // Press on the menu, drag onto entry 5 and release there: "06: Triangle".
  EXPECT_EQ(EditorWindowRun::Xdo(move(140, 135) + "mousedown 1 " + move(x, y(2)) + move(x, y(5)) +
                                 "mouseup 1 " + kAway),
            0);
  const Pixels dragged = Offscreen(
      "--click 140,135 --click " + at(x, y(3)) + " --drag 140,135:" + at(x, y(5)) + ":2", "dragged.png");
  EXPECT_EQ(Differing(window.WaitFor(dragged), dragged), 0u) << "entry 5 chosen by dragging";
  EXPECT_TRUE(window.Close()) << "the window closed cleanly";
  const std::vector<std::string> menu = ListedControl(list, 24);
  ASSERT_GE(menu.size(), 9u);
  EXPECT_EQ(menu[8], "Triangle");
}

TEST(EditorWindow, TheCurveMenuAndTheLongProgramMenuShowAsOffscreen) {
  WINDOWRIG_NEEDS_XVFB();
  windowrig::OwnDisplay display;
  ASSERT_GT(display.pid, 0) << "no free display";
  EditorWindowRun window({"-o", Out("window.png"), "--program", "100"});
  ASSERT_NE(window.Window(), 0u);
  const struct {
    const char* xdo;
    const char* script;
    const char* screenshot;
  } menus[] = {
      // The curve editor's menu, by a right click (press and release).
      {"mousemove --sync 900 450 click 3 ", "--rclick 900,450", "window-curve-menu.png"},
      // 128 programs: above the strip, scrolled to the checked program 101.
      {"mousemove --sync 700 563 click 1 ", "--click 700,563", "window-program-menu.png"},
  };
  for (const auto& m : menus) {
    const Pixels expected = Offscreen(std::string("--program 100 ") + m.script, "o.png");
    EXPECT_EQ(EditorWindowRun::Xdo(m.xdo + std::string(kAway)), 0);
    const Pixels shown = window.WaitFor(expected);
    EXPECT_EQ(Differing(shown, expected), 0u) << m.script;
    EXPECT_TRUE(windowrig::WritePng(windowrig::ScreenshotPath(m.screenshot), shown, windowrig::kEditorWidth,
                                    windowrig::kEditorHeight));
    EXPECT_EQ(EditorWindowRun::Xdo("key Escape"), 0);
  }
  const Pixels closed = Offscreen("--program 100", "closed.png");
  EXPECT_EQ(Differing(window.WaitFor(closed), closed), 0u) << "nothing chosen";
  EXPECT_TRUE(window.Close());
}

TEST(EditorWindow, TheRenameBoxTakesTypedKeys) {
  WINDOWRIG_NEEDS_XVFB();
  windowrig::OwnDisplay display;
  ASSERT_GT(display.pid, 0) << "no free display";
  const std::string list = Out("controls.txt");
  EditorWindowRun window({"-o", Out("window.png"), "--dump-controls", list});
  ASSERT_NE(window.Window(), 0u);
  // A right click on the program menu opens the box with the name; typing adds to its end.
  EXPECT_EQ(EditorWindowRun::Xdo("mousemove --sync 700 563 click 3 " + std::string(kAway)), 0);
  EXPECT_EQ(EditorWindowRun::Xdo("type --delay 20 ' X'"), 0);
  EXPECT_EQ(EditorWindowRun::Xdo("key BackSpace type Y"), 0);
  const std::string name = "Basic Bass Drum 1 Y";
  const Pixels typing =
      Offscreen("--rclick 700,563 --key space --key X --key BackSpace --key Y", "typing.png");
  EXPECT_EQ(Differing(window.WaitFor(typing), typing), 0u) << "the box shows what was typed";
  EXPECT_EQ(EditorWindowRun::Xdo("key Return"), 0);
  const Pixels renamed = Offscreen("--rclick 700,563 --type '" + name + "'", "renamed.png");
  EXPECT_EQ(Differing(window.WaitFor(renamed), renamed), 0u);
  EXPECT_TRUE(window.Close());
  const std::vector<std::string> menu = ListedControl(list, 424);
  ASSERT_GE(menu.size(), 9u);
  EXPECT_EQ(menu[8], "01: " + name);
}

TEST(EditorWindow, ALinkThatCannotOpenShowsANotice) {
  WINDOWRIG_NEEDS_XVFB();
  windowrig::OwnDisplay display;
  ASSERT_GT(display.pid, 0) << "no free display";
  // No opener on the tool's path, whatever the machine has.
  EditorWindowRun window({"-o", Out("window.png"), "--page", "about"}, {"PATH=/nonexistent"});
  ASSERT_NE(window.Window(), 0u);
  // Made first: the notice shows for four seconds only.
  const Pixels expected = Offscreen("--page about --click 990,760 --web fail --web fail", "o.png");
  EXPECT_EQ(EditorWindowRun::Xdo("mousemove --sync 990 760 click 1 " + std::string(kAway)), 0);
  const Pixels shown = window.WaitFor(expected);
  EXPECT_EQ(Differing(shown, expected), 0u);
  EXPECT_TRUE(windowrig::WritePng(windowrig::ScreenshotPath("window-link-notice.png"), shown,
                                  windowrig::kEditorWidth, windowrig::kEditorHeight));
  EXPECT_TRUE(window.Close());
}

}  // namespace

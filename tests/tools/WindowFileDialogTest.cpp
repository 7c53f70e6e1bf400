// The program file dialog in a real window under a display server of the test's own, driven by real
// clicks and typed keys (xdotool): a program saved by typing a name and pressing Save (and Replace)
// holds the sound's values and leaves a backup of the old file; loading it back through the dialog
// restores the sound. The open dialog shows what the offscreen editor shows after the same events.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/igraphics/FileDialog.h"
#include "tests/tools/ToolRun.h"
#include "tests/tools/WindowRig.h"

namespace {

namespace fs = std::filesystem;
using igraphics::FileDialog;
using windowrig::Differing;
using windowrig::EditorWindowRun;
using windowrig::Pixels;

constexpr int kWindowVolume = 137;
constexpr const char* kWindowAway = "mousemove --sync 1390 990";

// Row i of the dialog's list as "X Y" for xdotool and "X,Y" for the offscreen script.
int RowX() { return (windowrig::kEditorWidth - FileDialog::kWidth) / 2 + FileDialog::kListLeft + 120; }
int RowY(int i) {
  return (windowrig::kEditorHeight - FileDialog::kHeight) / 2 + FileDialog::kBoxTop + 2 +
         i * FileDialog::kRowHeight + FileDialog::kRowHeight / 2;
}
std::string Click(int i) {
  return "mousemove --sync " + std::to_string(RowX()) + " " + std::to_string(RowY(i)) + " click 1";
}
std::string Point(int i) { return std::to_string(RowX()) + "," + std::to_string(RowY(i)); }

TEST(WindowFileDialog, SavesByTypingANameAndLoadsItBack) {
  WINDOWRIG_NEEDS_XVFB();
  windowrig::OwnDisplay display;
  ASSERT_GT(display.pid, 0) << "no free display";
  // HOME, where the dialog opens, holds sounds/kick.qf already.
  const fs::path home = Out("home");
  fs::remove_all(home);
  fs::create_directories(home / "sounds");
  std::ofstream(home / "sounds" / "kick.qf") << "Name = Old Kick;\n";
  const std::string saved = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  setenv("HOME", home.c_str(), 1);

  {
    EditorWindowRun window({"-o", Out("save.png"), "--set", "Volume=0.25"});
    ASSERT_NE(window.Window(), 0u);
    // Save, into "sounds/" (row 1 after ".."), the name typed.
    EXPECT_EQ(EditorWindowRun::Xdo("mousemove --sync 988 561 click 1 " + Click(1) + " " + kWindowAway), 0);
    EXPECT_EQ(EditorWindowRun::Xdo("type --delay 20 kick"), 0);
    const Pixels typed = windowrig::Offscreen(
        "--set Volume=0.25 --click 988,561 --click " + Point(1) + " --text kick", "typed.png");
    const Pixels shown = window.WaitFor(typed);
    EXPECT_EQ(Differing(shown, typed), 0u) << "the window shows the offscreen dialog";
    windowrig::WritePng(windowrig::ScreenshotPath("window-file-dialog.png"), shown, windowrig::kEditorWidth,
                        windowrig::kEditorHeight);
    // Enter asks before replacing kick.qf; Enter again replaces it.
    EXPECT_EQ(EditorWindowRun::Xdo("key Return"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadToolFile(home / "sounds" / "kick.qf"), "Name = Old Kick;\n");
    EXPECT_EQ(EditorWindowRun::Xdo("key Return"), 0);
    for (int wait = 0;
         wait < 100 && ReadToolFile(home / "sounds" / "kick.qf").find("Volume") == std::string::npos; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(window.Close());
  }
  EXPECT_NE(ReadToolFile(home / "sounds" / "kick.qf").find("\nVolume = 0.25;\n"), std::string::npos);
  std::vector<fs::path> backups;
  for (const auto& entry : fs::directory_iterator(home / "sounds"))
    if (entry.path().filename() != "kick.qf") backups.push_back(entry.path());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].filename().string().rfind("kick_", 0), 0u);
  EXPECT_EQ(ReadToolFile(backups[0]), "Name = Old Kick;\n");

  {
    // A fresh instance (the default volume) loads it: Load, into "sounds/", a double click on
    // "kick.qf" (row 1, before its backup).
    const std::string list = Out("controls.txt");
    EditorWindowRun window({"-o", Out("load.png"), "--dump-controls", list});
    ASSERT_NE(window.Window(), 0u);
    EXPECT_EQ(EditorWindowRun::Xdo("mousemove --sync 938 561 click 1 " + Click(1)), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(EditorWindowRun::Xdo("mousemove --sync " + std::to_string(RowX()) + " " +
                                   std::to_string(RowY(1)) + " click --repeat 2 --delay 80 1 " + kWindowAway),
              0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(window.Close());
    EXPECT_EQ(ValueOfParameter(ReadToolFile(list), kWindowVolume), "0.25");
  }
  setenv("HOME", saved.c_str(), 1);
  fs::remove_all(home);
}

}  // namespace

// The program and curve files through the editor's own file dialog, driven by `thwonk editor`'s
// clicks and keys as a user drives it: browse into a folder, type a name, save over a file after the
// question, load it back, export a curve, and the refusals on the dialog's message line. The dialog's
// pictures go into the build tree (screenshots/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/igraphics/FileDialog.h"
#include "tests/tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using igraphics::FileDialog;

// The editor's size and its program strip's buttons.
constexpr int kEditorWidth = 1220;
constexpr int kEditorHeight = 835;
const char* const kLoadButton = "938,561";
const char* const kSaveButton = "988,561";
const char* const kCurveEditor = "900,450";
constexpr int kExportCurveEntry = 7;

// The middle of row i of the dialog's list, as the editor centres the dialog.
std::string DialogRow(int i) {
  const int left = (kEditorWidth - FileDialog::kWidth) / 2;
  const int top = (kEditorHeight - FileDialog::kHeight) / 2;
  return std::to_string(left + FileDialog::kListLeft + 120) + "," +
         std::to_string(top + FileDialog::kBoxTop + 2 + i * FileDialog::kRowHeight +
                        FileDialog::kRowHeight / 2);
}

// HOME is a folder of the test's own, where every dialog opens; sounds/kick.qf is there already.
struct Home {
  fs::path root = Out("home");
  std::string saved;
  Home() {
    fs::remove_all(root);
    fs::create_directories(root / "sounds");
    std::ofstream(root / "sounds" / "kick.qf") << "Name = Old Kick;\n";
    if (const char* home = std::getenv("HOME")) saved = home;
    setenv("HOME", root.c_str(), 1);
  }
  ~Home() {
    setenv("HOME", saved.c_str(), 1);
    fs::remove_all(root);
  }
};

std::string Screenshot(const std::string& name) {
  fs::create_directories(THWONK_SCREENSHOT_DIR);
  return std::string(THWONK_SCREENSHOT_DIR) + "/" + name;
}

constexpr int kVolume = 137;

TEST(ThwonkFileDialog, SavesOverAFileAfterTheQuestionAndLoadsItBack) {
  Home home;
  // The save dialog opens in home; "sounds/" is the second row after "..".
  const ToolRun asked =
      Thwonk(std::string("editor --set Volume=0.25 --click ") + kSaveButton + " --click " + DialogRow(1) +
                 " --text kick --key Return -o " + Screenshot("file-dialog-replace.png"),
             false);
  ASSERT_EQ(asked.status, 0) << asked.err;
  EXPECT_EQ(ReadToolFile((home.root / "sounds" / "kick.qf").string()), "Name = Old Kick;\n");  // only asked

  const ToolRun saved =
      Thwonk(std::string("editor --set Volume=0.25 --click ") + kSaveButton + " --click " + DialogRow(1) +
                 " --text kick --key Return --key Return --log -o " + Out("s.png"),
             false);
  ASSERT_EQ(saved.status, 0) << saved.err;
  const std::string kick = (home.root / "sounds" / "kick.qf").string();
  EXPECT_NE(saved.out.find("(dialog): \"" + kick + "\""), std::string::npos) << saved.out;
  EXPECT_NE(ReadToolFile(kick).find("\nVolume = 0.25;\n"), std::string::npos);
  // The old file is kept as kick_YYYYMMDD_HHMMSS.qf beside it.
  std::vector<std::string> backups;
  for (const auto& entry : fs::directory_iterator(home.root / "sounds"))
    if (entry.path().filename() != "kick.qf") backups.push_back(entry.path().string());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(fs::path(backups[0]).filename().string().size(), std::string("kick_20240305_070809.qf").size());
  EXPECT_EQ(ReadToolFile(backups[0]), "Name = Old Kick;\n");

  // Loaded back through the load dialog: into "sounds/", then a double click on "kick.qf" (row 1,
  // before its backup). The default program's volume is not 0.25.
  const std::string list = Out("controls.txt");
  const ToolRun loaded =
      Thwonk(std::string("editor --click ") + kLoadButton + " --click " + DialogRow(1) + " --dblclick " +
                 DialogRow(1) + " --dump-controls " + list + " -o " + Out("l.png"),
             false);
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_EQ(ValueOfParameter(ReadToolFile(list), kVolume), "0.25");
  ASSERT_EQ(Thwonk("editor --dump-controls " + list + " -o " + Out("d.png"), false).status, 0);
  EXPECT_NE(ValueOfParameter(ReadToolFile(list), kVolume), "0.25");
}

TEST(ThwonkFileDialog, ShowsWhyAFileCannotBeWrittenOrReadAndExportsCurves) {
  Home home;
  // A folder the program file cannot be created in: the dialog stays open with the message.
  const ToolRun unwritable =
      Thwonk(std::string("editor --click ") + kSaveButton + " --text /proc/kick --key Return --log -o " +
                 Screenshot("file-dialog-message.png"),
             false);
  ASSERT_EQ(unwritable.status, 0) << unwritable.err;
  EXPECT_NE(unwritable.out.find("log: cannot write program file '/proc/kick.qf'"), std::string::npos)
      << unwritable.out;
  // A file far too large to be a program is refused, and nothing changes.
  {
    std::ofstream big(home.root / "big.qf");
    big << std::string((1 << 20) + 1, 'x');
  }
  const ToolRun tooLarge = Thwonk(
      std::string("editor --click ") + kLoadButton + " --text big.qf --key Return --log -o " + Out("b.png"),
      false);
  ASSERT_EQ(tooLarge.status, 0) << tooLarge.err;
  EXPECT_NE(tooLarge.out.find("is larger than 1 MB"), std::string::npos) << tooLarge.out;

  // The curve menu's export opens the "Export curve" dialog; a name gets ".csv".
  const ToolRun exported =
      Thwonk(std::string("editor --rclick ") + kCurveEditor + " --choose " +
                 std::to_string(kExportCurveEntry) + " --text curve --key Return -o " + Out("c.png"),
             false);
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string curve = ReadToolFile((home.root / "curve.csv").string());
  EXPECT_EQ(std::count(curve.begin(), curve.end(), ','), 511);
}

TEST(ThwonkFileDialog, PictureOfTheSaveDialog) {
  Home home;
  fs::create_directories(home.root / "Curves");
  std::ofstream(home.root / "bass.bgp") << "Name = Bass;\n";
  const std::string png = Screenshot("file-dialog.png");
  const ToolRun run = Thwonk(std::string("editor --click ") + kSaveButton + " --click " + DialogRow(3) +
                                 " --key ctrl+a --text \"deep kick\" -o " + png,
                             false);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(png));
}

}  // namespace

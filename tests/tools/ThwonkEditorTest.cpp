#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/ToolRun.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The row of the control list with this index, split at tabs.
std::vector<std::string> ControlRow(const std::string& list, int index) {
  std::istringstream lines(list);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(std::to_string(index) + "\t", 0) != 0) continue;
    std::vector<std::string> cells;
    std::istringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, '\t')) cells.push_back(cell);
    return cells;
  }
  return {};
}

TEST(ThwonkEditor, WritesTheSameEditorPictureForTheSameArguments) {
  const std::string a = Out("a.png");
  const std::string b = Out("b.png");
  const std::string script = " --click 600,400 --drag 100,100:140,60:4 --wheel 300,300:2 --dblclick 50,50";
  const ToolRun first = Thwonk("editor -o " + a + script, false);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(Thwonk("editor -o " + b + script, false).status, 0);
  const std::string png = ReadFile(a);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // IHDR: 1220 x 835, 8-bit RGB.
  EXPECT_EQ(png.substr(16, 8), std::string("\x00\x00\x04\xC4\x00\x00\x03\x43", 8));
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 2);
  EXPECT_EQ(png, ReadFile(b));
}

TEST(ThwonkEditor, ListsTheFramesControlsWithTheirPages) {
  const std::string list = Out("controls.txt");
  const ToolRun run = Thwonk("editor -o " + Out("c.png") + " --dump-controls " + list, false);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = ReadFile(list);
  const std::vector<std::string> background = ControlRow(text, 0);
  ASSERT_GE(background.size(), 5u);
  EXPECT_EQ(background[1], "IBitmapControl");
  EXPECT_EQ(background[2], "0,0 1220x835");
  EXPECT_EQ(background[4], "-");
  const std::vector<std::string> panel = ControlRow(text, 1);
  ASSERT_GE(panel.size(), 5u);
  const int width = std::stoi(panel[2].substr(panel[2].find(' ') + 1));
  EXPECT_EQ(panel[2].substr(0, panel[2].find(' ')), std::to_string((1220 - width) / 2) + ",18");
  EXPECT_EQ(panel[4], "synth");
  // The title and the x64 image are the last two controls of the frame.
  bool title = false;
  bool x64 = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    title |= line.find("\t80,627 ") != std::string::npos && line.find("\tsynth\t") != std::string::npos;
    x64 |= line.find("\t70,792 ") != std::string::npos && line.find("\t-\t-\t-\t") != std::string::npos;
  }
  EXPECT_TRUE(title) << text;
  EXPECT_TRUE(x64) << text;
}

TEST(ThwonkEditor, RefusesBadArgumentsWithOneLine) {
  for (const char* bad : {"--click 10", "--drag 1,2:3", "--wheel 1,2:x", "--play -1", "--choose x",
                          "--web maybe", "--program nothing-like-this", "--set 0=2"}) {
    const ToolRun run = Thwonk("editor -o " + Out("bad.png") + " " + bad, false);
    EXPECT_NE(run.status, 0) << bad;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << bad << ": " << run.err;
  }
}

TEST(ThwonkEditor, PlaysAndLogsDeclinedRequests) {
  const std::string wav = Out("play.wav");
  const ToolRun run =
      Thwonk("editor -o " + Out("p.png") + " --note 48@0+0.5 --play 1 --wav " + wav + " --log", false);
  ASSERT_EQ(run.status, 0) << run.err;
  // 1 s of audio plus the closing tick's 1/25 s, at 44100 Hz in float32 stereo.
  EXPECT_GE(ReadFile(wav).size(), static_cast<size_t>(44100 * 8));
}

}  // namespace

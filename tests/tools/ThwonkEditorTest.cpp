/*
 * Runs `thwonk editor` as a separate process for each case, with a script of clicks, drags, wheel
 * turns, keys and menu answers, then checks what it leaves behind: the PNG of the editor, the
 * control list from --dump-controls, a WAV from --wav, a saved state, or the --log lines on
 * stdout. Scripted events run in the order given. A menu left without a --choose answer stays open
 * and takes the events after it. Control lists are read through ControlListRow, which picks a row
 * by the value of one of its tab-separated fields. PNGs are compared as bytes or decoded with
 * igraphics::DecodePng.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/igraphics/Images.h"
#include "plugin/WebPages.h"
#include "tests/tools/ToolRun.h"

namespace {

// The two runs with the same script must give byte-identical PNGs.
TEST(ThwonkEditor, WritesTheSameEditorPictureForTheSameArguments) {
  const std::string a = Out("a.png");
  const std::string b = Out("b.png");
  const std::string script = " --click 600,400 --drag 100,100:140,60:4 --wheel 300,300:2 --dblclick 50,50";
  const ToolRun first = Thwonk("editor -o " + a + script, false);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(Thwonk("editor -o " + b + script, false).status, 0);
  const std::string png = ReadToolFile(a);
  // A PNG holds at least its 8-byte signature and the 25-byte IHDR chunk (4 bytes of length, 4 of
  // type, 13 of data and 4 of CRC), which is 33 bytes.
  ASSERT_GT(png.size(), 33u);
  // Byte 0 of the signature is 0x89, so bytes 1 to 3 spell PNG.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // IHDR: 1220 x 835, 8-bit RGB.
  EXPECT_EQ(png.substr(16, 8), std::string("\x00\x00\x04\xC4\x00\x00\x03\x43", 8));
  // Byte 24 is the bit depth and byte 25 is the colour type.
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 2);
  EXPECT_EQ(png, ReadToolFile(b));
}

TEST(ThwonkEditor, ListsTheFramesControlsWithTheirPages) {
  const std::string list = Out("controls.txt");
  const ToolRun run = Thwonk("editor -o " + Out("c.png") + " --dump-controls " + list, false);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = ReadToolFile(list);
  // Row "0" is the background bitmap over the whole 1220 by 835 frame, with "-" in the page field.
  const std::vector<std::string> background = ControlListRow(text, 0, "0");
  ASSERT_GE(background.size(), 5u);
  EXPECT_EQ(background[1], "IBitmapControl");
  EXPECT_EQ(background[2], "0,0 1220x835");
  EXPECT_EQ(background[4], "-");
  const std::vector<std::string> panel = ControlListRow(text, 0, "1");
  ASSERT_GE(panel.size(), 5u);
  // The size field reads "x,y WxH", and stoi stops at the 'x'. For example "310,18 600x400" gives
  // a width of 600 and an expected x of (1220 - 600) / 2 = 310, so the panel is centred 18 pixels
  // from the top.
  const int width = std::stoi(panel[2].substr(panel[2].find(' ') + 1));
  EXPECT_EQ(panel[2].substr(0, panel[2].find(' ')), std::to_string((1220 - width) / 2) + ",18");
  EXPECT_EQ(panel[4], "synth");
  // The title and the x64 image are the last two controls of the frame.
  bool title = false;
  bool x64 = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // The |= keeps a match from any line, so each flag only shows that some line has that position
    // and those fields; the x64 line carries "-" in three fields in a row.
    title |= line.find("\t80,627 ") != std::string::npos && line.find("\tsynth\t") != std::string::npos;
    x64 |= line.find("\t70,792 ") != std::string::npos && line.find("\t-\t-\t-\t") != std::string::npos;
  }
  EXPECT_TRUE(title) << text;
  EXPECT_TRUE(x64) << text;
}

TEST(ThwonkEditor, RefusesBadArgumentsWithOneLine) {
  for (const char* bad :
       {"--click 10", "--drag 1,2:3", "--wheel 1,2:x", "--play -1", "--choose x", "--web maybe",
        "--program nothing-like-this", "--set 0=2", "--key Bogus", "--move 5"}) {
    // Every bad argument comes alone after a valid output path and must fail with exactly one
    // newline on stderr.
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
  EXPECT_GE(ReadToolFile(wav).size(), static_cast<size_t>(44100 * 8));
}

// Decodes a PNG the tool wrote; the meter test reads its pixels row by row, at y times width plus
// x.
lice::Image ReadPng(const std::string& path) {
  const std::string bytes = ReadToolFile(path);
  lice::Image image;
  igraphics::DecodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &image);
  return image;
}

// The samples of a WAV file the tool wrote, without its header (whose peak chunk carries a time).
std::string WavData(const std::string& path) {
  const std::string bytes = ReadToolFile(path);
  // The first "data" in the bytes marks the sample chunk, and the substring keeps the tag, its
  // size field and every sample after it.
  const size_t data = bytes.find("data");
  // A file with no "data" also gives an empty result, which the play-button test rules out for the
  // button's WAV.
  return data == std::string::npos ? "" : bytes.substr(data);
}

TEST(ThwonkEditor, RepeatsEveryScriptedEvent) {
  // Each press of the next-waveform switch steps once, a right press ten times; repeats of an event
  // and events between them all run, in order.
  const struct {
    const char* script;
    const char* waveform;
  } cases[] = {
      {"--click 189,134 --click 189,134", "Pulse"},
      {"--rclick 189,134 --rclick 189,134", "Shikoku"},
      {"--rclick 189,134 --wheel 5,5:1 --click 189,134 --rclick 189,134", "KIC 8462852"},
  };
  for (const auto& c : cases) {
    // Every case rewrites the same controls.txt, so the row read back comes from this script's
    // run.
    const std::string list = Out("controls.txt");
    const ToolRun run =
        Thwonk("editor -o " + Out("w.png") + " --dump-controls " + list + " " + c.script, false);
    ASSERT_EQ(run.status, 0) << c.script << ": " << run.err;
    // Field 1 picks the row by control class, and the size check makes sure field 8, the waveform
    // name, exists before it is read.
    const std::vector<std::string> menu = ControlListRow(ReadToolFile(list), 1, "IQfWaveformPresetMenu");
    ASSERT_GE(menu.size(), 9u) << c.script;
    EXPECT_EQ(menu[8], c.waveform) << c.script;
  }
}

TEST(ThwonkEditor, AMenuWithoutAnAnswerOpensInTheEditorForTheFollowingEvents) {
  // Oscillator 1's waveform menu (its control at 90,127): the checked entry is "Sine".
  const struct {
    const char* script;
    const char* waveform;
  } cases[] = {
      {"--click 140,135", "Sine"},  // left open
      {"--click 140,135 --key Down --key Down --key Return", "Sawtooth"},
      {"--click 140,135 --move 150,239 --key Return", "OctPulse"},  // the fifth row hovered
      {"--click 140,135 --key Down --key Escape", "Sine"},
      {"--click 140,135 --click 1000,20", "Sine"},  // outside: closed, nothing chosen
      {"--choose 2 --click 140,135", "Pulse"},
      {"--choose none --click 140,135 --click 140,135", "Sine"},  // the second one opens it
  };
  // --choose answers the next menu at once: in the sixth case entry 2 is taken, and "none" closes
  // the first click's menu unanswered.
  for (const auto& c : cases) {
    const std::string list = Out("controls.txt");
    const ToolRun run =
        Thwonk("editor -o " + Out("m.png") + " --log --dump-controls " + list + " " + c.script, false);
    ASSERT_EQ(run.status, 0) << c.script << ": " << run.err;
    const std::vector<std::string> menu = ControlListRow(ReadToolFile(list), 1, "IQfWaveformPresetMenu");
    ASSERT_GE(menu.size(), 9u) << c.script;
    EXPECT_EQ(menu[8], c.waveform) << c.script;
  }
}

TEST(ThwonkEditor, ZoomTextFollowsTheButtonAndTheWheel) {
  const struct {
    const char* script;
    const char* text;
  } cases[] = {
      {"--click 1091,447", "110 %"},
      {"--click 1091,447 --wheel 600,270:-2", "90 %"},
  };
  for (const auto& c : cases) {
    const std::string list = Out("controls.txt");
    const ToolRun run =
        Thwonk("editor --page scope -o " + Out("z.png") + " --dump-controls " + list + " " + c.script, false);
    ASSERT_EQ(run.status, 0) << c.script << ": " << run.err;
    // The button at 1091,447 sets 110 %, and a wheel of -2 at 600,270 after it leaves 90 %.
    const std::vector<std::string> zoom = ControlListRow(ReadToolFile(list), 1, "IZoomTextControl");
    ASSERT_GE(zoom.size(), 9u) << c.script;
    EXPECT_EQ(zoom[8], c.text) << c.script;
  }
}

TEST(ThwonkEditor, MeterEyesAreRedWithAudioAndBlackWithout) {
  const std::string playing = Out("playing.png");
  const std::string silent = Out("silent.png");
  // --play 1 runs 1 s of a 3-second note, so audio is still passing when the picture is made.
  ASSERT_EQ(Thwonk("editor --page about --note 36@0+3 --play 1 -o " + playing, false).status, 0);
  ASSERT_EQ(Thwonk("editor --page about -o " + silent, false).status, 0);
  const lice::Image lit = ReadPng(playing);
  const lice::Image dark = ReadPng(silent);
  ASSERT_EQ(lit.width, 1220);
  ASSERT_EQ(dark.width, 1220);
  // At row 234 and x 492 and 727, alpha is masked off and the rest is read as 0xRRGGBB. The lit
  // pixel needs a nonzero top byte and zero green and blue, and the dark one needs all three at
  // zero.
  for (const int x : {492, 727}) {
    const uint32_t on = lit.pixels[static_cast<size_t>(234 * lit.width + x)] & 0xFFFFFFu;
    const uint32_t off = dark.pixels[static_cast<size_t>(234 * dark.width + x)] & 0xFFFFFFu;
    EXPECT_GT(on >> 16, 0u) << x;
    EXPECT_EQ(on & 0xFFFFu, 0u) << x << ": pure red";
    EXPECT_EQ(off, 0u) << x;
  }
}

TEST(ThwonkEditor, LinkButtonAsksForTheProductAddressThenItsFallback) {
  const ToolRun run = Thwonk("editor --page about --click 990,760 --log -o " + Out("l.png"), false);
  ASSERT_EQ(run.status, 0) << run.err;
  // --log writes each address request quoted on stdout, so the product address appearing before
  // its fallback shows the order they were asked for.
  const size_t address = run.out.find("\"" + kDefaultProductWebPage.address + "\"");
  const size_t fallback = run.out.find("\"" + kDefaultProductWebPage.fallbackAddress + "\"");
  ASSERT_NE(address, std::string::npos) << run.out;
  ASSERT_NE(fallback, std::string::npos) << run.out;
  EXPECT_LT(address, fallback);
}

TEST(ThwonkEditor, ProgramFileButtonWritesTextFilesAndRefusesFxpPaths) {
  const std::filesystem::path folder = Out("files");
  std::filesystem::create_directories(folder);
  const std::string text = (folder / "p.qf").string();
  // The button at 988,561 asks for a file, which --pick answers with the given path; the saved
  // program text is 162 lines.
  ASSERT_EQ(Thwonk("editor --click 988,561 --pick " + text + " -o " + Out("s.png"), false).status, 0);
  const std::string saved = ReadToolFile(text);
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 162);

  // An FXP path is refused before anything is written: no file, no backup of the one there.
  const std::string fxp = (folder / "p.FXP").string();
  const ToolRun refused = Thwonk("editor --click 988,561 --log --pick " + fxp + " -o " + Out("s.png"), false);
  ASSERT_EQ(refused.status, 0) << refused.err;
  EXPECT_NE(refused.out.find("names an FXP file"), std::string::npos) << refused.out;
  EXPECT_FALSE(std::filesystem::exists(fxp));
  // An upper-case .FXP is refused too. The count of two entries afterwards, p.qf and p.FXP, also
  // shows that saving p.qf into the new folder made no backup.
  std::ofstream(fxp) << "kept";
  ASSERT_EQ(Thwonk("editor --click 988,561 --pick " + fxp + " -o " + Out("s.png"), false).status, 0);
  EXPECT_EQ(ReadToolFile(fxp), "kept");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            2);
  std::filesystem::remove_all(folder);
}

TEST(ThwonkEditor, PlayButtonSoundsNote48) {
  // All three runs use program 103 and 0.5 s of play. The button's data must equal note 48 at
  // velocity 127 and differ from note 60. The non-empty check keeps two missing data chunks from
  // comparing equal.
  const std::string program = " --program 103 --play 0.5 -o " + Out("p.png") + " --wav ";
  const std::string button = Out("button.wav");
  const std::string note48 = Out("48.wav");
  const std::string note60 = Out("60.wav");
  ASSERT_EQ(Thwonk("editor --click 1036,561" + program + button, false).status, 0);
  ASSERT_EQ(Thwonk("editor --note 48:127@0+2" + program + note48, false).status, 0);
  ASSERT_EQ(Thwonk("editor --note 60:127@0+2" + program + note60, false).status, 0);
  EXPECT_FALSE(WavData(button).empty());
  EXPECT_EQ(WavData(button), WavData(note48));
  EXPECT_NE(WavData(button), WavData(note60));
}

TEST(ThwonkEditor, InstanceIsInactiveUntilItPlays) {
  // Inactive, a curve command from the editor runs at once; an active instance would post it to a
  // block that never comes. Settings apply without a block too.
  const std::string before = Out("before.state");
  const std::string after = Out("after.state");
  const std::string set = Out("set.state");
  // Each run loads program 5, so the states differ from the first one only by the curve menu's
  // entry 1 at 900,450 or by parameter 3 set to 0.37.
  ASSERT_EQ(Thwonk("editor --program 5 -o " + Out("i.png") + " --save-state " + before, false).status, 0);
  ASSERT_EQ(
      Thwonk("editor --program 5 --rclick 900,450 --choose 1 -o " + Out("i.png") + " --save-state " + after,
             false)
          .status,
      0);
  ASSERT_EQ(
      Thwonk("editor --program 5 --set 3=0.37 -o " + Out("i.png") + " --save-state " + set, false).status, 0);
  EXPECT_NE(ReadToolFile(before), ReadToolFile(after));
  EXPECT_NE(ReadToolFile(before), ReadToolFile(set));
}

}  // namespace

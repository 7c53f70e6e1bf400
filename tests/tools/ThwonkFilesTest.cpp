// The command-line host's state, program and curve files, on the instrument's own deliverable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/FileHelpers.h"
#include "tests/tools/ToolRun.h"

namespace fs = std::filesystem;

namespace {

constexpr bool kInstrument = false;  // run on the instrument, not the fake deliverable

// Each render is 0.05 s into the same out.wav, so the file options under test decide the result.
ToolRun Render(const std::string& arguments) {
  return Thwonk("render -o " + Out("out.wav") + " --seconds 0.05 " + arguments, kInstrument);
}

// The value text of a program file's line for key.
std::string LineValue(const std::string& text, const std::string& key) {
  // The key must follow a newline, so a key on the first line is not found. For "\nVolume =
  // 0.3;\n" the value starts 6 + 4 characters past the newline (1 for the newline, 3 for " = ")
  // and ends before ";\n", which gives "0.3".
  const size_t start = text.find("\n" + key + " = ");
  // An absent key gives an empty string.
  if (start == std::string::npos) return {};
  const size_t value = start + key.size() + 4;
  return text.substr(value, text.find(";\n", value) - value);
}

}  // namespace

TEST(ThwonkFiles, StateAndProgramFilesComeBackAsTheyWereSaved) {
  const std::string state = Out("state.bin"), again = Out("again.bin");
  const std::string program = Out("kick.txt");
  // Left by an earlier run, the file would be backed up by the first save.
  fs::remove(program);
  ToolRun run = Render("--program 3 --set Volume=0.3 --save-state " + state + " --save-program " + program);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fs::file_size(state), 5376u);
  const std::string saved = ReadAll(program);
  EXPECT_EQ(LineValue(saved, "Volume"), "0.3");

  // Restoring the saved state and saving it again must give identical bytes.
  run = Render("--state " + state + " --save-state " + again);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadAll(again), ReadAll(state));

  // Loading the file and saving over it keeps the old file as a time-stamped backup.
  run = Render("--program-file " + program + " --save-program " + program);
  ASSERT_EQ(run.status, 0) << run.err;
  // Loading the program and saving it back unchanged must leave the same text.
  EXPECT_EQ(ReadAll(program), saved);
  // The file name of Out("kick_") is the backup prefix. A backup name adds 15 characters of time
  // stamp (8 for the date, 1 for the underscore, 6 for the time) and 4 for ".txt".
  const std::string stem = fs::path(Out("kick_")).filename().string();
  int backups = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(program).parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(stem, 0) != 0) continue;
    ++backups;
    EXPECT_EQ(name.size(), stem.size() + 15 + 4) << name;  // YYYYMMDD_HHMMSS.txt
    EXPECT_EQ(ReadAll(entry.path().string()), saved);
    // Each backup is removed, and the program file after the loop, so a later run finds nothing to
    // back up.
    fs::remove(entry.path());
  }
  EXPECT_EQ(backups, 1);
  fs::remove(program);
}

TEST(ThwonkFiles, ExportCurveWritesTheProgramsCurveText) {
  const std::string csv = Out("curve.csv"), program = Out("p.txt");
  ToolRun run = Thwonk("export-curve --program 5 -o " + csv, kInstrument);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string curve = ReadAll(csv);
  // With 511 commas and no final newline, the file's text must equal the DistortionCurveData value
  // of the saved program, which LineValue cuts before ";\n".
  EXPECT_EQ(std::count(curve.begin(), curve.end(), ','), 511);
  EXPECT_NE(curve.back(), '\n');
  ASSERT_EQ(Render("--program 5 --save-program " + program).status, 0);
  EXPECT_EQ(LineValue(ReadAll(program), "DistortionCurveData"), curve);
}

TEST(ThwonkFiles, BadFilesGetOneLineAndAFailure) {
  const std::string state = Out("state.bin"), shortState = Out("short.bin");
  ASSERT_EQ(Render("--save-state " + state).status, 0);
  // A 100-byte prefix of a saved state is too short to restore.
  WriteAll(shortState, ReadAll(state).substr(0, 100));
  // The folder "missing" is never created, so writing inside it fails.
  const std::string missing = Out("missing/file");
  const std::string huge = Out("huge.txt");
  // A name line plus 1 MB of 'x' puts the file past the 1 MB limit.
  WriteAll(huge, "Name = Huge;\n" + std::string(size_t{1} << 20, 'x'));
  struct Case {
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {"--state " + shortState, "state file '" + shortState + "' restores with result -1"},
      {"--state " + Out("none.bin"), "cannot read state file"},
      {"--program-file " + Out("none.txt"), "cannot read program file"},
      {"--program-file " + huge, "program file '" + huge + "' is larger than 1 MB"},
      {"--save-program " + missing + ".txt", "cannot write program file"},
      {"--save-state " + missing + ".bin", "cannot write state file"},
      {"--save-program " + Out("p.FXP"), "'" + Out("p.FXP") + "' names an FXP file"},
      {"--program-file " + Out("p.fxp"), "'" + Out("p.fxp") + "' names an FXP file"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Render(c.arguments);
    // Every bad file exits with exactly 1 and prints one line that starts with "thwonk: " and the
    // case's message.
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_EQ(run.err.rfind("thwonk: " + c.message, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // The mixed-case .Csv is refused, and no file is left behind.
  ToolRun run = Thwonk("export-curve --program 5 -o " + Out("curve.Csv"), kInstrument);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("thwonk: the curve file's name must contain .csv or .CSV", 0), 0u) << run.err;
  EXPECT_FALSE(fs::exists(Out("curve.Csv")));
  run = Thwonk("export-curve --program 5 -o " + missing + ".csv", kInstrument);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("thwonk: cannot write curve file", 0), 0u) << run.err;
  // A plug-in without an editor has no program files.
  run = Thwonk("render -o " + Out("fake.wav") + " --seconds 0.05 --program-file " + Out("none.txt"));
  EXPECT_EQ(run.status, 1);
  // This run has no second argument, and the whole of stderr must be this one line.
  EXPECT_EQ(run.err, "thwonk: the plug-in has no program or curve files\n");
}

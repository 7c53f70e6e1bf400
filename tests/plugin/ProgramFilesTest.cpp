/*
 * Exercises the plug-in's program text files, curve CSV export and backup files on the real file
 * system. Each fixture test gets a fresh plug-in with all parameters applied and a private
 * temporary folder. Round trips save the live parameters, the drawn distortion curve and the
 * preset name, then load them into a different preset. Other tests cover name-only files, curve
 * lines that fail to read, unreadable and unwritable paths, and a disk that fills during a save.
 * The rest cover the backup naming rule and the editor's file buttons, which back up before
 * overwriting and refuse FXP names.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/record/ProgramKeys.h"
#include "plugin/BackupFile.h"
#include "plugin/EditorFiles.h"
#include "plugin/ParameterTable.h"
#include "plugin/ThwonkVorrim.h"
#include "programs/SynthProgram.h"
#include "tests/FileHelpers.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own per test, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name joins suite, test and process id, so different tests and concurrent test processes
    // get separate folders. Any leftover with the same name is removed first.
    path_ = fs::temp_directory_path() / ("thwonk-" + std::string(info->test_suite_name()) + "-" +
                                         info->name() + "-" + std::to_string(getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(path_, error);
  }
  // An empty name yields the folder path with a trailing separator. Tests use that both as a
  // directory to list and as a path that cannot be opened as a file.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

class ProgramFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    plug = std::make_unique<ThwonkVorrim>();
    plug->ApplyAllParameters();
  }
  std::vector<double> Values() const {
    std::vector<double> values;
    // Reads the framework value of every index from 0 to kParameterCount − 1, the values a host
    // sees.
    for (int i = 0; i < kParameterCount; ++i) values.push_back(plug->GetParam(i)->Value());
    return values;
  }
  std::vector<double> Points(Quillfen::DistortionSection& section) const {
    const Quillfen::TransferCurve* curve = section.distortion.CurrentCurve();
    // Copies the unit's current curve by value, count points, so it can be compared after the
    // object changes it.
    return std::vector<double>(curve->points.data, curve->points.data + curve->count);
  }
  // A drawn curve in both units that no source curve has, with more decimals than the text keeps.
  void Draw() {
    // Both units get the same formula and indices, so their points stay equal, as later checks
    // require. Every value stays within ±0.987654321.
    for (Quillfen::DistortionSection* section :
         {&plug->effectChain.distortion.display, &plug->effectChain.distortion.audio}) {
      Quillfen::TransferCurve* curve = section->distortion.CurrentCurve();
      for (int i = 0; i < curve->count; ++i) curve->points.data[i] = std::sin(i * 0.0123456789) * 0.987654321;
    }
  }
  std::string CurrentPresetName() const { return plug->GetPresetName(plug->GetCurrentPresetIdx()); }

  TempFolder folder;
  std::unique_ptr<ThwonkVorrim> plug;
};

// Six significant digits, as the file's numbers carry them.
void ExpectSixDigits(double expected, double actual, int index) {
  // The tolerance is relative, 5e-6 × |expected|. For example, 0.444444 against 4/9 differs by
  // 4.4e-7, well under 2.2e-6. An expected value of 0 allows no difference at all.
  EXPECT_NEAR(actual, expected, 5e-6 * std::abs(expected)) << "parameter " << index;
}

}  // namespace

TEST_F(ProgramFiles, RoundTripOfEveryKeyCurveAndName) {
  for (int i = 0; i < Quillfen::kRecordKeyCount; ++i) {
    const ParameterRow& row = kParameterTable[static_cast<size_t>(i)];
    // Named keys come back as their list's entries; the others with any value.
    const double x =
        row.choices > 1 ? (i % row.choices) / (row.choices - 1.0) : std::fmod(i * 0.1234567891, 1.0);
    plug->SetParameterFromHost(i, x);
  }
  plug->SetParameterFromHost(kParamBassLayerAmount, 0.9);  // plain 1.1331, above 1.0
  plug->SetParameterFromHost(kParamDistortionType, 17.0 / 41.0);
  // Draw() replaces the curve of type 17, so the file must carry the drawn points, not the type's
  // source curve.
  Draw();
  const std::vector<double> values = Values();
  // These key fields are copied now, before the preset switch, to compare with what the load
  // restores.
  const Quillfen::SynthParameters live = plug->liveParameters;
  const std::string curveText = plug->effectChain.distortion.display.distortion.CurveToText();
  const std::string name = CurrentPresetName();
  const std::string path = folder / "round.txt";
  ASSERT_TRUE(plug->SaveProgramFile(path));

  ASSERT_TRUE(plug->SwitchToPreset(7));
  // Preset 7 has a different name, so the later name check proves the name came from the file.
  ASSERT_NE(CurrentPresetName(), name);
  ASSERT_TRUE(plug->LoadProgramFile(path));

  for (int i = 0; i < kParameterCount; ++i)
    ExpectSixDigits(values[static_cast<size_t>(i)], Values()[static_cast<size_t>(i)], i);
  // The file holds plain values, so 0.9 × 1.259 = 1.1331 comes back above the normalized range.
  EXPECT_NEAR(plug->GetParam(kParamBassLayerAmount)->Value(), 1.1331, 1e-12);
  for (int i = 0; i < Quillfen::kRecordKeyCount; ++i)
    ExpectSixDigits(*Quillfen::KeyFieldOf(live, i), *Quillfen::KeyFieldOf(plug->liveParameters, i), i);
  // The derived factor must agree with what TransposeFactorFromGlobal gives for the loaded
  // GlobalTranspose.
  EXPECT_EQ(plug->liveParameters.transposeFactor,
            Quillfen::TransposeFactorFromGlobal(plug->liveParameters.GlobalTranspose));
  EXPECT_EQ(plug->effectChain.distortion.display.distortion.CurveToText(), curveText);
  EXPECT_EQ(Points(plug->effectChain.distortion.audio), Points(plug->effectChain.distortion.display));
  // The load replaces the current preset's content and name but keeps its index.
  EXPECT_EQ(plug->GetCurrentPresetIdx(), 7);
  EXPECT_EQ(CurrentPresetName(), name);
  // The preset holds the loaded sound: switching back to it restores the same state.
  iplug::ChunkBuffer loaded;
  ASSERT_TRUE(plug->SaveState(loaded));
  ASSERT_TRUE(plug->SwitchToPreset(0));
  ASSERT_TRUE(plug->SwitchToPreset(7));
  iplug::ChunkBuffer again;
  ASSERT_TRUE(plug->SaveState(again));
  EXPECT_EQ(again, loaded);
}

TEST_F(ProgramFiles, FileIsWrittenFromTheLiveStateWithThePresetsName) {
  ASSERT_TRUE(plug->SwitchToPreset(3));
  plug->SetParameterFromHost(kParamBassLayerAmount, 1.0);
  plug->SetParameterFromHost(kParamVolume, 4.0 / 9.0);
  const std::string path = folder / "form.txt";
  ASSERT_TRUE(plug->SaveProgramFile(path));

  const std::string text = ReadAll(path);
  // Each entry ends with a newline, 162 line breaks in all.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 162);
  // rfind from position 0 tests the prefix: the file opens with the Name line, then Osc1OnOff.
  EXPECT_EQ(text.rfind("Name = " + CurrentPresetName() + ";\nOsc1OnOff = ", 0), 0u);
  // Normalized 1.0 is written as the plain maximum 1.259. 4/9 is written with six significant
  // digits as 0.444444.
  EXPECT_NE(text.find("\nBassLayerAmount = 1.259;\n"), std::string::npos);
  EXPECT_NE(text.find("\nVolume = 0.444444;\n"), std::string::npos);
  const std::string curveLine =
      "\nDistortionCurveData = " + plug->effectChain.distortion.display.distortion.CurveToText() + ";\n";
  EXPECT_NE(text.find(curveLine), std::string::npos);
  const double wave = *Quillfen::KeyFieldOf(plug->liveParameters, kParamOscWaveform1);
  const std::string waveLine = "OscWaveData = " + plug->waveformProvider.WaveformToText(wave) + ";\n";
  // The last line is the waveform data for the live value of waveform 1.
  EXPECT_EQ(text.substr(text.size() - waveLine.size()), waveLine);
}

TEST_F(ProgramFiles, NameLineAloneLoadsTheDefaultProgramAndKeepsTheCurves) {
  Draw();
  const std::vector<double> drawn = Points(plug->effectChain.distortion.display);
  const std::string path = folder / "name.txt";
  // Every key falls back to a default-built SynthProgram's value. With no curve line, the drawn
  // curves remain.
  WriteAll(path, "Name = Only A Name;\n");
  ASSERT_TRUE(plug->LoadProgramFile(path));

  const Quillfen::SynthProgram basic;
  for (int i = 0; i < kParameterCount; ++i) {
    // BassLayerAmount's field is its plain value too.
    EXPECT_NEAR(plug->GetParam(i)->Value(), basic.GetValue(i), 1e-12) << i;
  }
  EXPECT_EQ(CurrentPresetName(), "Only A Name");
  EXPECT_EQ(Points(plug->effectChain.distortion.display), drawn);
  EXPECT_EQ(Points(plug->effectChain.distortion.audio), drawn);
}

TEST_F(ProgramFiles, CurveThatDoesNotReadInFullLeavesBothCurvesWhileTheRestLoads) {
  std::string allFinite;
  // 512 finite values i/1024 joined by commas, the full length of a curve.
  for (int i = 0; i < 512; ++i) allFinite += (i ? "," : "") + std::to_string(i / 1024.0);
  struct Case {
    const char* what;
    std::string curve;
  };
  // Each case breaks the read in a different way: a NaN first, 1e400 (beyond double range)
  // replacing the last entry, an infinity first, or only two values.
  const Case cases[] = {
      {"not a number", "nan," + allFinite},
      {"overflow", allFinite.substr(0, allFinite.rfind(',')) + ",1e400"},
      {"infinity", "-inf," + allFinite},
      {"short", "0.5,0.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Redrawn on each pass, so the expected curve is the one present just before that load.
    Draw();
    const std::vector<double> drawn = Points(plug->effectChain.distortion.display);
    const std::string path = folder / "curve.txt";
    WriteAll(path, "Name = Curve;\nVolume = 0.25;\nDistortionCurveData = " + c.curve + ";\n");
    ASSERT_TRUE(plug->LoadProgramFile(path));
    // Volume still loads even though the curve line is rejected.
    EXPECT_EQ(plug->GetParam(kParamVolume)->Value(), 0.25);
    EXPECT_EQ(Points(plug->effectChain.distortion.display), drawn);
    EXPECT_EQ(Points(plug->effectChain.distortion.audio), drawn);
    // Moves Volume off 0.25, so the next case's check proves the file set it again.
    plug->SetParameterFromHost(kParamVolume, 0.75);
  }
}

TEST_F(ProgramFiles, UnreadablePathChangesNothing) {
  plug->SetParameterFromHost(kParamVolume, 0.123);
  const std::vector<double> values = Values();
  const std::string name = CurrentPresetName();
  // An empty path, a missing file and the folder itself with a trailing separator all fail to
  // load.
  for (const std::string& path : {std::string(), folder / "missing.txt", folder / ""}) {
    EXPECT_FALSE(plug->LoadProgramFile(path)) << path;
    EXPECT_EQ(Values(), values);
    EXPECT_EQ(CurrentPresetName(), name);
  }
}

TEST_F(ProgramFiles, SaveReportsWriteErrors) {
  EXPECT_FALSE(plug->SaveProgramFile(""));
  EXPECT_FALSE(plug->SaveProgramFile(folder / "no-such-folder/p.txt"));
  EXPECT_FALSE(plug->SaveProgramFile(folder / ""));
  // Opening /dev/full succeeds but every write fails, so the save must catch write errors and not
  // only open errors. The check runs only where the device exists.
  if (fs::exists("/dev/full")) {
    EXPECT_FALSE(plug->SaveProgramFile("/dev/full"));
  }
}

// A disk that fills during the save: the file size limit of the process stands in for it.
class FullDisk {
 public:
  // Lowers the soft RLIMIT_FSIZE so writes past bytes fail. Ignoring SIGXFSZ, which would
  // otherwise end the process, makes such a write return an error instead.
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    // The limit is restored before the old signal action, so no write can raise SIGXFSZ once its
    // default action is back.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(ProgramFiles, AFailedSaveLeavesTheOldFileAndItsBackupAsTheyWere) {
  // A fixed clock makes the backup name known in advance.
  const LocalClock clock = [] { return LocalDateTime{2024, 3, 5, 7, 8, 9}; };
  EditorFiles files(*plug, clock);
  const std::string path = folder / "kick.prg";
  const std::string old = "Name = Old;\n";
  WriteAll(path, old);
  {
    FullDisk full(old.size() + 100);  // room for the backup, not for a whole program
    EXPECT_FALSE(files.SaveProgramFile(path.c_str()));
    // The CSV export fails under the same limit as well.
    EXPECT_FALSE(plug->ExportCurveCsv(path + ".csv"));
  }
  EXPECT_EQ(ReadAll(path), old);
  // The backup still holds the old content, although the save after it failed.
  EXPECT_EQ(ReadAll(folder / "kick_20240305_070809.prg"), old);
  // Nothing else is left behind: no half-written file, no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / ""), fs::directory_iterator()), 2);

  // A symbolic link keeps pointing at its file, and the file keeps its permissions.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(path, folder / "link.prg");
  // Saving through the link writes its target. The link stays a link, the target's content
  // changes, and its owner-only permissions remain.
  ASSERT_TRUE(plug->SaveProgramFile(folder / "link.prg"));
  EXPECT_TRUE(fs::is_symlink(folder / "link.prg"));
  EXPECT_NE(ReadAll(path), old);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProgramFiles, CurveCsvOnlyForCsvNamesWithTheExactText) {
  Draw();
  const std::string text = plug->effectChain.distortion.display.distortion.CurveToText();
  struct Case {
    const char* name;
    bool written;
  };
  // Lower- or upper-case .csv is written, and so is a name ending in .csv.txt. Mixed-case .Csv and
  // a plain .txt are refused.
  for (const Case& c : {Case{"curve.csv", true}, Case{"curve.CSV", true}, Case{"curve.csv.txt", true},
                        Case{"curve.Csv", false}, Case{"curve.txt", false}}) {
    const std::string path = folder / c.name;
    EXPECT_EQ(plug->ExportCurveCsv(path), c.written) << c.name;
    EXPECT_EQ(fs::exists(path), c.written) << c.name;
    if (c.written) {
      EXPECT_EQ(ReadAll(path), text) << c.name;
    }
  }
  const std::string written = ReadAll(folder / "curve.csv");
  // 511 commas for 512 points and no final newline: the file is exactly CurveToText().
  EXPECT_EQ(std::count(written.begin(), written.end(), ','), 511);
  EXPECT_NE(written.back(), '\n');
  EXPECT_FALSE(plug->ExportCurveCsv(folder / "no-such-folder/curve.csv"));
}

TEST(BackupFileName, DateTimeAndExtensionRule) {
  const LocalDateTime time{2024, 3, 5, 7, 8, 9};
  struct Case {
    const char* path;
    const char* backup;
  };
  // The stamp goes between stem and extension as _YYYYMMDD_HHMMSS. The extension is cut to its
  // first four characters counting the dot, so .program becomes .pro.
  const Case cases[] = {
      {"/presets/kick.prg", "/presets/kick_20240305_070809.prg"},
      {"kick.prg", "kick_20240305_070809.prg"},
      {"/presets/kick.program", "/presets/kick_20240305_070809.pro"},      // at most four characters
      {"/presets/kick.a.b", "/presets/kick.a_20240305_070809.b"},          // the last "."
      {"/presets/my.bank/kick", "/presets/my.bank/kick_20240305_070809"},  // a folder's "." never counts
      {"/presets/kick", "/presets/kick_20240305_070809"},
  };
  for (const Case& c : cases) EXPECT_EQ(BackupFileName(c.path, time), c.backup) << c.path;
  // The year is not padded to four digits, while each other field keeps two digits.
  EXPECT_EQ(BackupFileName("k.prg", {812, 12, 31, 23, 59, 58}), "k_8121231_235958.prg");
  // A counter n adds _n after the stamp, before any extension.
  EXPECT_EQ(BackupFileName("k.prg", time, 2), "k_20240305_070809_2.prg");
  EXPECT_EQ(BackupFileName("k", time, 1), "k_20240305_070809_1");
}

TEST(BackupExistingFile, KeepsEveryOldContent) {
  TempFolder folder;
  LocalDateTime now{2024, 3, 5, 7, 8, 9};
  const LocalClock clock = [&now] { return now; };
  const std::string path = folder / "kick.prg";

  // A path that does not exist returns an empty name and writes nothing.
  EXPECT_EQ(BackupExistingFile(path, clock), "");  // a new file has nothing to keep
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / ""), fs::directory_iterator()), 0);

  WriteAll(path, "first");
  const std::string backup = folder / "kick_20240305_070809.prg";
  EXPECT_EQ(BackupExistingFile(path, clock), backup);
  EXPECT_EQ(ReadAll(backup), "first");
  // The same second, and a name whose extension is cut to the same four characters, count up.
  WriteAll(path, "second");
  // In the same second as the first backup, the name takes the counter _1.
  EXPECT_EQ(BackupExistingFile(path, clock), folder / "kick_20240305_070809_1.prg");
  WriteAll(folder / "kick.prg2", "third");
  // .prg2 is cut to .prg, so its name would collide with kick's backups; the counter moves on to
  // _2.
  EXPECT_EQ(BackupExistingFile(folder / "kick.prg2", clock), folder / "kick_20240305_070809_2.prg");
  EXPECT_EQ(ReadAll(backup), "first");
  EXPECT_EQ(ReadAll(folder / "kick_20240305_070809_1.prg"), "second");
  EXPECT_EQ(ReadAll(folder / "kick_20240305_070809_2.prg"), "third");
  now.second = 10;
  WriteAll(path, "");
  // In a new second, the name starts again without a counter.
  EXPECT_EQ(BackupExistingFile(path, clock), folder / "kick_20240305_070810.prg");
  EXPECT_EQ(ReadAll(folder / "kick_20240305_070810.prg"), "");

  // A name without an extension is kept too, beside the file even under a folder with a "."; a
  // folder has nothing to keep.
  fs::create_directories(folder / "my.bank");
  WriteAll(folder / "my.bank/kick", "bank");
  EXPECT_EQ(BackupExistingFile(folder / "my.bank/kick", clock), folder / "my.bank/kick_20240305_070810");
  EXPECT_EQ(ReadAll(folder / "my.bank/kick_20240305_070810"), "bank");
  // A folder yields an empty name: only files are backed up.
  EXPECT_EQ(BackupExistingFile(folder / "my.bank", clock), "");
}

TEST_F(ProgramFiles, SavingOverAFileKeepsItsOldContentAsBackup) {
  const LocalClock clock = [] { return LocalDateTime{2024, 3, 5, 7, 8, 9}; };
  const std::string path = folder / "kick.prg";
  EXPECT_EQ(BackupExistingFile(path, clock), "");
  ASSERT_TRUE(plug->SaveProgramFile(path));
  const std::string first = ReadAll(path);
  plug->SetParameterFromHost(kParamVolume, 0.5);
  // Taken by hand before the second save, this backup holds the first save's text.
  const std::string backup = BackupExistingFile(path, clock);
  ASSERT_TRUE(plug->SaveProgramFile(path));
  EXPECT_EQ(ReadAll(backup), first);
  EXPECT_NE(ReadAll(path), first);
}

TEST_F(ProgramFiles, FileButtonsKeepABackupAndRefuseFxpPathsUntouched) {
  const LocalClock clock = [] { return LocalDateTime{2024, 3, 5, 7, 8, 9}; };
  EditorFiles files(*plug, clock);

  const std::string program = folder / "kick.prg";
  WriteAll(program, "old");
  // Overwriting an existing program through EditorFiles first copies it to the stamped backup
  // name.
  EXPECT_TRUE(files.SaveProgramFile(program.c_str()));
  EXPECT_EQ(ReadAll(folder / "kick_20240305_070809.prg"), "old");
  EXPECT_NE(ReadAll(program), "old");

  // An FXP extension in either case: no backup, no save.
  for (const char* name : {"kick.fxp", "kick.FXP", "kick.Fxp"}) {
    const std::string fxp = folder / name;
    WriteAll(fxp, "fxp");
    EXPECT_FALSE(files.SaveProgramFile(fxp.c_str())) << name;
    EXPECT_EQ(ReadAll(fxp), "fxp") << name;
    EXPECT_FALSE(fs::exists(BackupFileName(fxp, clock()))) << name;
  }
  // A dotted folder or a longer extension is a program text file.
  fs::create_directories(folder / "x.fxpbank");
  // Only the file's own last extension counts: a folder named x.fxpbank, or a name ending in
  // .fxp.txt, saves normally.
  for (const std::string& path : {folder / "x.fxpbank/kick", folder / "kick.fxp.txt"}) {
    EXPECT_TRUE(files.SaveProgramFile(path.c_str())) << path;
    EXPECT_TRUE(fs::exists(path)) << path;
  }

  // Loading an FXP name changes nothing, even when it holds a program text.
  const std::string fxp = folder / "sound.FXP";
  plug->SetParameterFromHost(kParamVolume, 0.25);
  // The plug-in's own save accepts this name, so the file holds a valid program text that only the
  // EditorFiles load refuses.
  ASSERT_TRUE(plug->SaveProgramFile(fxp));
  plug->SetParameterFromHost(kParamVolume, 0.75);
  EXPECT_FALSE(files.LoadProgramFile(fxp.c_str()));
  EXPECT_EQ(plug->GetParam(kParamVolume)->Value(), 0.75);
  // A non-FXP program file still loads through the same EditorFiles object.
  EXPECT_TRUE(files.LoadProgramFile(program.c_str()));
}

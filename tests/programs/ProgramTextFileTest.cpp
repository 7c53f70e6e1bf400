#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/effects/DistortionType.h"
#include "engine/waveforms/WaveformProvider.h"
#include "programs/ProgramTextFile.h"
#include "programs/SynthProgram.h"
#include "tests/FileHelpers.h"

using namespace Quillfen;
namespace fs = std::filesystem;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string Fixture(const char* name) { return std::string(THWONK_TEST_DATA_DIR) + "/programs/" + name; }

// A file path of this test in the system's temporary folder, removed afterwards; the process id keeps
// test runs of other builds apart.
class TempFile {
 public:
  TempFile() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() / ("thwonk-" + std::string(info->test_suite_name()) + "-" +
                                         info->name() + "-" + std::to_string(getpid()) + ".txt");
    text_ = path_.string();
  }
  ~TempFile() {
    std::error_code error;
    fs::remove(path_, error);
  }
  const std::string& Path() const { return text_; }
  void Write(const std::string& bytes) const { WriteAll(text_, bytes); }

 private:
  fs::path path_;
  std::string text_;
};

double ValueOf(const SynthProgram& program, const char* key) {
  return program.GetValue(program.FindKeyIndex(key));
}

void SetField(SynthProgram& program, const char* key, double v) {
  *KeyFieldOf(program.parameters, program.FindKeyIndex(key)) = v;
}

// Switches the whole process to a locale with a decimal comma for the life of the guard.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : saved_(std::locale()) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      try {
        std::locale::global(std::locale(name));
        active_ = true;
        return;
      } catch (const std::runtime_error&) {
      }
    }
  }
  ~DecimalCommaLocale() { std::locale::global(saved_); }
  bool Active() const { return active_; }

 private:
  std::locale saved_;
  bool active_ = false;
};

}  // namespace

TEST(ProgramTextFile, WritesTheDefaultProgramExactly) {
  DecimalCommaLocale comma;  // the file is the same whatever the host's locale
  if (comma.Active()) {
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }
  TempFile file;
  SynthProgram().WriteTextFile(file.Path(), "0.1000000000,-0.2500000000", "0.0000000000,1.0000000000");
  const std::string written = ReadAll(file.Path());
  EXPECT_EQ(written, ReadAll(Fixture("basic_bass_drum.txt")));
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 162);
  EXPECT_EQ(written.find('\r'), std::string::npos);
}

TEST(ProgramTextFile, ValueTexts) {
  struct Case {
    const char* key;
    double value;
    std::string text;
  };
  const Case cases[] = {
      {"NoteTransposeMode", 4.0 / 9.0, "0.444444"},
      {"OscPhase1", 2e-05, "2e-05"},
      {"OscPhase2", 0.0001, "0.0001"},
      {"OscPhase3", 123456789.0, "1.23457e+08"},
      {"OscFreq1", 999999.4, "999999"},
      {"OscFreq2", 999999.5, "1e+06"},
      {"OscFreq3", -0.5, "-0.5"},
      {"BassLayerAmount", 1.259, "1.259"},  // the plain value, beyond 1
      {"OscPan1", kNaN, "nan"},
      {"OscPan2", std::numeric_limits<double>::infinity(), "inf"},
      // Waveforms round without limits; a value past the list writes the first name.
      {"OscWaveform1", 1.0, WaveformProvider::WaveformName(40)},
      {"OscWaveform2", 0.5 + 0.4 / 40.0, WaveformProvider::WaveformName(20)},
      {"OscWaveform3", 0.5 + 0.5 / 40.0, WaveformProvider::WaveformName(21)},
      {"OscWaveform1", 2.0, "Sine"},
      {"OscWaveform2", -0.1, "Sine"},
      {"OscWaveform3", kNaN, "Sine"},
      // The distortion type is limited to 0..1 before rounding.
      {"DistortionType", 0.5, DistortionTypeName(21)},
      {"DistortionType", 1.5, DistortionTypeName(41)},
      {"DistortionType", -3.0, DistortionTypeName(0)},
      {"DistortionType", kNaN, DistortionTypeName(0)},
      // The filter modes round without limits; a value past the list writes an empty text.
      {"FilterMode1", 0.9, "RBJ BandStop"},
      {"FilterMode1", 0.5, "RBJ BandPass 1"},
      {"FilterMode1", 1.2, ""},
      {"FilterMode1", kNaN, ""},
      {"FilterMode2", 0.6, "Chebyshev LowPass 24dB"},
      {"FilterMode2", 1.0, "Butterworth BandStop 12dB"},
      {"FilterMode2", -0.2, ""},
      {"FilterMode2", 1e300, ""},
      {"Reserved_07", 0.0, "0"},
  };
  for (const Case& c : cases) {
    SynthProgram program;
    const int32_t key = program.FindKeyIndex(c.key);
    if (key < kRecordKeyCount) SetField(program, c.key, c.value);
    EXPECT_EQ(ProgramTextFile::ValueText(program, key), c.text) << c.key << " " << c.value;
  }
}

TEST(ProgramTextFile, WrittenNameKeepsToItsLine) {
  TempFile file;
  SynthProgram program;
  program.name = "Two\nLines\r\nOsc1OnOff = 0;";
  program.WriteTextFile(file.Path(), "", "");
  const std::string written = ReadAll(file.Path());
  EXPECT_EQ(written.rfind("Name = Two Lines  Osc1OnOff = 0;;\nOsc1OnOff = 1;\n", 0), 0u);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 162);

  std::string curve = "unchanged";
  SynthProgram read;
  ASSERT_TRUE(read.ReadTextFile(file.Path(), curve));
  EXPECT_EQ(read.name, "Two Lines  Osc1OnOff = 0");  // cut at the first ";"
  EXPECT_EQ(ValueOf(read, "Osc1OnOff"), 1.0);
  EXPECT_EQ(curve, "unchanged");  // an empty curve text has no value text: the line is not usable
}

TEST(ProgramTextFile, WriterReportsFailureAndLeavesNothing) {
  const SynthProgram program;
  EXPECT_FALSE(program.WriteTextFile("", "", ""));
  const fs::path missing = fs::temp_directory_path() / ("thwonk-no-such-folder-" + std::to_string(getpid()));
  EXPECT_FALSE(program.WriteTextFile((missing / "p.txt").string(), "", ""));
  EXPECT_FALSE(fs::exists(missing));
  // Opens but takes no byte: the full disk case.
  if (fs::exists("/dev/full")) {
    EXPECT_FALSE(program.WriteTextFile("/dev/full", "", ""));
  }
  TempFile file;
  EXPECT_TRUE(program.WriteTextFile(file.Path(), "", ""));
}

TEST(ProgramTextFile, RoundTrip) {
  DecimalCommaLocale comma;
  SynthProgram program;
  program.name = "Round Trip";
  for (int32_t key = 0; key < kRecordKeyCount; ++key)
    program.SetValue(key, std::fmod(key * 0.1234567891, 1.0));
  program.SetValue(kBassLayerAmountKey, 1.2345678);
  SetField(program, "NoteTransposeMode", 4.0 / 9.0);
  SetField(program, "OscWaveform1", 17 / 40.0);
  SetField(program, "OscWaveform2", 40 / 40.0);
  SetField(program, "OscWaveform3", 0.0);
  SetField(program, "DistortionType", 33 / 41.0);
  SetField(program, "FilterMode1", 2 / 3.0);
  SetField(program, "FilterMode2", 4 / 5.0);

  TempFile file;
  program.WriteTextFile(file.Path(), "0.5,0.25", "ignored");
  SynthProgram read;
  std::string curve;
  ASSERT_TRUE(read.ReadTextFile(file.Path(), curve));
  EXPECT_EQ(read.name, "Round Trip");
  EXPECT_EQ(curve, "0.5,0.25");
  for (int32_t key = 0; key < kRecordKeyCount; ++key) {
    const double v = program.GetValue(key);
    EXPECT_NEAR(read.GetValue(key), v, 5e-6 * std::max(std::abs(v), 1e-300)) << ProgramKeyName(key);
  }
  EXPECT_EQ(ValueOf(read, "NoteTransposeMode"), 0.444444);
  for (const char* named :
       {"OscWaveform1", "OscWaveform2", "OscWaveform3", "DistortionType", "FilterMode1", "FilterMode2"})
    EXPECT_EQ(ValueOf(read, named), ValueOf(program, named)) << named;
}

TEST(ProgramTextFile, SettingLineRules) {
  DecimalCommaLocale comma;  // numbers read with "." whatever the host's locale
  SynthProgram program;
  std::string curve = "caller's";
  ASSERT_TRUE(program.ReadTextFile(Fixture("setting_lines.txt"), curve));
  EXPECT_EQ(program.name,
            "Line Rules");  // the first line names it whatever its key; a later "Name" is skipped
  EXPECT_EQ(curve, "0.9");  // the last line that mentions the curve key and has a value text

  struct Case {
    const char* key;
    double value;
  };
  const Case cases[] = {
      {"Osc1OnOff", 1.0},   // "=" without blanks: not usable
      {"Osc2OnOff", 1.0},   // two blanks: the key text keeps one and names no key
      {"Osc3OnOff", 1.0},   // keys match case-sensitively
      {"OscVolume1", 1.0},  // a blank before ";" ends the number
      {"OscVolume2", 1.0},
      {"OscVolume3", 0.0},
      {"OscPan1", 0.0},    // no number
      {"OscPan2", 0.25},   // the longest numeric prefix
      {"OscPan3", 0.0},    // NaN reads as no number
      {"OscPhase1", 1.0},  // overflow and infinities are limited
      {"OscPhase2", 0.0},
      {"OscPhase3", 0.25},   // hexadecimal
      {"OscPitch1", 0.0},    // a decimal comma ends the number
      {"OscPitch2", 0.05},   // the character after "=" is dropped, whatever it is
      {"OscPitch3", 0.7},    // leading blanks are skipped
      {"EnvAttack", 0.9},    // the character before "=" is dropped, whatever it is
      {"EnvSustain", 0.2},   // no "="
      {"EnvDuration", 0.2},  // ";" before "="
      {"EnvRelease", 0.6},   // the later line wins
      {"EnvDecay", 0.5},     // the line went to the curve text
      {"BassLayerAmount", 1.259},
      {"UnisonDetune", 1.0},
      {"Volume", 0.3},
      {"LimiterMode", 0.0},
      {"LimiterLevel", 0.5},
      {"OscWaveform1", 1 / 40.0},
      {"OscWaveform2", 12 / 40.0},  // an older spelling
      {"OscWaveform3", 0.0},        // an unknown name, and the later line wins
      {"DistortionType", 19 / 41.0},
      {"FilterMode1", 1.0},      // an empty value text is not usable: the earlier line stands
      {"FilterMode2", 3 / 5.0},  // an alias
      {"MidAmount", 0.3},        // a zero byte ends the number
      {"HighAmount", 0.25},      // a last line without line end
  };
  for (const Case& c : cases) EXPECT_EQ(ValueOf(program, c.key), c.value) << c.key;

  // Every other key keeps the default program's value: "NoSuchKey", the reserved key and the
  // waveform data line land nowhere.
  const SynthProgram defaults;
  for (int i = 0; i < 159; ++i) {
    const std::string_view key = defaults.KeyName(i);
    if (std::none_of(std::begin(cases), std::end(cases), [&](const Case& c) { return key == c.key; })) {
      EXPECT_EQ(program.GetValue(i), defaults.GetValue(i)) << i << " " << key;
    }
  }
}

TEST(ProgramTextFile, EitherLineEnd) {
  SynthProgram program;
  std::string curve;
  ASSERT_TRUE(program.ReadTextFile(Fixture("crlf_line_ends.txt"), curve));
  EXPECT_EQ(program.name, "Windows Lines");
  EXPECT_EQ(curve, "0.1,0.2");
  EXPECT_EQ(ValueOf(program, "OscVolume1"), 0.8);
  EXPECT_EQ(ValueOf(program, "EnvDecay"), 0.9);
  EXPECT_EQ(ValueOf(program, "OscWaveform1"), 5 / 40.0);
}

TEST(ProgramTextFile, NameLine) {
  const std::string forty(40, 'n');
  struct Case {
    std::string text;
    std::string name;
    double osc2OnOff;
  };
  const Case cases[] = {
      {"Title = Foo;\n", "Foo", 1.0},
      {"Name = " + forty + ";\n", forty.substr(0, 32), 1.0},
      // Never inside a character: "\xc3\xa9" (e acute) would straddle byte 32, a three-byte one too.
      {"Name = " + std::string(31, 'n') + "\xc3\xa9;\n", std::string(31, 'n'), 1.0},
      {"Name = " + std::string(30, 'n') + "\xe2\x82\xac;\n", std::string(30, 'n'), 1.0},
      {"Name = " + std::string(30, 'n') + "\xc3\xa9;\n", std::string(30, 'n') + "\xc3\xa9", 1.0},
      {"Name = a;b;\n", "a", 1.0},
      {"No equals sign\nOsc2OnOff = 0;\n", "Basic Bass Drum", 0.0},  // the next line is still a setting
      {"Name = ;\nOsc2OnOff = 0;\n", "Basic Bass Drum", 0.0},
      {"Osc2OnOff = 0;\n", "0", 1.0},                        // a setting first is the name
      {"DistortionCurveData = 0.1,0.2;\n", "0.1,0.2", 1.0},  // so is a curve line
      {"", "Basic Bass Drum", 1.0},
      {"N", "Basic Bass Drum", 1.0},
  };
  for (const Case& c : cases) {
    TempFile file;
    file.Write(c.text);
    SynthProgram program;
    std::string curve = "caller's";
    ASSERT_TRUE(program.ReadTextFile(file.Path(), curve)) << c.text;
    EXPECT_EQ(program.name, c.name) << c.text;
    EXPECT_EQ(ValueOf(program, "Osc2OnOff"), c.osc2OnOff) << c.text;
    EXPECT_EQ(curve, "caller's") << c.text;
  }
}

TEST(ProgramTextFile, LongLinesReadWholeAndFilesPastTheBoundAreRefused) {
  // Lines far longer than the waveform line, with the setting at the end of one of them.
  const std::string pad(200000, 'x');
  TempFile file;
  file.Write("Name = " + pad + "Long;\n" + pad + "=" + pad + "\nOscVolume1 = 0." + std::string(100000, '5') +
             ";\nDistortionCurveData = " + pad + ";\n");
  SynthProgram program;
  std::string curve;
  ASSERT_TRUE(program.ReadTextFile(file.Path(), curve));
  EXPECT_EQ(program.name, pad.substr(0, 32));
  EXPECT_EQ(ValueOf(program, "OscVolume1"), 5.0 / 9.0);
  EXPECT_EQ(curve, pad);

  // A program file is about 66 KB: past 1 MB nothing is read, nor from a device without end.
  file.Write("Name = Big;\nOscVolume1 = 0.9;\n" + std::string(ProgramTextFile::kMaxFileBytes, 'x'));
  for (const std::string& path : {file.Path(), std::string("/dev/zero")}) {
    SynthProgram kept;
    std::string untouched = "caller's";
    EXPECT_FALSE(kept.ReadTextFile(path, untouched)) << path;
    EXPECT_EQ(kept.name, "Basic Bass Drum");
    EXPECT_EQ(ValueOf(kept, "OscVolume1"), 0.3);
  }
}

TEST(ProgramTextFile, RefusesWhatItCannotOpen) {
  struct Case {
    std::string path;
  };
  const Case cases[] = {
      {""}, {Fixture("no_such_program.txt")}, {std::string(THWONK_TEST_DATA_DIR) + "/programs"}};
  for (const Case& c : cases) {
    SynthProgram program;
    program.name = "Kept";
    std::string curve = "caller's";
    EXPECT_FALSE(program.ReadTextFile(c.path, curve)) << c.path;
    EXPECT_EQ(program.name, "Kept");
    EXPECT_EQ(curve, "caller's");
    EXPECT_EQ(ValueOf(program, "OscVolume1"), 0.3);
  }
}

TEST(ProgramTextFile, AnyBytesLoadWithinTheLimits) {
  // Random mixes of key texts, separators, numbers, names and raw bytes: every read succeeds and
  // every field ends inside its range.
  const std::string pieces[] = {"OscVolume1",
                                "BassLayerAmount",
                                "OscWaveform2",
                                "DistortionType",
                                "Name",
                                "DistortionCurveData",
                                " = ",
                                "=",
                                ";",
                                "\n",
                                "\r\n",
                                "1e999",
                                "-inf",
                                "nan",
                                "0x1p3",
                                "-0.5",
                                "2",
                                "Sine",
                                "Fuzz-Drive",
                                " ",
                                std::string(1, '\0')};
  std::mt19937 random(1234);
  TempFile file;
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 200);
    for (int i = 0; i < count; ++i) {
      if (random() % 4 == 0) {
        bytes += static_cast<char>(random() % 256);
      } else {
        bytes += pieces[random() % std::size(pieces)];
      }
    }
    file.Write(bytes);
    SynthProgram program;
    std::string curve;
    ASSERT_TRUE(program.ReadTextFile(file.Path(), curve));
    EXPECT_LE(program.name.size(), 32u);
    for (int32_t key = 0; key < kRecordKeyCount; ++key) {
      const double v = program.GetValue(key);
      const double upper = key == kBassLayerAmountKey ? kBassLayerAmountMax : 1.0;
      ASSERT_TRUE(v >= 0.0 && v <= upper) << ProgramKeyName(key) << " " << v << " in round " << round;
    }
  }
}

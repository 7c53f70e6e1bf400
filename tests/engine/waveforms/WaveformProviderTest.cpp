#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/curves/CurveArray.h"
#include "engine/waveforms/SharedWaveTables.h"
#include "engine/waveforms/UserDataFolder.h"
#include "engine/waveforms/WaveformProvider.h"
#include "platform/runtime/Random.h"
#include "tests/support/NonFinite.h"

using namespace Quillfen;
namespace fs = std::filesystem;

namespace {

const WaveformProvider& Waveforms() {
  static WaveformProvider* provider = [] {
    auto* p = new WaveformProvider;
    p->GenerateTables();
    p->BuildWaveTables();
    return p;
  }();
  return *provider;
}

double Peak(const double* v, int n = kCycleLength) {
  double p = 0.0;
  for (int i = 0; i < n; ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

std::string DataFile(const std::string& name) {
  return std::string(THWONK_TEST_DATA_DIR) + "/userdata/waveforms/" + name;
}

// A fresh folder per test under the system's temporary folder, removed afterwards; the process id
// keeps test runs of other builds and checkouts apart.
class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() / (std::string("thwonk-") + info->test_suite_name() + "-" +
                                         info->name() + "-" + std::to_string(getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Path() const { return path_.string(); }

 private:
  fs::path path_;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void WriteDoubles(const std::string& path, const std::vector<double>& values) {
  std::vector<uint8_t> bytes(values.size() * sizeof(double));
  if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  WriteBytes(path, bytes);
}

void Put(std::vector<uint8_t>& b, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A RIFF/WAVE file whose samples are given as raw little-endian words of `bits` bits. With a LIST
// chunk before the data chunk the reader must search for the data tag.
std::vector<uint8_t> Wav(int format, int channels, int bits, const std::vector<uint64_t>& words,
                         bool listFirst) {
  std::vector<uint8_t> b;
  Put(b, "RIFF");
  Put(b, 0, 4);
  Put(b, "WAVE");
  Put(b, "fmt ");
  Put(b, 16, 4);
  Put(b, format, 2);
  Put(b, channels, 2);
  Put(b, 4096, 4);
  Put(b, 4096 * channels * bits / 8, 4);
  Put(b, channels * bits / 8, 2);
  Put(b, bits, 2);
  if (listFirst) {
    Put(b, "LIST");
    Put(b, 6, 4);
    b.insert(b.end(), {'I', 'N', 'F', 'O', 'x', 'y'});
  }
  Put(b, "data");
  Put(b, words.size() * bits / 8, 4);
  for (uint64_t w : words) Put(b, w, bits / 8);
  const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

uint64_t Bits(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  return u;
}
uint64_t Bits(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  return u;
}

std::vector<double> Cycle(double fill) { return std::vector<double>(kCycleLength, fill); }

std::vector<double> ParseText(const std::string& text) {
  std::vector<double> values;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    double v = 0.0;
    const auto r = std::from_chars(p, end, v);
    EXPECT_EQ(r.ec, std::errc());
    values.push_back(v);
    p = r.ptr;
    if (p < end) {
      EXPECT_EQ(*p, ',');
      ++p;
    }
  }
  return values;
}

}  // namespace

TEST(WaveformProvider, NamesReadBackToTheirOwnIndex) {
  for (int32_t w = 0; w < kWaveformCount; ++w)
    EXPECT_EQ(WaveformProvider::WaveformIndex(WaveformProvider::WaveformName(w)), w) << w;
  const struct {
    const char* name;
    int32_t index;
  } cases[] = {{"PinkNoize", 9},   {"Wave-Vibe", 16}, {"LQ Noize 1", 11},   {"LQ Noize 2", 12},
               {"LQ Noize 3", 13}, {"Wavescape", 14}, {"KIC 8462852", 21},  {"User16", 40},
               {"sawtooth", 0},    {"", 0},           {"Low-Q Noise 2 ", 0}};
  for (const auto& c : cases) EXPECT_EQ(WaveformProvider::WaveformIndex(c.name), c.index) << c.name;
  EXPECT_STREQ(WaveformProvider::WaveformName(41), "Sine");
  EXPECT_STREQ(WaveformProvider::WaveformName(-1), "Sine");
  EXPECT_STREQ(WaveformProvider::WaveformName(24), "Geo-Chirp");
}

TEST(WaveformProvider, WaveformNumberRoundsAndRefusesWhatSelectsNothing) {
  EXPECT_EQ(WaveformProvider::WaveformNumber(0.0), 0);
  EXPECT_EQ(WaveformProvider::WaveformNumber(10.0 / 40.0), 10);
  EXPECT_EQ(WaveformProvider::WaveformNumber(0.0124), 0);
  EXPECT_EQ(WaveformProvider::WaveformNumber(0.0126), 1);
  EXPECT_EQ(WaveformProvider::WaveformNumber(1.0), 40);
  for (double x : {1.02, -0.02, kNaN, kInf}) EXPECT_EQ(WaveformProvider::WaveformNumber(x), -1) << x;
}

TEST(WaveformProvider, ConstructionLeavesEverythingEmptyButTheUserDefaults) {
  WaveformProvider p;
  EXPECT_EQ(p.subFolder, "waveforms");
  EXPECT_EQ(p.baseFolder, UserDataFolder());
  for (int32_t w = 0; w < kWaveformCount; ++w) EXPECT_EQ(p.waveTables[w].levelCount, 0) << w;
  EXPECT_EQ(Peak(p.generated->e17), 0.0);
  EXPECT_EQ(Peak(p.scratch.get()), 0.0);
  EXPECT_EQ(std::memcmp(p.UserWave(1), kUserWaveDefaults[0], sizeof(double) * kCycleLength * kUserWaveCount),
            0);
}

TEST(WaveformProvider, GeneratedCyclesDrawTheSeededSequenceInOrder) {
  // Per sample: e2's draw, then the held values' draws (a every 75, r every 50, c every 25, an unused
  // one every 100). e2 itself is then scaled to its peak, so compare it against the draws up to that scale.
  runtime::srand(1800);
  std::vector<double> draws(kCycleLength);
  auto r = [] { return (runtime::rand() % 16384 - 8192) / 8192.0; };
  for (int n = 0; n < kCycleLength; ++n) {
    draws[n] = r();
    if (n % 75 == 0) r();
    if (n % 50 == 0) r();
    if (n % 25 == 0) r();
    if (n % 100 == 0) runtime::rand();
  }
  const double scale = 0.98777 / Peak(draws.data());
  const double* e2 = Waveforms().generated->e2;
  for (int n = 0; n < kCycleLength; ++n) ASSERT_NEAR(e2[n], draws[n] * scale, 1e-15) << n;
}

TEST(WaveformProvider, GeneratedCyclesAreNormalisedWhereTheyShouldBe) {
  const GeneratedWaveSet& g = *Waveforms().generated;
  for (const double* c : {g.e2, g.e3, g.e4, g.e5, g.e8, g.e10, g.e11, g.e12, g.e13, g.e14, g.e15, g.e17})
    EXPECT_EQ(Peak(c), 0.98777);
  // The rest keep their formulas' scale.
  EXPECT_EQ(g.e0[1024], 1.0);
  EXPECT_EQ(g.e16[410], 1.0);  // f = 0.1001
  EXPECT_EQ(g.e16[409], 0.0);  // f = 0.0999
  EXPECT_EQ(g.e16[2600], -1.0);
  EXPECT_EQ(g.e16[2868], 0.0);                                                     // f = 0.7002
  EXPECT_NEAR(g.e7[512], -std::pow(std::sin(3.141592653589793 / 8), 2.0), 1e-15);  // f = 1/8
  // tan clamps at 4 before normalising, so e10 holds its plateau at the peak.
  EXPECT_EQ(g.e10[2048], 0.98777);
  // e15 changes sign halfway.
  EXPECT_GT(g.e15[1000], 0.0);
  EXPECT_LT(g.e15[3000], 0.0);
}

TEST(WaveformProvider, TwoProvidersAreIdentical) {
  WaveformProvider other;
  runtime::srand(99);  // whatever was drawn before must not matter
  other.GenerateTables();
  other.BuildWaveTables();
  const WaveformProvider& shared = Waveforms();
  EXPECT_EQ(std::memcmp(other.generated.get(), shared.generated.get(), sizeof(GeneratedWaveSet)), 0);
  for (int32_t w = 0; w < kWaveformCount; ++w) {
    // Built from the same cycles, the tables are the ones built first, shared.
    EXPECT_EQ(&other.waveTables[w], &shared.waveTables[w]) << w;
    ASSERT_EQ(other.waveTables[w].levelCount, shared.waveTables[w].levelCount) << w;
    for (int l = 0; l < other.waveTables[w].levelCount; ++l)
      ASSERT_TRUE(
          std::ranges::equal(other.waveTables[w].levels[l].samples, shared.waveTables[w].levels[l].samples))
          << w << " " << l;
  }
}

TEST(SharedWaveTables, EqualCyclesInOneCallShareOneTableAndNullGivesNone) {
  // Cycles no other test builds, so that all of them are built here.
  std::vector<double> a(kCycleLength), b(kCycleLength);
  for (int n = 0; n < kCycleLength; ++n) {
    a[n] = std::sin(2.0 * 3.141592653589793 * 3 * n / kCycleLength) * 0.25;
    b[n] = n < kCycleLength / 3 ? 0.4 : -0.2;
  }
  const std::vector<double> aAgain = a;
  const double* cycles[] = {a.data(), nullptr, b.data(), aAgain.data()};
  std::shared_ptr<const WaveTable> tables[4];
  SharedWaveTables(cycles, 4, tables);
  ASSERT_TRUE(tables[0] && tables[2]);
  EXPECT_EQ(tables[1], nullptr);
  EXPECT_EQ(tables[3], tables[0]);
  EXPECT_NE(tables[2], tables[0]);
  // Asked again while they live: the same tables, whatever memory the cycle is passed in.
  std::shared_ptr<const WaveTable> again[1];
  const std::vector<double> bElsewhere = b;
  const double* bCopy[] = {bElsewhere.data()};
  SharedWaveTables(bCopy, 1, again);
  EXPECT_EQ(again[0], tables[2]);
  WaveTable fresh;
  fresh.Build(b.data());
  ASSERT_EQ(tables[2]->levelCount, fresh.levelCount);
  for (int i = 0; i < fresh.levelCount; ++i)
    EXPECT_TRUE(std::ranges::equal(tables[2]->levels[i].samples, fresh.levels[i].samples)) << i;
}

TEST(WaveformProvider, TablesExistExactlyForTheTablePlayedWaveforms) {
  for (int32_t w = 0; w < kWaveformCount; ++w) {
    const bool table = w == 6 || w == 7 || w >= 10;
    EXPECT_EQ(Waveforms().waveTables[w].levelCount > 0, table) << w;
    if (table) {
      EXPECT_NEAR(Peak(Waveforms().waveTables[w].levels[0].samples.data()), 0.999, 1e-12) << w;
    }
  }
  // The built-in trapezoids: flat top and bottom, the notched one rising through its notch.
  const std::span<const double> trapez = Waveforms().waveTables[6].levels[0].samples;
  const std::span<const double> notched = Waveforms().waveTables[7].levels[0].samples;
  EXPECT_NEAR(trapez[1024], 0.999, 0.01);
  EXPECT_NEAR(trapez[3072], -0.999, 0.01);
  EXPECT_NEAR(notched[1024], 0.999 * 0.25, 0.02);
  EXPECT_NEAR(notched[3072], -0.999 * 0.25, 0.02);
}

TEST(WaveformProvider, UserWavesComeFromTheDataFolderAndTheDefaults) {
  const WaveformProvider& p = Waveforms();
  // user01.raw holds 0, 2, 0, -1: stretched to one cycle and normalised to 0.998777.
  const double* u1 = p.UserWave(1);
  EXPECT_EQ(u1[0], 0.0);
  EXPECT_EQ(u1[512], 1.0 / 2.0 * 0.998777);
  EXPECT_EQ(u1[1024], 0.998777);
  EXPECT_EQ(u1[3072], -1.0 / 2.0 * 0.998777);
  EXPECT_EQ(u1[4095], -1.0 / 2.0 * 0.998777);  // past the last sample the last one stands in
  // Missing files keep the built-in cycles: 2 to 13 normalised, 14 to 16 as stored.
  for (int32_t k = 2; k <= 16; ++k) {
    std::vector<double> want(kUserWaveDefaults[k - 1], kUserWaveDefaults[k - 1] + kCycleLength);
    const double peak = Peak(want.data());
    if (k <= 13)
      for (double& v : want) v = v / peak * 0.998777;
    ASSERT_EQ(std::vector<double>(p.UserWave(k), p.UserWave(k) + kCycleLength), want) << k;
  }
}

TEST(WaveformProvider, BuiltInUserCyclesAreDistinctUsefulWaves) {
  for (int k = 0; k < kUserWaveCount; ++k) {
    EXPECT_NEAR(Peak(kUserWaveDefaults[k]), 1.0, 1e-8) << k;
    double mean = 0.0;
    for (double v : kUserWaveDefaults[k]) mean += v;
    EXPECT_NEAR(mean / kCycleLength, 0.0, 1e-6) << k;
    for (int j = 0; j < k; ++j)
      EXPECT_NE(std::memcmp(kUserWaveDefaults[k], kUserWaveDefaults[j], sizeof kUserWaveDefaults[k]), 0);
  }
}

TEST(WaveformProvider, RawFilesAreStretchedOrCut) {
  TempFolder dir;
  WaveformProvider p;
  std::vector<double> s(5000);
  for (size_t i = 0; i < s.size(); ++i) s[i] = std::sin(0.01 * i) + 0.001 * i;
  WriteDoubles(dir.File("long.raw"), s);
  std::vector<double> table = Cycle(7.0);
  ASSERT_TRUE(p.LoadWaveFile(dir.File("long.raw"), table.data()));
  EXPECT_EQ(table, std::vector<double>(s.begin(), s.begin() + kCycleLength));

  s.resize(2048);
  WriteDoubles(dir.File("short.raw"), s);
  ASSERT_TRUE(p.LoadWaveFile(dir.File("short.raw"), table.data()));
  EXPECT_EQ(table[0], s[0]);
  EXPECT_EQ(table[1], (s[0] + s[1]) / 2);
  EXPECT_EQ(table[2], s[1]);
  EXPECT_EQ(table[4094], s[2047]);
  EXPECT_EQ(table[4095], s[2047]);

  // A trailing part of a value is ignored.
  std::vector<uint8_t> bytes(8 * 3 + 5, 0);
  const double three[3] = {1.0, -1.0, 0.5};
  std::memcpy(bytes.data(), three, sizeof three);
  WriteBytes(dir.File("ragged.raw"), bytes);
  ASSERT_TRUE(p.LoadWaveFile(dir.File("ragged.raw"), table.data()));
  EXPECT_EQ(table[0], 1.0);
  EXPECT_EQ(table[4095], 0.5);
}

TEST(WaveformProvider, BadRawFilesGiveSafeCycles) {
  WaveformProvider p;
  std::vector<double> table = Cycle(7.0);
  ASSERT_TRUE(p.LoadWaveFile(DataFile("empty.raw"), table.data()));
  EXPECT_EQ(table, Cycle(0.0));

  // NaN, 1, +Inf, -Inf: the bad values become 0 before stretching, so the good one keeps its shape.
  ASSERT_TRUE(p.LoadWaveFile(DataFile("nonfinite.raw"), table.data()));
  EXPECT_EQ(table[0], 0.0);
  EXPECT_EQ(table[512], 0.5);
  EXPECT_EQ(table[1024], 1.0);
  EXPECT_EQ(table[1536], 0.5);
  EXPECT_EQ(Peak(table.data()), 1.0);

  // A folder name with ".wav" does not send a raw file to the WAV reader.
  ASSERT_TRUE(p.LoadWaveFile(DataFile("folder.wav/user.raw"), table.data()));
  EXPECT_EQ(table[1024], 1.0);

  table = Cycle(7.0);
  EXPECT_FALSE(p.LoadWaveFile(DataFile("missing.raw"), table.data()));
  EXPECT_FALSE(p.LoadWaveFile(DataFile("folder.wav"), table.data()));
  EXPECT_FALSE(p.LoadWaveFile("", table.data()));
  EXPECT_FALSE(p.LoadWaveFile(DataFile("user01.raw"), nullptr));
  EXPECT_EQ(table, Cycle(7.0));
}

TEST(WaveformProvider, WavFormatsDecodeUnscaled) {
  TempFolder dir;
  WaveformProvider p;
  const struct {
    const char* name;
    int format, channels, bits;
    std::vector<uint64_t> words;
    double first, second;
  } cases[] = {
      {"u8", 1, 1, 8, {0x00, 0xFF}, -128.0, 127.0},
      {"s16", 1, 1, 16, {0x8000, 0x7FFF}, -32768.0, 32767.0},
      {"s24", 1, 1, 24, {0x800000, 0x000001}, -2147483648.0, 256.0},
      {"s32", 1, 1, 32, {0x80000000, 0x7FFFFFFF}, -2147483648.0, 2147483647.0},
      {"f32", 3, 1, 32, {Bits(-0.25f), Bits(0.5f)}, -0.25, 0.5},
      {"f64", 3, 1, 64, {Bits(-0.125), Bits(3.5)}, -0.125, 3.5},
      {"s16 stereo", 1, 2, 16, {0x0010, 0x0020, 0xFFF0, 0x0004}, 24.0, -6.0},
      {"extensible s16", 0xFFFE, 1, 16, {0x0064, 0xFF9C}, 100.0, -100.0},  // any tag but 3 is integer
  };
  for (bool listFirst : {false, true}) {
    for (const auto& c : cases) {
      // 4096 frames: the first two carry the case's values, the rest repeat the second.
      std::vector<uint64_t> words(c.words);
      const size_t frame = static_cast<size_t>(c.channels);
      while (words.size() < kCycleLength * frame)
        for (size_t k = 0; k < frame; ++k) words.push_back(c.words[frame + k]);
      const std::string path = dir.File(std::string("case.wav"));
      WriteBytes(path, Wav(c.format, c.channels, c.bits, words, listFirst));
      std::vector<double> table = Cycle(7.0);
      ASSERT_TRUE(p.LoadWaveFile(path, table.data())) << c.name;
      EXPECT_EQ(table[0], c.first) << c.name;
      EXPECT_EQ(table[1], c.second) << c.name;
      EXPECT_EQ(table[4095], c.second) << c.name;
    }
  }
}

TEST(WaveformProvider, StereoWavUserWaveIsAveragedThenNormalised) {
  TempFolder dir;
  fs::create_directories(dir.File("waveforms"));
  std::vector<uint64_t> words;
  for (int i = 0; i < kCycleLength; ++i) {
    const int left = static_cast<int>(std::lround(3000.0 * std::sin(6.283185307179586 * i / kCycleLength)));
    words.push_back(static_cast<uint16_t>(left));
    words.push_back(static_cast<uint16_t>(left / 3));
  }
  const std::string path = dir.File("waveforms/stereo.wav");
  WriteBytes(path, Wav(1, 2, 16, words, false));
  WaveformProvider p;
  std::vector<double> table = Cycle(0.0);
  ASSERT_TRUE(p.LoadWaveFile(path, table.data()));
  for (int i = 0; i < kCycleLength; ++i)
    ASSERT_EQ(table[i], (static_cast<int16_t>(words[2 * i]) + static_cast<int16_t>(words[2 * i + 1])) * 0.5)
        << i;
  PeakNormalize(table.data(), kCycleLength, 0.998777);
  EXPECT_EQ(Peak(table.data()), 0.998777);
}

TEST(WaveformProvider, WavOfOtherLengthsIsResampledToOneCycle) {
  TempFolder dir;
  WaveformProvider p;
  for (int frames : {1000, 9000}) {
    std::vector<uint64_t> words;
    for (int i = 0; i < frames; ++i) words.push_back(Bits(std::sin(6.283185307179586 * i / frames)));
    WriteBytes(dir.File("sine.wav"), Wav(3, 1, 64, words, false));
    std::vector<double> table = Cycle(7.0);
    ASSERT_TRUE(p.LoadWaveFile(dir.File("sine.wav"), table.data()));
    for (int i = 0; i < kCycleLength; ++i)
      ASSERT_NEAR(table[i], std::sin(6.283185307179586 * i / kCycleLength), 0.02) << frames << " " << i;
  }
}

TEST(WaveformProvider, RefusedWavFilesLeaveTheCycleAlone) {
  WaveformProvider p;
  for (const char* name :
       {"three-channels.wav", "twelve-bits.wav", "float16.wav", "int64.wav", "not-riff.wav", "not-wave.wav",
        "short-header.wav", "no-data.wav", "data-size-cut.wav", "missing.wav"}) {
    std::vector<double> table = Cycle(7.0);
    EXPECT_FALSE(p.LoadWaveFile(DataFile(name), table.data())) << name;
    EXPECT_EQ(table, Cycle(7.0)) << name;
  }
  // Over the size limit; a sparse file costs nothing to make.
  TempFolder dir;
  const std::string big = dir.File("big.wav");
  WriteBytes(big, Wav(1, 1, 16, std::vector<uint64_t>(kCycleLength, 5), false));
  fs::resize_file(big, 10485760);
  std::vector<double> table = Cycle(7.0);
  EXPECT_FALSE(p.LoadWaveFile(big, table.data()));
  fs::resize_file(big, 10485759);
  EXPECT_TRUE(p.LoadWaveFile(big, table.data()));
}

TEST(WaveformProvider, WavSizesNeverReachPastTheFile) {
  WaveformProvider p;
  std::vector<double> table = Cycle(7.0);
  // Claims 1000000 data bytes and a RIFF size near 4 GiB; only its four frames (0, 1000, 0, -1000) are read.
  ASSERT_TRUE(p.LoadWaveFile(DataFile("oversized-chunks.wav"), table.data()));
  EXPECT_EQ(table[0], 0.0);
  EXPECT_NEAR(Peak(table.data()), 1000.0, 200.0);
  // One sample: a flat cycle of it.
  ASSERT_TRUE(p.LoadWaveFile(DataFile("one-sample.wav"), table.data()));
  for (double v : table) ASSERT_NEAR(v, -1234.0, 1e-9);
  // NaN and the infinities become 0 before resampling.
  ASSERT_TRUE(p.LoadWaveFile(DataFile("nonfinite.wav"), table.data()));
  for (double v : table) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(Peak(table.data()), 0.2);
  EXPECT_LE(Peak(table.data()), 0.5);
}

TEST(WaveformProvider, UnreadableUserFilesChangeNoOtherWave) {
  TempFolder dir;
  fs::create_directories(dir.File("waveforms/user01.raw"));  // a folder where a file should be
  WriteDoubles(dir.File("waveforms/user02.raw"), {0.0, 4.0, 0.0, -4.0});
  WriteDoubles(dir.File("waveforms/user03.raw"), {});
  WaveformProvider p;
  p.baseFolder = dir.Path();
  p.GenerateTables();
  p.BuildWaveTables();
  auto normalisedDefault = [](int k) {
    std::vector<double> v(kUserWaveDefaults[k - 1], kUserWaveDefaults[k - 1] + kCycleLength);
    PeakNormalize(v.data(), kCycleLength, 0.998777);
    return v;
  };
  auto user = [&](int k) { return std::vector<double>(p.UserWave(k), p.UserWave(k) + kCycleLength); };
  EXPECT_EQ(user(1), normalisedDefault(1));
  EXPECT_EQ(p.UserWave(2)[1024], 0.998777);
  EXPECT_EQ(user(3), Cycle(0.0));
  EXPECT_EQ(p.waveTables[27].levelCount, 0);  // User3 is silent: no table levels, plays silence
  EXPECT_EQ(user(4), normalisedDefault(4));

  // Without a base folder no file is looked for.
  WaveformProvider none;
  none.baseFolder.clear();
  none.GenerateTables();
  EXPECT_EQ(std::vector<double>(none.UserWave(1), none.UserWave(1) + kCycleLength), normalisedDefault(1));

  // Only equal cycles share a table: User1 is the default in both, User2 was read from a file.
  none.BuildWaveTables();
  EXPECT_EQ(&p.waveTables[25], &none.waveTables[25]);
  EXPECT_NE(&p.waveTables[26], &none.waveTables[26]);
  EXPECT_FALSE(std::ranges::equal(p.waveTables[26].levels[0].samples, none.waveTables[26].levels[0].samples));
}

TEST(WaveformProvider, WaveformTextHasEveryValueOfTheCycle) {
  const WaveformProvider& p = Waveforms();
  const std::string pulse = p.WaveformToText(2.0 / 40.0);
  EXPECT_EQ(pulse.rfind("0.0000000000,1.0000000000,", 0), 0u);  // the step correction at phase 0
  EXPECT_NE(pulse.back(), ',');
  EXPECT_EQ(ParseText(pulse).size(), 4096u);

  // The same text under a host locale with a decimal comma.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old != nullptr ? old : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
      std::setlocale(LC_NUMERIC, "de_DE") != nullptr) {
    const std::string underComma = p.WaveformToText(2.0 / 40.0);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(underComma, pulse);
  }

  // QuadPulse is centred by its level offset: 1.5 - 0.5 for the first quarter.
  EXPECT_EQ(ParseText(p.WaveformToText(3.0 / 40.0))[100], 1.0);

  // A table waveform writes its richest level.
  const std::vector<double> garden = ParseText(p.WaveformToText(15.0 / 40.0));
  const std::span<const double> level = p.waveTables[15].levels[0].samples;
  for (int j = 0; j < kCycleLength; j += 97) EXPECT_NEAR(garden[j], level[j], 5e-11) << j;

  // White noise draws (rand() mod 17000 - 8500) / 8500 per value; pink noise has no table.
  runtime::srand(5);
  const std::vector<double> white = ParseText(p.WaveformToText(8.0 / 40.0));
  runtime::srand(5);
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(white[j], (runtime::rand() % 17000 - 8500) / 8500.0, 5e-11);
  for (double x : {9.0 / 40.0, kNaN, 2.0}) EXPECT_EQ(ParseText(p.WaveformToText(x)), Cycle(0.0)) << x;
}

TEST(WaveformProvider, PreviewDrawsOneCycleFromThePhase) {
  const WaveformProvider& p = Waveforms();
  double out[kPreviewPoints];
  p.Preview(1.0 / 40.0, 0.0, out);  // sawtooth from 0, rising
  EXPECT_EQ(out[0], 0.0);
  EXPECT_NEAR(out[26], 2.0 * (26.0 / 105.0 + 0.5) - 1.0, 1e-12);

  // Phases below zero and above one wrap; phase -0.5 starts the sawtooth at its jump.
  double wrapped[kPreviewPoints];
  p.Preview(1.0 / 40.0, -0.5, wrapped);
  p.Preview(1.0 / 40.0, 0.5, out);
  for (int i = 0; i < kPreviewPoints; ++i) EXPECT_EQ(wrapped[i], out[i]);

  const std::span<const double> level = p.waveTables[20].levels[0].samples;
  p.Preview(20.0 / 40.0, 0.25, out);
  EXPECT_EQ(out[0], level[1024]);
  EXPECT_EQ(out[21], level[static_cast<int>(std::floor((21.0 / 105.0 + 0.25) * 4096))]);

  double pink[kPreviewPoints];
  runtime::srand(11);
  p.Preview(8.0 / 40.0, 0.0, out);
  runtime::srand(11);
  p.Preview(9.0 / 40.0, 0.0, pink);
  for (int i = 0; i < kPreviewPoints; ++i) EXPECT_EQ(pink[i], out[i] * 0.5);
  EXPECT_LE(Peak(out, kPreviewPoints), 1.0);
  EXPECT_GT(Peak(out, kPreviewPoints), 0.5);

  for (double phase : {kNaN, -1e-300, kInf}) {
    p.Preview(20.0 / 40.0, phase, out);
    EXPECT_EQ(out[0], level[0]) << phase;
    p.Preview(0.0, phase, out);
    EXPECT_EQ(out[0], 0.0) << phase;
  }
  p.Preview(kNaN, 0.3, out);
  EXPECT_EQ(Peak(out, kPreviewPoints), 0.0);
}

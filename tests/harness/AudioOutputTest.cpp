#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <limits>
#include <vector>

#include "harness/LevelMeter.h"
#include "harness/WavWriter.h"

TEST(LevelMeter, ReadsPeakAndRmsOfBothChannelsInDbfs) {
  harness::LevelMeter meter;
  EXPECT_EQ(meter.PeakDbfs(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(meter.RmsDbfs(), -std::numeric_limits<double>::infinity());
  // A square wave of 0.5 on the left, silence on the right: RMS over both is 0.5 / sqrt(2).
  std::vector<double> left(1000), right(1000, 0.0);
  for (size_t i = 0; i < left.size(); ++i) left[i] = i % 2 ? 0.5 : -0.5;
  left[3] = std::numeric_limits<double>::quiet_NaN();
  left[5] = std::numeric_limits<double>::infinity();
  meter.Add(left.data(), right.data(), 1000);
  EXPECT_EQ(meter.Frames(), 1000);
  EXPECT_EQ(meter.Peak(), 0.5);
  EXPECT_NEAR(meter.PeakDbfs(), -6.0206, 1e-4);
  EXPECT_NEAR(meter.RmsDbfs(), 20.0 * std::log10(0.5 * std::sqrt(998.0 / 2000.0)), 1e-12);
  EXPECT_TRUE(meter.SawNonFinite());
}

TEST(WavWriter, WritesEachFormatAndReadsBackTheSamples) {
  const std::vector<double> left = {0.0, 0.25, -1.5, 0.123456789012345};
  const std::vector<double> right = {1.0, -0.25, 2.0, -0.5};
  struct Case {
    harness::SampleFormat format;
    int subtype;
    double tolerance;
    double clip;  // PCM clips at full scale; float formats keep what lies above it
  };
  const Case cases[] = {{harness::SampleFormat::Float32, SF_FORMAT_FLOAT, 1e-7, 10.0},
                        {harness::SampleFormat::Float64, SF_FORMAT_DOUBLE, 0.0, 10.0},
                        {harness::SampleFormat::Pcm24, SF_FORMAT_PCM_24, 1.0 / 8388608.0, 1.0}};
  for (const Case& c : cases) {
    const std::string path = testing::TempDir() + "writer-out.wav";
    harness::WavWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, 48000, c.format, 4, &error)) << error;
    // Two writes of two frames, the second larger than nothing and smaller than a chunk.
    ASSERT_TRUE(writer.Write(left.data(), right.data(), 2));
    ASSERT_TRUE(writer.Write(left.data() + 2, right.data() + 2, 2));
    ASSERT_TRUE(writer.Close(&error)) << error;

    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, 4);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, c.subtype);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);  // RF64 only past 4 GiB
    std::vector<double> read(8);
    sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    ASSERT_EQ(sf_readf_double(file, read.data(), 4), 4);
    sf_close(file);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(read[2 * i], std::clamp(left[i], -c.clip, c.clip), c.tolerance) << i;
      EXPECT_NEAR(read[2 * i + 1], std::clamp(right[i], -c.clip, c.clip), c.tolerance) << i;
    }
  }
}

TEST(WavWriter, RefusesAnUnwritablePath) {
  harness::WavWriter writer;
  std::string error;
  EXPECT_FALSE(writer.Open(testing::TempDir() + "no-such-folder/out.wav", 44100,
                           harness::SampleFormat::Float32, 0, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_FALSE(writer.Write(nullptr, nullptr, 0));
  EXPECT_FALSE(writer.Close(&error));
}

// Past 4 GiB of data a WAV header's sizes would wrap: such a render is written as RF64, and a WAV
// file never takes more than its header can count.
TEST(WavWriter, RendersPastTheRiffLimitAreRf64AndAWavNeverWraps) {
  const std::string path = testing::TempDir() + "writer-large.wav";
  const std::vector<double> samples(16, 0.5);
  std::string error;
  {
    harness::WavWriter writer;
    ASSERT_TRUE(writer.Open(path, 44100, harness::SampleFormat::Float32, 600'000'000, &error)) << error;
    ASSERT_TRUE(writer.Write(samples.data(), samples.data(), 16));
    ASSERT_TRUE(writer.Close(&error)) << error;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    sf_close(file);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_RF64);
    EXPECT_EQ(info.frames, 16);
  }
  harness::WavWriter writer;
  ASSERT_TRUE(writer.Open(path, 44100, harness::SampleFormat::Float32, 16, &error)) << error;
  ASSERT_TRUE(writer.Write(samples.data(), samples.data(), 16));
  // Refused before a sample is read: 600 million float32 frames pass the limit.
  EXPECT_FALSE(writer.Write(nullptr, nullptr, 600'000'000));
  EXPECT_FALSE(writer.Close(&error));
  EXPECT_NE(error.find("more audio than a WAV file can hold"), std::string::npos) << error;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  sf_close(file);
  EXPECT_EQ(info.frames, 16);
}

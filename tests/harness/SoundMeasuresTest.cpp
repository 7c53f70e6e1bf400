#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "harness/SoundMeasures.h"

namespace {

std::vector<double> Sine(double hertz, double amplitude, double seconds, double rate) {
  std::vector<double> out(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = amplitude * std::sin(2.0 * std::numbers::pi * hertz * static_cast<double>(i) / rate);
  return out;
}

harness::Take Both(const std::vector<double>& mono, double rate) { return {rate, mono, mono}; }

}  // namespace

TEST(SoundMeasures, LoudnessOfASineInBothChannelsIsItsLevelAtEveryRate) {
  // A 997 Hz sine passes the K weighting at unity, and two channels at -20 dBFS read -20 LUFS.
  for (double rate : {44100.0, 48000.0, 96000.0})
    EXPECT_NEAR(harness::IntegratedLoudness(Both(Sine(997.0, 0.1, 3.0, rate), rate)), -20.0, 0.1) << rate;
  // The gate leaves out the silence around a sound (the blocks across its edges still count);
  // silence alone has no loudness.
  std::vector<double> padded(44100, 0.0);
  const std::vector<double> tone = Sine(997.0, 0.1, 2.0, 44100.0);
  padded.insert(padded.end(), tone.begin(), tone.end());
  padded.resize(padded.size() + 88200, 0.0);
  EXPECT_NEAR(harness::IntegratedLoudness(Both(padded, 44100.0)), -20.0, 1.0);
  EXPECT_TRUE(std::isinf(harness::IntegratedLoudness(Both(std::vector<double>(44100, 0.0), 44100.0))));
}

TEST(SoundMeasures, CeilingShareAndOffsetCountOnlyWhileItSounds) {
  // A square held at the ceiling half of the time, with silence around it that does not count.
  std::vector<double> wave(1000, 0.0);
  for (size_t i = 200; i < 600; ++i) wave[i] = (i / 50) % 2 ? 0.5 : -0.25;
  const harness::Take take = Both(wave, 44100.0);
  EXPECT_DOUBLE_EQ(harness::CeilingShare(take, 0.5), 0.5);
  EXPECT_DOUBLE_EQ(harness::CeilingShare(take, 0.6), 0.0);
  EXPECT_NEAR(harness::DcOffset(take), 0.125, 1e-9);
  EXPECT_NEAR(harness::DcOffset(Both(Sine(100.0, 0.5, 1.0, 44100.0), 44100.0)), 0.0, 1e-3);
}

TEST(SoundMeasures, NoteEndingTellsAStopFromAFadeAndCountsTheSwingBelow20Hz) {
  constexpr double kRate = 44100.0;
  const std::vector<double> body = Sine(50.0, 0.5, 0.4, kRate);
  std::vector<double> stopped = body, faded = body, swung = body;
  stopped.resize(static_cast<size_t>(kRate), 0.0);
  for (size_t i = body.size() / 2; i < body.size(); ++i)
    faded[i] *= std::exp(-static_cast<double>(i - body.size() / 2) / (0.03 * kRate));
  faded.resize(static_cast<size_t>(kRate), 0.0);
  // The note stops at a peak and its offset then swings back over a fifth of a second.
  for (size_t i = 0; i < static_cast<size_t>(0.6 * kRate); ++i)
    swung.push_back(0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / (0.2 * kRate)) *
                    std::exp(-static_cast<double>(i) / (0.1 * kRate)));

  const harness::NoteEnding stop = harness::MeasureNoteEnding(stopped, kRate);
  const harness::NoteEnding fade = harness::MeasureNoteEnding(faded, kRate);
  const harness::NoteEnding swing = harness::MeasureNoteEnding(swung, kRate);
  EXPECT_LE(stop.fall, 0.003);
  EXPECT_GE(fade.fall, 0.015);
  EXPECT_LE(swing.fall, 0.005);
  EXPECT_NEAR(stop.length, 0.4, 0.03);
  EXPECT_LT(stop.lowShare, 0.01);
  EXPECT_GT(swing.lowShare, 0.05);
  // The stop falls to nothing at once, the fade by about 10 dB in 35 ms (a little more where a
  // window's peak falls between cycles); the swing left after the stop is a thump, the fade leaves
  // nothing above its own tail.
  EXPECT_GE(stop.steepestFall, 35.0);
  EXPECT_GE(fade.steepestFall, 9.0);
  EXPECT_LE(fade.steepestFall, 15.0);
  EXPECT_LE(fade.thump, 0.02);
  EXPECT_GE(swing.thump, 0.1);
}

TEST(SoundMeasures, ThirdOctaveLevelsAgreeAcrossRates) {
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    // Faded in and out over 20 ms: the take's edges count, and a hard cut would spread to every band.
    std::vector<double> tone = Sine(1000.0, 1.0, 1.0, rate);
    const size_t fade = static_cast<size_t>(0.02 * rate);
    for (size_t i = 0; i < fade; ++i) {
      const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fade);
      tone[i] *= g;
      tone[tone.size() - 1 - i] *= g;
    }
    const auto bands = harness::ThirdOctaveLevels(tone, rate, 16000.0);
    ASSERT_FALSE(bands.empty());
    EXPECT_NEAR(bands.back().centre, 16000.0, 1.0);
    for (const harness::BandLevel& band : bands) {
      if (std::fabs(band.centre - 1000.0) < 1.0) {
        // The mean square of the take: the sine's 0.5, less what the fades (3/8 of their 40 ms) take.
        EXPECT_NEAR(band.level, 10.0 * std::log10(0.5 * (1.0 - 0.04 * 5.0 / 8.0)), 0.02) << rate;
      }
      if (band.centre > 2000.0) {
        EXPECT_LT(band.level, -60.0) << rate << " " << band.centre;
      }
    }
  }
}

TEST(SoundMeasures, ThirdOctaveLevelsOfASteepSpectrumAgreeAcrossRates) {
  // Harmonics of 50 Hz falling 18 dB an octave, as a kick's body does, faded in and out over 20 ms:
  // a band edge placed a few hertz off moves such a band's level by a decibel.
  auto levels = [](double rate) {
    std::vector<double> take(static_cast<size_t>(rate), 0.0);
    for (int k = 1; 50.0 * k < 16000.0; ++k) {
      const double amplitude = 1.0 / std::pow(static_cast<double>(k), 3.0);
      for (size_t i = 0; i < take.size(); ++i)
        take[i] += amplitude * std::sin(2.0 * std::numbers::pi * 50.0 * k * static_cast<double>(i) / rate);
    }
    const size_t fade = static_cast<size_t>(0.02 * rate);
    for (size_t i = 0; i < fade; ++i) {
      const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fade);
      take[i] *= g;
      take[take.size() - 1 - i] *= g;
    }
    return harness::ThirdOctaveLevels(take, rate, 16000.0);
  };
  const auto reference = levels(44100.0);
  for (double rate : {48000.0, 96000.0}) {
    const auto bands = levels(rate);
    ASSERT_EQ(bands.size(), reference.size());
    for (size_t i = 0; i < bands.size(); ++i) {
      if (bands[i].centre >= 200.0 && bands[i].centre <= 8000.0) {
        EXPECT_NEAR(bands[i].level, reference[i].level, 0.3) << rate << " " << bands[i].centre;
      }
    }
  }
}

TEST(SoundMeasures, ThirdOctaveLevelsOfAShortSoundAgreeAcrossRatesAndPlaces) {
  // A 10 ms burst at 2 kHz, at the start of the take or a little later: the same level at every
  // rate and place.
  auto level = [](double rate, double at) {
    std::vector<double> take(static_cast<size_t>(0.5 * rate), 0.0);
    const std::vector<double> burst = Sine(2000.0, 1.0, 0.01, rate);
    std::copy(burst.begin(), burst.end(), take.begin() + static_cast<long>(at * rate));
    for (const harness::BandLevel& band : harness::ThirdOctaveLevels(take, rate, 16000.0))
      if (std::fabs(band.centre - 2000.0) < 1.0) return band.level;
    return -999.0;
  };
  const double reference = level(44100.0, 0.0);
  for (double rate : {44100.0, 48000.0, 96000.0})
    for (double at : {0.0, 0.037, 0.2}) EXPECT_NEAR(level(rate, at), reference, 0.1) << rate << " " << at;
}

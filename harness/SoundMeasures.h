#pragma once

#include <vector>

namespace harness {

// A rendered stereo take, as the listening checks measure it.
struct Take {
  double sampleRate = 44100.0;
  std::vector<double> left, right;

  // (left + right) / 2, for the measures that look at one signal.
  std::vector<double> Mid() const;
};

// Integrated loudness in LUFS: K-weighted and gated (400 ms blocks in steps of 100 ms, absolute gate
// at -70 LUFS, relative gate 10 LU under the level of the blocks that pass it). Minus infinity for a
// take with no block above the absolute gate.
double IntegratedLoudness(const Take& take);

// Samples count as sounding while they stand above this level under the take's peak.
inline constexpr double kSoundingBelowPeakDb = 60.0;

// The share (0..1) of a take's sounding samples, both channels, whose magnitude reaches ceiling.
double CeilingShare(const Take& take, double ceiling);

// The mean of each channel over the span in which the take sounds; the larger magnitude of the two.
double DcOffset(const Take& take);

// How a single struck note comes to its end.
struct NoteEnding {
  // Seconds in which the sound falls from 12 to 24 dB under its loudest at its end, its level taken
  // over each cycle of a low kick (25 ms) around the line that fits it best, so a slow swing of the
  // offset counts as none: a note that stops in mid-cycle falls within a few milliseconds, a fade over
  // a cycle or more takes longer.
  double fall = 0.0;
  // The largest fall in dB within 35 ms from the end of the body (the last moment the level stands
  // within 12 dB of its loudest) on, the level counted down to 50 dB under its loudest: a step or a
  // collapse falls 30 dB and more, a fade over a few cycles of a kick less.
  double steepestFall = 0.0;
  // The largest magnitude left once the level has faded 40 dB under its loudest, against the take's
  // peak (0..1): the thump of an offset that swings back after a step.
  double thump = 0.0;
  // The share (0..1) of the take's energy below 20 Hz: slow swings of the offset after the note.
  double lowShare = 0.0;
  // Seconds from the first sounding sample to the end of the fall.
  double length = 0.0;
};

// Measures the end of the single note in a mono take (of that rate).
NoteEnding MeasureNoteEnding(const std::vector<double>& mono, double sampleRate);

// Third-octave band levels in dB of a mono take, for band centres from 100 Hz up to highest: the take's
// mean square in each band, from Hann windows of about 93 ms (4096 points at 44.1 kHz) a quarter window
// apart. Equal signals at different rates give equal levels, short sounds and steep spectra included,
// wherever they fall in the take.
struct BandLevel {
  double centre = 0.0;
  double level = 0.0;
};
std::vector<BandLevel> ThirdOctaveLevels(const std::vector<double>& mono, double sampleRate, double highest);

}  // namespace harness

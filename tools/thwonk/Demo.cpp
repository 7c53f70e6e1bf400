/*
 * Turns the fixed four-bar demo into a harness score. Each bar starts four beats after the one
 * before, and every beat position and note length becomes a frame count at 120 BPM and the
 * caller's sample rate. When asked, a program change leads each bar, and the score is sorted at
 * the end.
 */
#include "tools/thwonk/Demo.h"

#include <cmath>
#include <initializer_list>

#include "tools/thwonk/InstanceQueries.h"

namespace {

struct DemoNote {
  double beat;
  double beats;
  int pitch;
  int velocity;
};

struct DemoBar {
  const char* program;
  std::initializer_list<DemoNote> notes;
};

// Quarter notes on the kick, eighths for bass and lead, a held chord for the pad.
const DemoBar kDemoBars[] = {
    {"Basic Bass Drum 1", {{0, 0.5, 36, 127}, {1, 0.5, 36, 127}, {2, 0.5, 36, 127}, {3, 0.5, 36, 127}}},
    {"Fusion Bass 1",
     {{0, 0.4, 36, 110},
      {0.5, 0.4, 36, 90},
      {1, 0.4, 43, 110},
      {1.5, 0.4, 36, 90},
      {2, 0.4, 46, 110},
      {2.5, 0.4, 36, 90},
      {3, 0.4, 43, 110},
      {3.5, 0.4, 48, 100}}},
    {"Super Saw Lead 1",
     {{0, 0.45, 60, 100},
      {0.5, 0.45, 64, 100},
      {1, 0.45, 67, 100},
      {1.5, 0.45, 72, 100},
      {2, 0.45, 67, 100},
      {2.5, 0.45, 64, 100},
      {3, 0.9, 60, 100}}},
    {"Relic Pad", {{0, 3.6, 48, 90}, {0, 3.6, 55, 90}, {0, 3.6, 60, 90}, {0, 3.6, 64, 90}}},
};

constexpr double kDemoTempo = 120.0;
constexpr double kBeatsPerBar = 4.0;

}  // namespace

harness::Score MakeDemoScore(harness::PluginHost& instance, double sampleRate, bool switchPrograms) {
  const double secondsPerBeat = 60.0 / kDemoTempo;
  // Rounds to the nearest frame. At 48000 Hz one beat is 0.5 s, so 24000 frames, and the second
  // bar starts at beat 4, frame 96000.
  auto frame = [&](double beats) {
    return static_cast<int64_t>(std::llround(beats * secondsPerBeat * sampleRate));
  };
  harness::Score score;
  double barStart = 0.0;
  for (const DemoBar& bar : kDemoBars) {
    if (switchPrograms) {
      // A name FindProgram cannot resolve adds no change, so the program already playing carries
      // on into this bar.
      if (const auto program = FindProgram(instance, bar.program))
        score.AddProgram(frame(barStart), *program);
    }
    for (const DemoNote& note : bar.notes)
      score.AddNote(frame(barStart + note.beat), frame(note.beats), note.pitch, note.velocity);
    barStart += kBeatsPerBar;
  }
  score.Sort();
  return score;
}

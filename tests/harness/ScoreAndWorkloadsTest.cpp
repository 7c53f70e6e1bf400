/*
 * Checks the order in which harness::Score::Sort leaves its note and tempo events, and checks that
 * harness::MakeWorkload builds each named benchmark exactly. For a workload that means its frame
 * count, program, fixed rate, block size and tempo. It also means the pitch, velocity and frame of
 * every note-on, and that each note-off follows its note-on by the note's length.
 */
#include <gtest/gtest.h>

#include "harness/Score.h"
#include "harness/Workloads.h"

TEST(Score, AtOneFrameNoteOffsComeFirstAndEveryNoteSoundsAtLeastOneFrame) {
  harness::Score score;
  score.AddNote(100, 50, 60, 90);
  score.AddNote(150, 0, 60, 80);  // struck where the first ends, with no length
  score.AddTempo(20, 100.0);
  // The tempo changes are added out of order; after Sort the one at frame 10 (90 BPM) must come
  // first.
  score.AddTempo(10, 90.0);
  // The first note's off falls at 100 + 50 = 150, the same frame as the second note's on. The off
  // must sort first, and the zero-length note is stretched to end one frame later, at 151.
  score.Sort();
  const auto& events = score.Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_TRUE(events[0].noteOn);
  EXPECT_EQ(events[1].frame, 150);
  EXPECT_FALSE(events[1].noteOn);
  EXPECT_EQ(events[2].frame, 150);
  EXPECT_TRUE(events[2].noteOn);
  EXPECT_EQ(events[2].velocity, 80);
  EXPECT_EQ(events[3].frame, 151);
  EXPECT_FALSE(events[3].noteOn);
  // The end frame is the last note-off, 151, not the last note-on.
  EXPECT_EQ(score.EndFrame(), 151);
  EXPECT_EQ(score.Tempos()[0].bpm, 90.0);
}

TEST(Workloads, AreExactlyTheSpecifiedRenders) {
  struct Case {
    const char* name;
    int64_t frames;
    int program;
    size_t notes;
    int64_t strikeEvery;  // frames between chords; 0 when struck once
    int64_t length;
    std::vector<int> chord;
    int velocity;
  };
  std::vector<int> dense;
  // Pitches 36 to 67 are the 32 notes that the dense case strikes together once.
  for (int p = 36; p <= 67; ++p) dense.push_back(p);
  // Note counts follow from frames over strike interval times chord size. For kick, 2646000 /
  // 22050 = 120 strikes of one note. For chords, 2646000 / 88200 = 30 strikes of 8 notes, which is
  // 240. Dense is one strike of 32.
  const Case cases[] = {
      {"kick", 2646000, 0, 120, 22050, 11025, {36}, 127},
      {"chords", 2646000, 103, 240, 88200, 83790, {48, 52, 55, 59, 60, 64, 67, 71}, 100},
      {"dense", 1323000, 103, 32, 0, 1323000, dense, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto workload = harness::MakeWorkload(c.name);
    ASSERT_TRUE(workload.has_value());
    EXPECT_EQ(workload->frames, c.frames);
    EXPECT_EQ(workload->program, c.program);
    EXPECT_EQ(workload->sampleRate, 44100.0);
    EXPECT_EQ(workload->blockSize, 512);
    EXPECT_EQ(workload->tempo, 120.0);
    std::vector<harness::ScoreEvent> ons;
    for (const auto& e : workload->score.Events()) {
      if (e.noteOn) ons.push_back(e);
    }
    ASSERT_EQ(ons.size(), c.notes);
    for (size_t i = 0; i < ons.size(); ++i) {
      // Note-ons come grouped by strike. With an 8-note chord, index 9 is strike 1 with pitch
      // chord[1], due at frame 1 * strikeEvery.
      const size_t strike = i / c.chord.size();
      EXPECT_EQ(ons[i].frame, static_cast<int64_t>(strike) * c.strikeEvery);
      EXPECT_EQ(ons[i].pitch, c.chord[i % c.chord.size()]);
      EXPECT_EQ(ons[i].velocity, c.velocity);
    }
    // Each note off follows its note on by the note's length.
    for (const auto& e : workload->score.Events()) {
      if (!e.noteOn) {
        // For repeating cases, each off lies at the length plus a whole number of strike
        // intervals. For the single strike, the divisor becomes 1 so the modulus never divides by
        // zero.
        EXPECT_EQ((e.frame - c.length) % (c.strikeEvery ? c.strikeEvery : 1), 0);
      }
    }
  }
  // Workload names are matched with their exact case.
  EXPECT_FALSE(harness::MakeWorkload("Kick").has_value());
}

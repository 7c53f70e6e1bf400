/*
 * Checks ReadMidiFile, which turns Standard MIDI File bytes into a Score. The bytes are assembled
 * with the smfbytes helpers and written to temporary files. The notes and control changes of every
 * track come out as frame-stamped events on one timeline, alongside a tempo map. Malformed,
 * truncated or oversized files fail with a one-line error that starts with the path, and they
 * leave the score without events. Chunks the reader does not know are passed over.
 */
#include <gtest/gtest.h>

#include "harness/MidiFileReader.h"
#include "tests/harness/SmfBytes.h"

TEST(MidiFileReader, ReadsNotesOfEveryTrackAndTheTempoMapInFrames) {
  const std::string path = testing::TempDir() + "reader-song.mid";
  smfbytes::Write(path, smfbytes::TwoTrackSong());
  harness::Score score;
  std::string error;
  ASSERT_TRUE(harness::ReadMidiFile(path, 44100.0, &score, &error)) << error;

  struct Expected {
    int64_t frame;
    bool on;
    int channel, pitch, velocity;
    int message = 0;
  };
  // At 44100 Hz, 22050 frames is half a second and 44100 is one second. Events from both tracks
  // are interleaved by frame, and where two share a frame they appear in the listed order. The
  // note off on channel 9 lands at 44101, one frame after its note on.
  const Expected expected[] = {
      {0, true, 0, 60, 100},
      {22050, false, 0, 60, 0},
      {22050, true, 1, 64, 80},
      {33075, false, 0, 7, 90, 0xB0},  // the control change, with its data bytes as they are
      {44100, false, 1, 64, 0},
      {44100, true, 9, 36, 127},
      {44101, false, 9, 36, 0},  // a hit of no length still sounds one frame
  };
  const auto& events = score.Events();
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].frame, expected[i].frame) << i;
    EXPECT_EQ(events[i].noteOn, expected[i].on) << i;
    EXPECT_EQ(events[i].channel, expected[i].channel) << i;
    EXPECT_EQ(events[i].pitch, expected[i].pitch) << i;
    EXPECT_EQ(events[i].velocity, expected[i].velocity) << i;
    EXPECT_EQ(events[i].message, expected[i].message) << i;
  }
  // The tempo map keeps both tempos with their frames: 120 BPM from frame 0, then 60 BPM from
  // frame 44100.
  ASSERT_EQ(score.Tempos().size(), 2u);
  EXPECT_EQ(score.Tempos()[0].frame, 0);
  EXPECT_EQ(score.Tempos()[0].bpm, 120.0);
  EXPECT_EQ(score.Tempos()[1].frame, 44100);
  EXPECT_EQ(score.Tempos()[1].bpm, 60.0);
}

TEST(MidiFileReader, RefusesUnreadableAndMalformedFilesInOneLine) {
  using smfbytes::Bytes;
  const Bytes song = smfbytes::TwoTrackSong();
  Bytes wrongLength = smfbytes::Concat({smfbytes::Header(0, 1, 96), smfbytes::Track({0x00, 0x90, 60, 100})});
  // Byte 21 is the lowest byte of the first track's big-endian length. It comes after the 14-byte
  // header and the 4-byte track id.
  wrongLength[21] = 0x7F;  // the track claims more bytes than the file holds
  // After the delta of 0 comes the data byte 60 where a status byte is needed, and there is no
  // earlier status to reuse.
  Bytes dataByteFirst = smfbytes::Concat({smfbytes::Header(0, 1, 96), smfbytes::Track({0x00, 60, 100})});
  const Bytes metaPastTrack = smfbytes::Concat(
      {smfbytes::Header(0, 1, 96), smfbytes::Track({0x00, 0xFF, 0x01, 0x7F, 'a'})});  // text of 127 bytes
  Bytes noEnd = smfbytes::Concat({smfbytes::Header(0, 1, 96), smfbytes::Track({0x00, 0x90, 60, 100})});
  noEnd.resize(noEnd.size() - 4);  // a common defect: the track stops without its end of track
  noEnd[21] = 4;
  // Nine deltas of 268435455 ticks each add up to 2415919095. That is beyond 2147483647, the
  // largest value a signed 32-bit count can hold.
  Bytes farTicks;  // nine deltas of 2^28 - 1 ticks
  for (int k = 0; k < 9; ++k) smfbytes::Append(farTicks, {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100});
  const Bytes pastTicks = smfbytes::Concat({smfbytes::Header(0, 1, 96), smfbytes::Track(farTicks)});
  Bytes dataCut = smfbytes::Concat({smfbytes::Header(0, 1, 96), smfbytes::Track({0x00, 0x90, 60})});
  dataCut.resize(dataCut.size() - 4);  // without its end of track, the note on ends the file
  // The length is set to 3 to match what is left after the cut: the delta, 0x90 and 60, with the
  // velocity missing.
  dataCut[21] = 3;
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not-midi", {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'}},
      {"header-only", smfbytes::Header(0, 1, 96)},
      {"cut-short", Bytes(song.begin(), song.begin() + 40)},
      {"wrong-length", wrongLength},
      {"running-status-without-status", dataByteFirst},
      {"meta-past-track", metaPastTrack},
      {"note-without-velocity", dataCut},
      {"no-end-of-track", noEnd},
      {"ticks-past-2^31", pastTicks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = testing::TempDir() + c.name + ".mid";
    smfbytes::Write(path, c.bytes);
    harness::Score score;
    std::string error;
    EXPECT_FALSE(harness::ReadMidiFile(path, 44100.0, &score, &error));
    // rfind with a start position of 0 checks for a prefix. It returns 0 only when the error
    // begins with the quoted path and a colon.
    EXPECT_EQ(error.rfind("cannot read MIDI file '" + path + "': ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(score.Events().empty());
  }
  std::string error;
  harness::Score score;
  EXPECT_FALSE(harness::ReadMidiFile(testing::TempDir() + "no-such.mid", 44100.0, &score, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  // A device without end is refused at the bound, not read until memory runs out.
  EXPECT_FALSE(harness::ReadMidiFile("/dev/zero", 44100.0, &score, &error));
  EXPECT_NE(error.find("larger than 64 MB"), std::string::npos) << error;
}

// An unknown chunk comes both before and after the track. Each is stepped over by its stated
// length of 3, so only the note on and note off of the one track are read.
TEST(MidiFileReader, SkipsChunksItDoesNotKnow) {
  const smfbytes::Bytes unknown = {'X', 'F', 'I', 'H', 0, 0, 0, 3, 1, 2, 3};
  const smfbytes::Bytes file =
      smfbytes::Concat({smfbytes::Header(0, 1, 96), unknown,
                        smfbytes::Track({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}), unknown});
  const std::string path = testing::TempDir() + "unknown-chunks.mid";
  smfbytes::Write(path, file);
  harness::Score score;
  std::string error;
  ASSERT_TRUE(harness::ReadMidiFile(path, 44100.0, &score, &error)) << error;
  EXPECT_EQ(score.Events().size(), 2u);
}

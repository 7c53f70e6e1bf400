// Runs the command-line host as a user would, on the fake deliverable (whose output is its "Gain"
// parameter on the left and its negative on the right, whatever it plays).
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/harness/SmfBytes.h"
#include "tests/tools/ToolRun.h"

namespace {

// Reads the whole file as interleaved doubles, frames times channels long, and fills info with the
// header libsndfile reports; when sf_open fails it returns an empty vector.
std::vector<double> ReadWav(const std::string& path, SF_INFO* info) {
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, info);
  if (file == nullptr) return {};
  std::vector<double> samples(static_cast<size_t>(info->frames * info->channels));
  sf_readf_double(file, samples.data(), info->frames);
  sf_close(file);
  return samples;
}

}  // namespace

TEST(ThwonkRender, WritesTheRequestedAudioAndOneSummaryLine) {
  const std::string wav = Out("notes.wav");
  const ToolRun run =
      Thwonk("render -o " + wav +
             " --note 60@0+0.5 --note 64:90@0.25 --seconds 1.5 --rate 48000 --block 100 --format float64");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // rfind at position 0 tests that stdout starts with this text. 1.5 s at 48000 Hz is 72000
  // frames, and a constant 0.5 on the left and -0.5 on the right gives both peak and RMS of
  // 20·log10(0.5) ≈ -6.02 dBFS.
  EXPECT_EQ(run.out.rfind(wav + ": 72000 frames, peak -6.02 dBFS, RMS -6.02 dBFS, ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find(" CPU s, realtime factor "), std::string::npos) << run.out;
  // The first newline is also the last character, so the summary is exactly one line.
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
  SF_INFO info{};
  const std::vector<double> samples = ReadWav(wav, &info);
  EXPECT_EQ(info.samplerate, 48000);
  EXPECT_EQ(info.frames, 72000);
  // SF_FORMAT_SUBMASK keeps only the sample encoding, which --format float64 sets to 64-bit float.
  EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_DOUBLE);
  // The file is interleaved, so samples 0 and 1 are the left and right of the first frame.
  EXPECT_EQ(samples[0], 0.5);
  EXPECT_EQ(samples[1], -0.5);
}

TEST(ThwonkRender, LengthFollowsTheNotesOrTheMidiFileWithATail) {
  const std::string midi = Out("song.mid");
  smfbytes::Write(midi, smfbytes::TwoTrackSong());
  struct Case {
    std::string arguments;
    const char* frames;
  };
  // Each length is 44100 Hz times seconds: 3.5 s gives 154350 frames, 44101 plus 2 s (88200) gives
  // 132301, and the kick workload's 2646000 is 60 s.
  const Case cases[] = {
      {"--note 60@1+0.5", ": 154350 frames"},  // the note ends at 1.5 s, then 2 s of tail
      {"--midi " + midi, ": 132301 frames"},   // the last note off at frame 44101, then the tail
      {"--workload kick", ": 2646000 frames"},
      {"", ": 432180 frames"},  // the demo: four bars at 120 BPM and the tail
  };
  for (const Case& c : cases) {
    // Every case overwrites the same length.wav, so only the frame count in the summary is
    // checked.
    const ToolRun run = Thwonk("render -o " + Out("length.wav") + " " + c.arguments);
    ASSERT_EQ(run.status, 0) << c.arguments << ": " << run.err;
    EXPECT_NE(run.out.find(c.frames), std::string::npos) << c.arguments << ": " << run.out;
  }
}

TEST(ThwonkRender, ProgramsAndParametersAreFoundByIndexNameOrKey) {
  struct Case {
    const char* arguments;
    const char* peak;
  };
  // Peaks follow 20·log10 of Gain: 1 under Loud gives 0.00, 0.25 gives -12.04 and 0 gives -inf.
  // The last case shows that --set wins over the program it follows.
  const Case cases[] = {
      {"--program 1", "peak 0.00 dBFS"},
      {"--program Loud", "peak 0.00 dBFS"},
      {"--set 0=0.25", "peak -12.04 dBFS"},
      {"--set Gain=0.25", "peak -12.04 dBFS"},
      {"--set Osc1OnOff=0.25", "peak -12.04 dBFS"},  // key index 0 is parameter 0
      {"--program Loud --set Gain=0", "peak -inf dBFS, RMS -inf dBFS"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Thwonk("render -o " + Out("set.wav") + " --seconds 0.1 " + c.arguments);
    ASSERT_EQ(run.status, 0) << c.arguments << ": " << run.err;
    EXPECT_NE(run.out.find(c.peak), std::string::npos) << c.arguments << ": " << run.out;
  }
}

TEST(ThwonkRender, RefusesBadInputWithOneLineAndAFailingExit) {
  const std::string malformed = Out("malformed.mid");
  // The file holds only the bytes smfbytes::Header writes, and it must be refused with the same
  // message as a missing file.
  smfbytes::Write(malformed, smfbytes::Header(0, 1, 96));
  // Most cases share this valid output path, so the refusal comes from the argument under test
  // alone.
  const std::string o = "render -o " + Out("refused.wav") + " ";
  struct Case {
    std::string arguments;
    const char* message;
  };
  const Case cases[] = {
      {o + "--program 3", "unknown program '3'"},
      {o + "--program Quiet", "unknown program 'Quiet'"},
      {o + "--workload chords", "unknown program 103 for workload 'chords'"},
      {o + "--set Volume=0.5", "unknown parameter 'Volume'"},
      {o + "--set 5=0.5", "unknown parameter '5'"},
      {o + "--set Gain=1.5", "bad --set 'Gain=1.5'"},
      {o + "--set Gain", "bad --set 'Gain'"},
      {o + "--note 60", "bad --note '60'"},
      {o + "--note 128@0", "the pitch must be"},
      {o + "--note 60:0@0", "the velocity must be"},
      {o + "--note 60@-1", "the start must be"},
      {o + "--note 60@0+0", "the length must be"},
      {o + "--note 60@nan", "the start must be"},
      {o + "--midi " + Out("no-such.mid"), "cannot read MIDI file"},
      {o + "--midi " + malformed, "cannot read MIDI file"},
      {"render -o " + Out("no-such-folder/x.wav"), "cannot write"},
      {o + "--rate 1000", "--rate"},
      {o + "--rate 400000", "--rate"},
      {o + "--block 0", "--block"},
      {o + "--block 9000", "--block"},
      {o + "--seconds 0", "--seconds"},
      {o + "--seconds inf", "--seconds"},
      {o + "--tempo nan", "--tempo"},
      {o + "--format mp3", "--format"},
      {o + "--workload kick --seconds 5", "excludes"},
      {o + "--workload drums", "--workload"},
      {"render", "--output"},
      {"play", ""},
  };
  // Each refusal exits nonzero and prints nothing on stdout. It prints one newline-terminated
  // stderr line that starts with "thwonk: " and contains the case's message; the empty message for
  // "play" checks only that form.
  for (const Case& c : cases) {
    const ToolRun run = Thwonk(c.arguments);
    EXPECT_NE(run.status, 0) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.err.rfind("thwonk: ", 0), 0u) << c.arguments << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.arguments << ": " << run.err;
  }
  // Here the second argument is false, and the --plugin path names no file, so the run must fail
  // with its own message.
  const ToolRun missing = Thwonk("programs --plugin " + Out("missing.vst3"), false);
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.err.find("no plug-in at"), std::string::npos) << missing.err;
}

TEST(ThwonkLists, ShowProgramsAndParametersAsTheInstanceDescribesThem) {
  const ToolRun programs = Thwonk("programs");
  ASSERT_EQ(programs.status, 0) << programs.err;
  // Programs print in index order, each as its index and name after two spaces.
  EXPECT_EQ(programs.out, "  0  Defaults\n  1  Loud\n  2  empty\n");
  const ToolRun params = Thwonk("params");
  ASSERT_EQ(params.status, 0) << params.err;
  // Each column is padded to its widest entry and left blank where the instance gives no group or
  // label. In each row the range and default share one count of decimals, and that count differs
  // from row to row.
  EXPECT_EQ(params.out,
            "index  name   group  label  range                 default\n"
            "0      Gain   Main   dB     0.000 to 1.000        0.500\n"
            "1      Mode   Main          0.00 to 1.00          0.25\n"
            "2      Range  Extra         0.0 to 2.0            1.5\n"
            "3      Link                 0 to 1                0\n"
            "4      Fine   Main          0.000000 to 1.000000  0.000000\n");
}

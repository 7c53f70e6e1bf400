#pragma once

#include <array>
#include <optional>
#include <string>

#include "harness/Score.h"

namespace harness {

// A fixed render that measures the instrument: what it plays, how long, with which program, at
// which rate, block size and tempo.
struct Workload {
  std::string name;
  Score score;
  int64_t frames = 0;
  int program = 0;
  double sampleRate = 44100.0;
  int blockSize = 512;
  double tempo = 120.0;
};

inline constexpr std::array<const char*, 3> kWorkloadNames = {"kick", "chords", "dense"};

// kick: note 36 at velocity 127 on every beat at 120 BPM, each 0.25 s long, 60 s, program 0.
// chords: notes 48 52 55 59 60 64 67 71 at velocity 100 struck every 2 s and held 1.9 s, 60 s,
//         program 103.
// dense: notes 36 to 67 at velocity 100 held for 30 s, program 103.
// All at 44100 Hz in blocks of 512. Nothing for an unknown name.
std::optional<Workload> MakeWorkload(const std::string& name);

}  // namespace harness

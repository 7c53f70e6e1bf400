/*
 * Builds a named benchmark workload: it sets the length in frames and the program, fills the score
 * with notes, sorts it, and returns nothing for a name it does not know.
 */
#include "harness/Workloads.h"

namespace harness {

std::optional<Workload> MakeWorkload(const std::string& name) {
  Workload w;
  w.name = name;
  // Rounds seconds to the nearest whole frame at the workload's rate; for example, 60 s at 44100
  // Hz gives 2646000 frames.
  auto frames = [&w](double seconds) { return static_cast<int64_t>(seconds * w.sampleRate + 0.5); };
  if (name == "kick") {
    w.frames = frames(60.0);
    w.program = 0;
    const double beat = 60.0 / w.tempo;
    // At 120 BPM a beat is 0.5 s, so i runs from 0 to 119 and gives 120 kicks.
    for (int i = 0; i * beat < 60.0; ++i) w.score.AddNote(frames(i * beat), frames(0.25), 36, 127);
  } else if (name == "chords") {
    w.frames = frames(60.0);
    w.program = 103;
    for (int i = 0; i * 2.0 < 60.0; ++i) {
      for (int pitch : {48, 52, 55, 59, 60, 64, 67, 71})
        w.score.AddNote(frames(i * 2.0), frames(1.9), pitch, 100);
    }
  } else if (name == "dense") {
    w.frames = frames(30.0);
    w.program = 103;
    for (int pitch = 36; pitch <= 67; ++pitch) w.score.AddNote(0, frames(30.0), pitch, 100);
  } else {
    return std::nullopt;
  }
  w.score.Sort();
  return w;
}

}  // namespace harness

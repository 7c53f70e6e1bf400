#pragma once

#include <cstdint>
#include <vector>

namespace harness {

// One note on or off at a frame of the render.
struct ScoreEvent {
  int64_t frame = 0;
  bool noteOn = true;
  int16_t channel = 0;
  int16_t pitch = 60;
  int velocity = 100;  // 0..127; ignored for a note off
  // 0 for a note; otherwise the kind of another channel message (0xB0 control change, 0xE0 pitch
  // bend) whose data bytes are pitch and velocity.
  uint8_t message = 0;
};

struct TempoChange {
  int64_t frame = 0;
  double bpm = 120.0;
};

struct ProgramChange {
  int64_t frame = 0;
  int program = 0;
};

// What to play, timed in frames at the render's sample rate: notes, the host tempo and program
// switches.
class Score {
 public:
  // A note that sounds for at least one frame, so its note off never meets its note on.
  void AddNote(int64_t frame, int64_t length, int pitch, int velocity, int channel = 0);
  void AddEvent(const ScoreEvent& event) { events_.push_back(event); }
  void AddTempo(int64_t frame, double bpm) { tempos_.push_back({frame, bpm}); }
  void AddProgram(int64_t frame, int program) { programs_.push_back({frame, program}); }
  // Appends another score's events, tempos and program switches.
  void Merge(const Score& other);
  // Orders everything by frame; at one frame note offs go first, so a note struck again where the
  // previous one ends sounds anew. Events of one kind keep their order.
  void Sort();

  const std::vector<ScoreEvent>& Events() const { return events_; }
  const std::vector<TempoChange>& Tempos() const { return tempos_; }
  const std::vector<ProgramChange>& Programs() const { return programs_; }
  // The frame of the last event: where the played notes end.
  int64_t EndFrame() const;

 private:
  std::vector<ScoreEvent> events_;
  std::vector<TempoChange> tempos_;
  std::vector<ProgramChange> programs_;
};

}  // namespace harness

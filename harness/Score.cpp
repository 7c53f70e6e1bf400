/*
 * Collects note, tempo and program events in three vectors in the order they are added. Sort must
 * run before anything walks them by frame, as the renderer's cursors do.
 */
#include "harness/Score.h"

#include <algorithm>

namespace harness {

void Score::AddNote(int64_t frame, int64_t length, int pitch, int velocity, int channel) {
  ScoreEvent on;
  on.frame = frame;
  on.noteOn = true;
  on.channel = static_cast<int16_t>(channel);
  on.pitch = static_cast<int16_t>(pitch);
  on.velocity = velocity;
  ScoreEvent off = on;
  off.noteOn = false;
  // A length of zero or less becomes one frame: a note at 100 with length 0 ends at 101.
  off.frame = frame + std::max<int64_t>(length, 1);
  off.velocity = 0;
  events_.push_back(on);
  events_.push_back(off);
}

void Score::Merge(const Score& other) {
  events_.insert(events_.end(), other.events_.begin(), other.events_.end());
  tempos_.insert(tempos_.end(), other.tempos_.begin(), other.tempos_.end());
  programs_.insert(programs_.end(), other.programs_.begin(), other.programs_.end());
}

void Score::Sort() {
  std::stable_sort(events_.begin(), events_.end(), [](const ScoreEvent& a, const ScoreEvent& b) {
    if (a.frame != b.frame) return a.frame < b.frame;
    // Other messages have noteOn true and sort with the note ons; two events of the same kind at
    // one frame compare equal and keep their order.
    return !a.noteOn && b.noteOn;
  });
  std::stable_sort(tempos_.begin(), tempos_.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.frame < b.frame; });
  std::stable_sort(programs_.begin(), programs_.end(),
                   [](const ProgramChange& a, const ProgramChange& b) { return a.frame < b.frame; });
}

int64_t Score::EndFrame() const {
  int64_t end = 0;
  // Tempo and program switches are not counted; an empty score ends at 0.
  for (const ScoreEvent& event : events_) end = std::max(end, event.frame);
  return end;
}

}  // namespace harness

#pragma once

#include <optional>
#include <string>

// One note of the command line: PITCH[:VELOCITY]@START[+LENGTH], times in seconds.
struct NoteSpec {
  int pitch = 60;
  int velocity = 100;
  double start = 0.0;
  double length = 1.0;
};

// The note, or nothing with a one-line reason in error. Pitch 0..127, velocity 1..127, start from
// 0 and start plus length up to maxSeconds, length above 0.
std::optional<NoteSpec> ParseNoteSpec(const std::string& text, double maxSeconds, std::string* error);

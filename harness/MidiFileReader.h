#pragma once

#include <string>

#include "harness/Score.h"

namespace harness {

// Reads the notes and the tempo map of a Standard MIDI File into a score at a sample rate. A note
// on with velocity 0 is a note off; other messages are left out, since a host hands the instrument
// only notes. False, with a one-line reason in error, for a file that cannot be read or is
// malformed.
bool ReadMidiFile(const std::string& path, double sampleRate, Score* score, std::string* error);

}  // namespace harness

#pragma once

#include <cstdint>

namespace iplug {

// One MIDI event stamped with its sample offset inside the block in which it was queued.
struct MidiMessage {
  int32_t offset = 0;
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  uint8_t spare = 0;
};
static_assert(sizeof(MidiMessage) == 8);

// Host MIDI intake shared by every format wrapper. Data bytes outside 0..127 cannot come from a
// MIDI stream, so such a message is refused (false); a negative offset becomes 0.
bool MakeMidiMessage(int32_t offset, int status, int data1, int data2, MidiMessage* out);

// A host note velocity (0..1) as a MIDI data byte: velocity x 127 truncated, where the float
// nearest k/127 always gives k (plain truncation would give k - 1 for some k), and a note-on with
// any velocity above 0 gives at least 1, so it is never read as a note-off. NaN and values at or
// below 0 give 0; values above 1 give 127.
uint8_t VelocityToData2(float velocity);

}  // namespace iplug

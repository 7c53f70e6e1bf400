/*
 * Turns raw host MIDI values into a checked MidiMessage, and a float note velocity into a MIDI
 * data byte.
 */
#include "platform/iplug/core/MidiMessage.h"

#include <cmath>

namespace iplug {

bool MakeMidiMessage(int32_t offset, int status, int data1, int data2, MidiMessage* out) {
  // A status byte must have its top bit set (0x80..0xFF).
  if (status < 0x80 || status > 0xFF) return false;
  if (data1 < 0 || data1 > 127 || data2 < 0 || data2 > 127) return false;
  out->offset = offset < 0 ? 0 : offset;
  out->status = static_cast<uint8_t>(status);
  out->data1 = static_cast<uint8_t>(data1);
  out->data2 = static_cast<uint8_t>(data2);
  out->spare = 0;
  return true;
}

uint8_t VelocityToData2(float velocity) {
  if (!(velocity > 0.0f)) return 0;
  if (velocity >= 1.0f) return 127;
  // For example, 0.5 x 127 = 63.5 gives k = 63. Since 64/127 ≈ 0.504 is above 0.5, no step up
  // follows.
  int k = static_cast<int>(static_cast<double>(velocity) * 127.0);
  // The host's float for (k + 1) / 127 may lie just below the true fraction.
  if (k < 127 && velocity >= static_cast<float>(static_cast<double>(k + 1) / 127.0)) ++k;
  // A positive velocity below 1/127 truncates to 0 and is lifted to 1: 0.001 x 127 = 0.127 gives
  // 1.
  return static_cast<uint8_t>(k < 1 ? 1 : k);
}

}  // namespace iplug

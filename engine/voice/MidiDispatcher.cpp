/*
 * Delivers the queued MIDI messages as the position reaches their offsets: Advance hands on every
 * message now due, then counts one sample on. EndBlock moves the position back to 0 after each
 * block. Note messages pass through the held-key table.
 */
#include "engine/voice/MidiDispatcher.h"

namespace Quillfen {

void MidiDispatcher::Advance() {
  while (!queue.Empty()) {
    const MidiMessage msg = queue.Peek();
    if (msg.offset > position) break;
    const int kind = msg.status >> 4;
    const bool noteMessage = kind == 0x8 || kind == 0x9;
    // Bytes outside 7 bits never come from a MIDI stream; such a note message reaches nobody
    // rather than touching a key outside the table.
    if (noteMessage && msg.data1 < 128) {
      uint8_t& key = keyDown[msg.data1];
      // A note-on of velocity 0 counts as a note-off. A note-on for a key already held, or a
      // note-off for a key not held, reaches no handler.
      if (kind == 0x9 && msg.data2 != 0) {
        if (key == 0) {
          key = 1;
          noteOnHandlers.Call(int32_t{msg.data1}, int32_t{msg.data2}, msg.offset);
        }
      } else if (key == 1) {
        key = 0;
        noteOffHandlers.Call(int32_t{msg.data1}, int32_t{msg.data2});
      }
    } else if (kind == 0xE) {
      // Centred on 64: data1 0 and data2 0 give -1, data2 64 gives 0, and 127, 127 gives
      // 8191/8192.
      const double value =
          (static_cast<double>(msg.data1) + 128.0 * (static_cast<double>(msg.data2) - 64.0)) * 0x1p-13;
      pitchBendHandlers.Call(msg.offset, value);
    } else if (kind == 0xB) {
      controlChangeHandlers.Call(msg.offset, int32_t{msg.data1}, static_cast<double>(msg.data2) / 127.0);
    }
    queue.Remove();
  }
  ++position;
}

void MidiDispatcher::EndBlock(int32_t blockLength) {
  queue.Flush(blockLength);
  position = 0;
}

void MidiDispatcher::Prepare(int32_t blockSize) { queue.Resize(blockSize); }

}  // namespace Quillfen

#pragma once

#include <cstdint>

#include "platform/iplug/core/SharedText.h"

namespace Quillfen {

// Hands the newest note's frequency text from the audio thread to the editor thread through the
// framework's shared text (no allocation, no lock, never a half-written text; one writer).
class NoteFrequencyText {
 public:
  static constexpr int32_t kCapacity = 48;  // with the terminating zero

  // The text of a note: its frequency with two decimals and its name ("880.00Hz [A5]"; note 60 is
  // "C5"), the same in every locale.
  static void Compose(char out[kCapacity], double hz, int32_t note);

  // Audio thread. Publishes the text (cut to kCapacity - 1 characters) when it differs from the
  // last one published; returns whether it did.
  bool Publish(const char* text);

  // Editor thread. Copies the text into out (kCapacity characters) and returns its sequence number,
  // which changes with every publication; returns -1 and leaves out alone when a write was under
  // way (try again on the next repaint).
  int64_t Read(char* out) const { return shared.Read(out); }

  // The sequence number of the text published last; 0 before the first.
  int64_t Sequence() const { return shared.Sequence(); }

 private:
  iplug::SharedText<kCapacity> shared;
  char lastText[kCapacity] = {};  // the writer's own copy, for the comparison
};

}  // namespace Quillfen

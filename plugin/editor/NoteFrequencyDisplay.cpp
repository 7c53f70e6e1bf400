#include "plugin/editor/NoteFrequencyDisplay.h"

void NoteFrequencyDisplay::IdleTick() {
  char text[Quillfen::NoteFrequencyText::kCapacity];
  const int64_t sequence = handOver.Read(text);
  // A write under way (-1) is taken on the next tick.
  if (sequence <= 0 || sequence == shown) return;
  shown = sequence;
  SetText(text);
}

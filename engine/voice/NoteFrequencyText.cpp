/*
 * Builds a note's display text in a fixed buffer and hands it to the shared text only when it
 * changed, so repeated notes at one pitch cost no write.
 */
#include "engine/voice/NoteFrequencyText.h"

#include <charconv>
#include <cstring>

namespace Quillfen {

namespace {

constexpr const char* kPitchClassNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                              "F#", "G",  "G#", "A",  "A#", "B"};

}  // namespace

void NoteFrequencyText::Compose(char out[kCapacity], double hz, int32_t note) {
  char* const end = out + kCapacity - 1;
  // to_chars ignores the locale: always a decimal point.
  char* p = std::to_chars(out, end, hz, std::chars_format::fixed, 2).ptr;
  if (p == nullptr || p > end) p = out;  // never more than the buffer
  // The double modulo keeps the index in 0..11 for negative notes: -1 gives 11, "B"; note 60 gives
  // 0, "C", and octave 60 / 12 = 5.
  const char* name = kPitchClassNames[((note % 12) + 12) % 12];
  for (const char* part : {"Hz [", name}) {
    while (*part != '\0' && p < end) *p++ = *part++;
  }
  const std::to_chars_result octave = std::to_chars(p, end, note / 12);
  p = octave.ec == std::errc() ? octave.ptr : p;
  if (p < end) *p++ = ']';
  *p = '\0';
}

bool NoteFrequencyText::Publish(const char* text) {
  if (text == nullptr) return false;
  char next[kCapacity] = {};
  std::strncpy(next, text, kCapacity - 1);
  // Equal text leaves the shared text and its sequence number untouched.
  if (std::strcmp(next, lastText) == 0) return false;
  std::memcpy(lastText, next, kCapacity);

  shared.Write(next);
  return true;
}

}  // namespace Quillfen

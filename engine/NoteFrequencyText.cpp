/*
 * Passes a short text from one writer to readers through a sequence lock. The sequence is odd
 * while the characters are stored and even once they are complete. A reader that sees the same
 * even value before and after its copy therefore holds one whole text.
 */
#include "engine/NoteFrequencyText.h"

#include <cstring>

namespace Quillfen {

bool NoteFrequencyText::Publish(const char* text) {
  if (text == nullptr) return false;
  char next[kCapacity] = {};
  // Longer texts are cut to kCapacity - 1 characters, and the rest of next stays zero.
  std::strncpy(next, text, kCapacity - 1);
  // An unchanged text leaves the sequence alone, so readers see no new version.
  if (std::strcmp(next, lastText) == 0) return false;
  std::memcpy(lastText, next, kCapacity);

  const uint32_t s = sequence.load(std::memory_order_relaxed);
  sequence.store(s + 1, std::memory_order_relaxed);
  // The fence keeps the odd value ahead of the character stores: a published 4 becomes 5 during
  // the copy and 6 after it.
  std::atomic_thread_fence(std::memory_order_release);
  for (int32_t i = 0; i < kCapacity; ++i) chars[i].store(next[i], std::memory_order_relaxed);
  sequence.store(s + 2, std::memory_order_release);
  return true;
}

int64_t NoteFrequencyText::Read(char* out) const {
  const uint32_t before = sequence.load(std::memory_order_acquire);
  // -1 means a write was under way or came between the two loads, and out is left untouched.
  if (before & 1u) return -1;
  char copy[kCapacity];
  for (int32_t i = 0; i < kCapacity; ++i) copy[i] = chars[i].load(std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_acquire);
  if (sequence.load(std::memory_order_relaxed) != before) return -1;
  // The last character is forced to a terminator, so out always holds a terminated string.
  copy[kCapacity - 1] = '\0';
  std::memcpy(out, copy, kCapacity);
  // The even sequence value serves as the version of the text that was read.
  return static_cast<int64_t>(before);
}

}  // namespace Quillfen

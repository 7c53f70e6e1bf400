#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

namespace iplug {

// Hands a text from one thread to others without allocating, locking or letting a reader see a
// half-written text: a fixed buffer guarded by a sequence number that is odd while a write is in
// progress. Writers of one text must be serialised (one thread, or a lock they share); any number
// of readers on any thread.
template <int32_t Capacity>
class SharedText {
 public:
  static constexpr int32_t kCapacity = Capacity;  // with the terminating zero

  // Publishes the text, cut to kCapacity - 1 characters; a null text publishes the empty one.
  void Write(const char* text) {
    char next[kCapacity] = {};
    for (int32_t i = 0; text != nullptr && i < kCapacity - 1 && text[i] != '\0'; ++i) next[i] = text[i];
    const uint32_t s = sequence_.load(std::memory_order_relaxed);
    sequence_.store(s + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (int32_t i = 0; i < kCapacity; ++i) chars_[i].store(next[i], std::memory_order_relaxed);
    sequence_.store(s + 2, std::memory_order_release);
  }

  // Copies the text into out (kCapacity characters) and returns its sequence number, which changes
  // with every write; returns -1 and leaves out alone when a write was under way (try again later).
  int64_t Read(char* out) const {
    const uint32_t before = sequence_.load(std::memory_order_acquire);
    if (before & 1u) return -1;
    char copy[kCapacity];
    for (int32_t i = 0; i < kCapacity; ++i) copy[i] = chars_[i].load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (sequence_.load(std::memory_order_relaxed) != before) return -1;
    copy[kCapacity - 1] = '\0';
    std::memcpy(out, copy, kCapacity);
    return static_cast<int64_t>(before);
  }

  // The sequence number of the text written last; 0 before the first.
  int64_t Sequence() const { return static_cast<int64_t>(sequence_.load(std::memory_order_acquire)); }

 private:
  std::atomic<uint32_t> sequence_{0};
  std::atomic<char> chars_[kCapacity] = {};
};

}  // namespace iplug

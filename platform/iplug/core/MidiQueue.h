#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace iplug {

// The framework's queue of timed MIDI messages. Messages are kept in offset order: a message is
// inserted after every queued message whose offset is not greater than its own, so messages with
// equal offsets keep the order in which they were added. The consumer takes messages from the front
// (Peek, Remove); Flush ends a block: it drops what was delivered and moves the rest one block back.
template <class Message>
class MidiQueue {
  static_assert(std::is_trivially_copyable_v<Message>);

 public:
  static constexpr int kPageBytes = 4096;

  explicit MidiQueue(int capacity = 1024, int growStep = 1024) : growStep_(growStep > 0 ? growStep : 1) {
    Reallocate(capacity > 0 ? capacity : 1);
  }
  MidiQueue(const MidiQueue&) = delete;
  MidiQueue& operator=(const MidiQueue&) = delete;

  // Inserts in offset order. Grows the buffer when full; when it cannot grow the message is dropped
  // and false returned. Queued messages are never lost.
  bool Add(const Message& msg) {
    if (back_ == capacity_) {
      if (front_ > 0) {
        Compact();
      } else if (!Reallocate(capacity_ + growStep_)) {
        return false;
      }
    }
    int i = back_;
    while (i > front_ && buffer_[i - 1].offset > msg.offset) {
      buffer_[i] = buffer_[i - 1];
      --i;
    }
    buffer_[i] = msg;
    ++back_;
    return true;
  }

  bool Empty() const { return front_ >= back_; }
  int Size() const { return back_ - front_; }
  const Message& Peek() const { return buffer_[front_]; }
  void Remove() {
    if (front_ < back_) ++front_;
  }

  // End of a block of blockLength samples: drops the delivered messages and subtracts the block
  // length from the offset of every message still queued.
  void Flush(int blockLength) {
    Compact();
    for (int i = 0; i < back_; ++i) buffer_[i].offset -= blockLength;
  }

  // Drops the delivered messages and makes room for at least minMessages, rounded up to whole
  // 4096-byte pages. Never shrinks and never drops a queued message.
  void Resize(int minMessages) {
    Compact();
    const long long bytes = static_cast<long long>(minMessages) * static_cast<long long>(sizeof(Message));
    const long long pages = (bytes + kPageBytes - 1) / kPageBytes;
    const long long wanted = pages * kPageBytes / static_cast<long long>(sizeof(Message));
    if (wanted > capacity_ && wanted < (1LL << 30)) Reallocate(static_cast<int>(wanted));
  }

  int Capacity() const { return capacity_; }
  int Front() const { return front_; }
  int Back() const { return back_; }

 private:
  void Compact() {
    if (front_ == 0) return;
    const int n = back_ - front_;
    if (n > 0) std::memmove(buffer_.get(), buffer_.get() + front_, static_cast<size_t>(n) * sizeof(Message));
    front_ = 0;
    back_ = n;
  }

  bool Reallocate(int capacity) {
    std::unique_ptr<Message[]> fresh(new (std::nothrow) Message[static_cast<size_t>(capacity)]);
    if (!fresh) return false;
    const int n = back_ - front_;
    if (n > 0) std::memcpy(fresh.get(), buffer_.get() + front_, static_cast<size_t>(n) * sizeof(Message));
    buffer_ = std::move(fresh);
    capacity_ = capacity;
    front_ = 0;
    back_ = n;
    return true;
  }

  std::unique_ptr<Message[]> buffer_;
  int capacity_ = 0;
  int growStep_;
  int front_ = 0;
  int back_ = 0;
};

}  // namespace iplug

#include "platform/iplug/ParamChangeQueue.h"

namespace iplug {

ParamChangeQueue::ParamChangeQueue(int parameterCount) : count_(parameterCount > 0 ? parameterCount : 0) {
  uint64_t capacity = 1;
  while (capacity < static_cast<uint64_t>(count_)) capacity <<= 1;
  mask_ = capacity - 1;
  cells_ = std::make_unique<Cell[]>(capacity);
  for (uint64_t i = 0; i < capacity; ++i) cells_[i].sequence.store(i, std::memory_order_relaxed);
  queued_ = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(count_ > 0 ? count_ : 1));
  for (int i = 0; i < count_; ++i) queued_[i].store(false, std::memory_order_relaxed);
}

// A bounded multi-producer queue: each cell's sequence number says whether it is free for the
// producer at that position or filled for the consumer at that position.
bool ParamChangeQueue::Push(int index) {
  if (index < 0 || index >= count_) return false;
  if (queued_[index].exchange(true, std::memory_order_acq_rel)) return true;
  uint64_t position = tail_.load(std::memory_order_relaxed);
  for (;;) {
    Cell& cell = cells_[position & mask_];
    const uint64_t sequence = cell.sequence.load(std::memory_order_acquire);
    if (sequence == position) {
      if (tail_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
        cell.index = index;
        cell.sequence.store(position + 1, std::memory_order_release);
        return true;
      }
    } else {
      // The cell is still being filled or emptied by another thread; reload the tail.
      position = tail_.load(std::memory_order_relaxed);
    }
  }
}

bool ParamChangeQueue::Pop(int* index) {
  uint64_t position = head_.load(std::memory_order_relaxed);
  for (;;) {
    Cell& cell = cells_[position & mask_];
    const uint64_t sequence = cell.sequence.load(std::memory_order_acquire);
    const int64_t difference = static_cast<int64_t>(sequence - (position + 1));
    if (difference == 0) {
      if (head_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
        const int popped = cell.index;
        cell.sequence.store(position + mask_ + 1, std::memory_order_release);
        // Cleared after taking the cell: a change made from here on queues the index again.
        queued_[popped].store(false, std::memory_order_release);
        *index = popped;
        return true;
      }
    } else if (difference < 0) {
      return false;
    } else {
      position = head_.load(std::memory_order_relaxed);
    }
  }
}

}  // namespace iplug

#include "plugin/ScopeRing.h"

void ScopeRing::Reset(uint16_t newCapacity) {
  points_.clear();
  capacity_ = newCapacity;
  if (points_.capacity() < capacity_) points_.reserve(capacity_);
  head_.store(0, std::memory_order_release);
  points_.resize(capacity_);
}

void ScopeRing::Write(const ScopePoint& point) {
  if (capacity_ == 0 || points_.size() < capacity_) return;
  const uint16_t head = head_.load(std::memory_order_relaxed);
  points_[head % capacity_] = point;
  // Wrapping at a multiple of the capacity keeps head mod capacity running on in order; a wrap at
  // 65536 would jump back in the middle of the history.
  const uint32_t wrap = 65536u / capacity_ * capacity_;
  const uint32_t next = (static_cast<uint32_t>(head) + 1u) % wrap;
  head_.store(static_cast<uint16_t>(next), std::memory_order_release);
}

void ScopeRing::WriteGaps(int count) {
  ScopePoint gap;
  gap.gap = true;
  for (int i = 0; i < count; ++i) Write(gap);
}

void ScopeRing::MakeAllGaps() {
  ScopePoint gap;
  gap.gap = true;
  for (ScopePoint& point : points_) point = gap;
}

void ScopeRing::Release() {
  points_.clear();
  points_.shrink_to_fit();
  capacity_ = 0;
  head_.store(0, std::memory_order_release);
}

/*
 * Implements the scope history without locks. Every field of a point goes through std::atomic_ref
 * with relaxed order, and head advances by compare-and-swap, so concurrent writers get distinct
 * slots. Reset must run before the ring is shared, since it is the only place the vector may grow
 * and move; Release undoes it at teardown.
 */
#include "controls/ScopeRing.h"

namespace {

template <typename T>
T LoadRelaxed(const T& field) {
  // The reader never writes: the const only keeps the point itself read-only for the caller.
  return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}

template <typename T>
void StoreRelaxed(T& field, T value) {
  std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}

}  // namespace

void ScopeRing::Reset(uint16_t newCapacity) {
  // Storage only grows, so a later smaller capacity leaves the extra points allocated.
  if (points_.size() < newCapacity) points_.resize(newCapacity);
  capacity_.store(newCapacity, std::memory_order_release);
  head_.store(0, std::memory_order_release);
  const ScopePoint zero;
  // Only the points in use are zeroed; slots beyond a smaller capacity keep old values but are
  // never read, because At rejects their indices.
  for (size_t i = 0; i < newCapacity; ++i) Store(i, zero);
}

void ScopeRing::Write(const ScopePoint& point) {
  const uint16_t capacity = Capacity();
  // A released ring, or one never reset, drops the point.
  if (capacity == 0) return;
  // Wrapping at a multiple of the capacity keeps head mod capacity running on in order; a wrap at
  // 65536 would jump back in the middle of the history.
  const uint32_t wrap = 65536u / capacity * capacity;
  uint16_t head = head_.load(std::memory_order_relaxed);
  uint16_t next = 0;
  // On failure compare_exchange_weak loads the current head into head, so the retry advances from
  // the other writer's value and each writer stores to the slot of the head it replaced.
  do {
    next = static_cast<uint16_t>((static_cast<uint32_t>(head) + 1u) % wrap);
  } while (!head_.compare_exchange_weak(head, next, std::memory_order_acq_rel, std::memory_order_relaxed));
  // The slot is written after head moves, so a reader may see the new head before the point's
  // values arrive.
  Store(head % capacity, point);
}

void ScopeRing::WriteGaps(int count) {
  ScopePoint gap;
  gap.gap = true;
  // Each gap goes through Write, so gaps advance head just as samples do.
  for (int i = 0; i < count; ++i) Write(gap);
}

void ScopeRing::MakeAllGaps() {
  ScopePoint gap;
  gap.gap = true;
  const uint16_t capacity = Capacity();
  for (size_t i = 0; i < capacity; ++i) Store(i, gap);
}

ScopePoint ScopeRing::At(int index) const {
  ScopePoint point;
  // An index out of range yields a default point: all zero and without a gap mark.
  if (index < 0 || index >= Capacity()) return point;
  const ScopePoint& stored = points_[static_cast<size_t>(index)];
  point.outLeft = LoadRelaxed(stored.outLeft);
  point.outRight = LoadRelaxed(stored.outRight);
  point.lfo1 = LoadRelaxed(stored.lfo1);
  point.lfo2 = LoadRelaxed(stored.lfo2);
  point.lfo3 = LoadRelaxed(stored.lfo3);
  point.volumeEnvelope = LoadRelaxed(stored.volumeEnvelope);
  point.filterEnvelope = LoadRelaxed(stored.filterEnvelope);
  point.gap = LoadRelaxed(stored.gap);
  return point;
}

void ScopeRing::Store(size_t index, const ScopePoint& point) {
  ScopePoint& stored = points_[index];
  StoreRelaxed(stored.outLeft, point.outLeft);
  StoreRelaxed(stored.outRight, point.outRight);
  StoreRelaxed(stored.lfo1, point.lfo1);
  StoreRelaxed(stored.lfo2, point.lfo2);
  StoreRelaxed(stored.lfo3, point.lfo3);
  StoreRelaxed(stored.volumeEnvelope, point.volumeEnvelope);
  StoreRelaxed(stored.filterEnvelope, point.filterEnvelope);
  StoreRelaxed(stored.gap, point.gap);
}

void ScopeRing::Release() {
  // Capacity drops to 0 before the storage goes, so Write and At return early from then on.
  capacity_.store(0, std::memory_order_release);
  head_.store(0, std::memory_order_release);
  points_.clear();
  points_.shrink_to_fit();
}

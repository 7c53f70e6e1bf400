#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// One sample of the scope history.
struct ScopePoint {
  double outLeft = 0.0;
  double outRight = 0.0;
  double lfo1 = 0.0;
  double lfo2 = 0.0;
  double lfo3 = 0.0;
  double volumeEnvelope = 0.0;
  double filterEnvelope = 0.0;
  bool gap = false;  // drawn in the gap colour instead of the traces' colours
};

// The scope history: written by the audio block and, for gap marks, by the editor thread, read by
// the scope display, all without a lock. The storage is sized once by the first reset and never
// moves afterwards, so every access stays inside it. Every point field is read and written as a
// relaxed atomic and head is one atomic word: a point read while it is written shows a mix of old
// and new values in one column for one frame, never undefined behaviour.
class ScopeRing {
 public:
  static constexpr uint16_t kCapacity = 1000;

  // capacity zero-valued points, head 0. Storage grows only here, before the ring is shared; a
  // capacity within the storage it already has reuses it.
  void Reset(uint16_t newCapacity = kCapacity);
  // Writes the point at head mod capacity and advances head, which wraps to 0 at the largest
  // multiple of the capacity that a uint16 holds (65000 for 1000 points). The audio block and the
  // editor thread may write at once: each claims its own position.
  void Write(const ScopePoint& point);
  void WriteGaps(int count);
  // Turns every point into a gap point; head stays.
  void MakeAllGaps();
  // Empties the ring and releases its storage; for the owner's teardown, when nothing reads it.
  void Release();

  uint16_t Capacity() const { return capacity_.load(std::memory_order_acquire); }
  uint16_t Head() const { return head_.load(std::memory_order_acquire); }
  int Size() const { return Capacity(); }
  // A copy of the point at index (0 .. capacity - 1); a zero point outside.
  ScopePoint At(int index) const;

 private:
  void Store(size_t index, const ScopePoint& point);

  std::atomic<uint16_t> capacity_{0};
  std::vector<ScopePoint> points_;
  std::atomic<uint16_t> head_{0};
};

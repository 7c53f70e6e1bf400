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
// the scope display, all without a lock. The storage is reserved once by the first reset and never
// moves afterwards, so every access stays inside it; head is one atomic word.
class ScopeRing {
 public:
  static constexpr uint16_t kCapacity = 1000;

  // capacity zero-valued points, head 0. Reserves storage for at least capacity points.
  void Reset(uint16_t newCapacity = kCapacity);
  // Writes the point at head mod capacity and advances head, which wraps to 0 at the largest
  // multiple of the capacity that a uint16 holds (65000 for 1000 points).
  void Write(const ScopePoint& point);
  void WriteGaps(int count);
  // Turns every point into a gap point; head stays.
  void MakeAllGaps();
  // Empties the ring and releases its storage.
  void Release();

  uint16_t Capacity() const { return capacity_; }
  uint16_t Head() const { return head_.load(std::memory_order_acquire); }
  int Size() const { return static_cast<int>(points_.size()); }
  const ScopePoint& At(int index) const { return points_[static_cast<size_t>(index)]; }

 private:
  uint16_t capacity_ = 0;
  std::vector<ScopePoint> points_;
  std::atomic<uint16_t> head_{0};
};

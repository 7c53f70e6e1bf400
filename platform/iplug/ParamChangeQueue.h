#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace iplug {

// The indices of parameters whose values changed and that the host has not been told about yet.
// Any thread may push (the editor thread, the audio thread inside a block) without blocking or
// allocating; the host layer pops. Each index is queued at most once until it is popped, so the
// queue, sized for every parameter, can never fill. The host reads the current value when it pops.
class ParamChangeQueue {
 public:
  explicit ParamChangeQueue(int parameterCount);
  ParamChangeQueue(const ParamChangeQueue&) = delete;
  ParamChangeQueue& operator=(const ParamChangeQueue&) = delete;

  // False for an index outside the parameters.
  bool Push(int index);
  // False when nothing is queued.
  bool Pop(int* index);

 private:
  struct Cell {
    std::atomic<uint64_t> sequence{0};
    int index = 0;
  };

  int count_;
  uint64_t mask_;
  std::unique_ptr<Cell[]> cells_;
  std::unique_ptr<std::atomic<bool>[]> queued_;
  std::atomic<uint64_t> head_{0};
  std::atomic<uint64_t> tail_{0};
};

}  // namespace iplug

/*
 * Holds the heap arrays behind the grow-only stereo and mono sample buffers. Move construction and
 * move assignment take the pointers and leave the source empty with zero size, so each array has
 * one owner and Free, which the destructor runs, deletes it once. Resize reallocates only when
 * asked for more than the current size, so a smaller request never allocates. SilenceIfNotFinite
 * scans a stereo block for NaN or infinity and zeroes that block when it finds one.
 */
#include "engine/core/SampleBuffers.h"

#include <algorithm>
#include <utility>

#include "engine/core/DspHelpers.h"

namespace Quillfen {

StereoBuffer::StereoBuffer(StereoBuffer&& other) noexcept
    : left(std::exchange(other.left, nullptr)),
      right(std::exchange(other.right, nullptr)),
      size(std::exchange(other.size, 0)),
      capacity(std::exchange(other.capacity, 0)) {}

StereoBuffer& StereoBuffer::operator=(StereoBuffer&& other) noexcept {
  // Without this check a self-move would Free the arrays and then take back the null pointers,
  // losing the samples.
  if (this != &other) {
    Free();
    left = std::exchange(other.left, nullptr);
    right = std::exchange(other.right, nullptr);
    size = std::exchange(other.size, 0);
    capacity = std::exchange(other.capacity, 0);
  }
  return *this;
}

void StereoBuffer::Resize(int32_t n) {
  if (n <= size) return;
  // Growing frees first, so the old samples are lost; the () zeroes the new arrays, and capacity
  // always ends equal to size.
  Free();
  capacity = n;
  left = new double[static_cast<size_t>(n)]();
  right = new double[static_cast<size_t>(n)]();
  size = n;
}

void StereoBuffer::Free() {
  delete[] left;
  delete[] right;
  left = nullptr;
  right = nullptr;
  size = 0;
  capacity = 0;
}

void StereoBuffer::Clear() {
  if (size <= 0) return;
  std::fill(left, left + size, 0.0);
  std::fill(right, right + size, 0.0);
}

bool StereoBuffer::SilenceIfNotFinite(int32_t n) {
  // An n beyond size is cut to size; an n of zero or less leaves every sum at zero and returns
  // false.
  n = std::min(n, size);
  // x * 0 is 0 for every finite x and NaN otherwise: sums tell, without a branch per sample. Four
  // sums of two lanes side by side, so that the check does not wait on one long chain of additions.
  TwoLanes probe[4] = {};
  const TwoLanes zero = {0.0, 0.0};
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (int32_t k = 0; k < 4; ++k) {
      const TwoLanes l = {left[i + 2 * k], left[i + 2 * k + 1]};
      const TwoLanes r = {right[i + 2 * k], right[i + 2 * k + 1]};
      probe[k] += l * zero + r * zero;
    }
  }
  double rest = 0.0;
  for (; i < n; ++i) rest += left[i] * 0.0 + right[i] * 0.0;
  const TwoLanes all = (probe[0] + probe[1]) + (probe[2] + probe[3]);
  // A NaN anywhere in a sum makes it compare unequal to zero, so a single NaN or infinity among
  // the first n samples of either channel reaches the fill.
  if (all[0] == 0.0 && all[1] == 0.0 && rest == 0.0) return false;
  std::fill(left, left + n, 0.0);
  std::fill(right, right + n, 0.0);
  return true;
}

MonoBuffer::MonoBuffer(MonoBuffer&& other) noexcept
    : data(std::exchange(other.data, nullptr)),
      size(std::exchange(other.size, 0)),
      capacity(std::exchange(other.capacity, 0)) {}

MonoBuffer& MonoBuffer::operator=(MonoBuffer&& other) noexcept {
  if (this != &other) {
    Free();
    data = std::exchange(other.data, nullptr);
    size = std::exchange(other.size, 0);
    capacity = std::exchange(other.capacity, 0);
  }
  return *this;
}

void MonoBuffer::Resize(int32_t n) {
  if (n <= size) return;
  Free();
  capacity = n;
  data = new double[static_cast<size_t>(n)]();
  size = n;
}

void MonoBuffer::Free() {
  delete[] data;
  data = nullptr;
  size = 0;
  capacity = 0;
}

void MonoBuffer::Clear() {
  if (size > 0) std::fill(data, data + size, 0.0);
}

}  // namespace Quillfen

#pragma once

#include <cstdint>

namespace Quillfen {

// Grow-only float64 sample arrays. Growing replaces the contents with zeros; a smaller or equal
// size keeps what is there. Only construction and stream preparation resize them.
struct StereoBuffer {
  double* left = nullptr;
  double* right = nullptr;
  int32_t size = 0;
  int32_t capacity = 0;

  StereoBuffer() = default;
  explicit StereoBuffer(int32_t n) { Resize(n); }
  StereoBuffer(const StereoBuffer&) = delete;
  StereoBuffer& operator=(const StereoBuffer&) = delete;
  StereoBuffer(StereoBuffer&& other) noexcept;
  StereoBuffer& operator=(StereoBuffer&& other) noexcept;
  ~StereoBuffer() { Free(); }

  void Resize(int32_t n);
  void Free();
  void Clear();  // zeros the valid samples of both channels
  // True when one of the first n samples of either channel is NaN or infinite; those n samples are
  // then zeroed. A unit whose block comes out so resets what it holds, so that no value that is not
  // finite lives on in its memories.
  bool SilenceIfNotFinite(int32_t n);
};

struct MonoBuffer {
  double* data = nullptr;
  int32_t size = 0;
  int32_t capacity = 0;

  MonoBuffer() = default;
  explicit MonoBuffer(int32_t n) { Resize(n); }
  MonoBuffer(const MonoBuffer&) = delete;
  MonoBuffer& operator=(const MonoBuffer&) = delete;
  MonoBuffer(MonoBuffer&& other) noexcept;
  MonoBuffer& operator=(MonoBuffer&& other) noexcept;
  ~MonoBuffer() { Free(); }

  void Resize(int32_t n);
  void Free();
  void Clear();
};

}  // namespace Quillfen

/*
 * An in-memory IByteStream: Write appends to a byte vector, and Read copies from a read position
 * of its own, so written bytes can be read back in order.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/vst3/ModuleInterface.h"

namespace vst3 {

// A byte stream in memory: writes append, reads run from a position that starts at 0.
class MemoryStream final : public IByteStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  int32_t Read(void* buffer, int32_t size) override {
    if (size <= 0 || buffer == nullptr) return 0;
    // A short read at the end: with 10 bytes, position 8 and size 4, the count is 2, and it is 0
    // once all bytes are read.
    const size_t count = std::min(bytes_.size() - readPosition_, static_cast<size_t>(size));
    if (count > 0) std::memcpy(buffer, bytes_.data() + readPosition_, count);
    readPosition_ += count;
    return static_cast<int32_t>(count);
  }

  // A write takes the whole buffer and leaves the read position where it is.
  int32_t Write(const void* buffer, int32_t size) override {
    if (size <= 0 || buffer == nullptr) return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
    return size;
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t readPosition_ = 0;
};

}  // namespace vst3

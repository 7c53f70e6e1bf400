#pragma once

#include <cstdint>
#include <vector>

namespace iplug {

// The framework's growable byte buffer in which states and presets travel. Values are stored
// little-endian whatever the machine; appends grow the buffer and write at its old end, reads take
// a position and return the position after the value, or -1 when the data ends first.
class ChunkBuffer {
 public:
  int Size() const { return static_cast<int>(bytes_.size()); }
  const uint8_t* Data() const { return bytes_.data(); }
  uint8_t* Data() { return bytes_.data(); }

  // New size in bytes; the contents up to the smaller size are kept, new bytes are 0.
  void Resize(int size);
  void Clear() { bytes_.clear(); }
  // Makes room for size bytes in all, so that appends up to it allocate nothing.
  void Reserve(int size);

  // Returns the new size.
  int PutBytes(const void* data, int size);
  int PutInt32(int32_t value);
  int PutDouble(double value);
  // Appends count values as PutDouble would, one after the other.
  int PutDoubles(const double* values, int count);
  int PutChunk(const ChunkBuffer& other) { return PutBytes(other.Data(), other.Size()); }

  // Reads size bytes at position; -1 (and nothing read) when position is negative or the data
  // ends before position + size.
  int GetBytes(void* data, int size, int position) const;
  int GetInt32(int32_t* value, int position) const;
  int GetDouble(double* value, int position) const;

  bool operator==(const ChunkBuffer& other) const { return bytes_ == other.bytes_; }

 private:
  int PutLittleEndian(uint64_t bits, int size);
  int GetLittleEndian(uint64_t* bits, int size, int position) const;

  std::vector<uint8_t> bytes_;
};

}  // namespace iplug

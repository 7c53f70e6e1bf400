/*
 * Stores states and presets as a byte vector. Each Put appends at the end and returns the new
 * size. Each Get reads at a caller-held position and returns the position after the value, so a
 * reader chains calls by passing each result to the next. Integers and doubles travel as 64-bit
 * words through PutLittleEndian and GetLittleEndian, which store the low size bytes lowest first.
 */
#include "platform/iplug/ChunkBuffer.h"

#include <bit>
#include <cstring>

namespace iplug {

// A negative size empties the buffer.
void ChunkBuffer::Resize(int size) { bytes_.resize(size > 0 ? static_cast<size_t>(size) : 0); }

void ChunkBuffer::Reserve(int size) {
  if (size > 0) bytes_.reserve(static_cast<size_t>(size));
}

int ChunkBuffer::PutBytes(const void* data, int size) {
  // Appended as a range: growing by resize would first zero the new bytes, a cost paid for each of
  // the many small values a preset or state is made of.
  if (size > 0) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
  }
  return Size();
}

int ChunkBuffer::PutLittleEndian(uint64_t bits, int size) {
  uint8_t raw[8];
  if constexpr (std::endian::native == std::endian::little) {
    // On a little-endian machine the first size bytes of the word in memory are already its
    // low-order bytes.
    std::memcpy(raw, &bits, sizeof raw);
  } else {
    for (int i = 0; i < size; ++i) raw[i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  return PutBytes(raw, size);
}

// The value goes through uint32_t so a negative value keeps its 32 bits without sign extension,
// which stores -2 as FE FF FF FF.
int ChunkBuffer::PutInt32(int32_t value) { return PutLittleEndian(static_cast<uint32_t>(value), 4); }

int ChunkBuffer::PutDouble(double value) { return PutLittleEndian(std::bit_cast<uint64_t>(value), 8); }

int ChunkBuffer::PutDoubles(const double* values, int count) {
  if (count <= 0) return Size();
  if constexpr (std::endian::native == std::endian::little) {
    // The stored form is the value's own bytes: one append for all of them.
    return PutBytes(values, count * static_cast<int>(sizeof(double)));
  } else {
    Reserve(Size() + count * static_cast<int>(sizeof(double)));
    for (int i = 0; i < count; ++i) PutDouble(values[i]);
    return Size();
  }
}

int ChunkBuffer::GetBytes(void* data, int size, int position) const {
  // The sum is taken in 64 bits so that a large position plus size cannot overflow int.
  if (position < 0 || size < 0 || static_cast<int64_t>(position) + size > Size()) return -1;
  if (size > 0) std::memcpy(data, bytes_.data() + position, static_cast<size_t>(size));
  return position + size;
}

int ChunkBuffer::GetLittleEndian(uint64_t* bits, int size, int position) const {
  uint8_t raw[8];
  const int next = GetBytes(raw, size, position);
  if (next < 0) return -1;
  uint64_t value = 0;
  // The value is assembled by shifts, so reading gives the same result on either byte order.
  for (int i = 0; i < size; ++i) value |= static_cast<uint64_t>(raw[i]) << (8 * i);
  *bits = value;
  return next;
}

int ChunkBuffer::GetInt32(int32_t* value, int position) const {
  uint64_t bits = 0;
  const int next = GetLittleEndian(&bits, 4, position);
  // On failure *value is left as it was and -1 is passed on.
  if (next >= 0) *value = static_cast<int32_t>(static_cast<uint32_t>(bits));
  return next;
}

int ChunkBuffer::GetDouble(double* value, int position) const {
  uint64_t bits = 0;
  const int next = GetLittleEndian(&bits, 8, position);
  if (next >= 0) *value = std::bit_cast<double>(bits);
  return next;
}

}  // namespace iplug

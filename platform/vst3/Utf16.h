#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vst3 {

// Writes UTF-8 text as the host's 16-bit units into a field of capacity units, always terminated
// inside the field; text that does not fit is cut at a whole character. Malformed bytes become
// U+FFFD.
void CopyUtf16(int16_t* field, size_t capacity, const char* text);

template <size_t N>
void CopyUtf16(int16_t (&field)[N], const char* text) {
  CopyUtf16(field, N, text);
}

// Reads at most capacity 16-bit units, up to the first 0, as UTF-8. Unpaired surrogates become
// U+FFFD.
std::string Utf16ToUtf8(const int16_t* field, size_t capacity);

}  // namespace vst3

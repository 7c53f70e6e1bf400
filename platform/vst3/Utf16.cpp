/*
 * Converts between UTF-8 strings and the host's zero-terminated 16-bit fields. CopyUtf16 takes one
 * code point at a time from DecodeUtf8 and stores it as one unit or as a surrogate pair.
 * Utf16ToUtf8 joins valid pairs back into code points and encodes each one with AppendUtf8. Both
 * stop at the first 0.
 */
#include "platform/vst3/Utf16.h"

namespace vst3 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The next code point of text at *position, advancing past it.
char32_t DecodeUtf8(const unsigned char* text, size_t* position) {
  const unsigned char lead = text[*position];
  ++*position;
  if (lead < 0x80) return lead;
  int more = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    code = lead & 0x07;
  } else {
    // A continuation byte, or a lead of 0xF8 or more, yields U+FFFD after consuming that one byte.
    return kReplacement;
  }
  for (int i = 0; i < more; ++i) {
    const unsigned char next = text[*position];
    if ((next & 0xC0) != 0x80) return kReplacement;  // a 0 ends here too, unread
    code = (code << 6) | (next & 0x3F);
    ++*position;
  }
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms as well as surrogates and values past U+10FFFF: C0 80 decodes to 0,
  // which is below kSmallest[1] = 0x80.
  if (code < kSmallest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
  return code;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

void CopyUtf16(int16_t* field, size_t capacity, const char* text) {
  if (field == nullptr || capacity == 0) return;
  size_t written = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text ? text : "");
  size_t position = 0;
  while (bytes[position] != 0) {
    const char32_t code = DecodeUtf8(bytes, &position);
    const size_t units = code >= 0x10000 ? 2 : 1;
    // The >= keeps one unit free for the terminator: with capacity 3, "ab" fills units 0 and 1,
    // and the next character ends the loop. A pair that would only half fit is dropped whole.
    if (written + units >= capacity) break;
    if (units == 2) {
      // For U+1F600, 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 & 0x3FF = 0x200 gives 0xDE00.
      field[written++] = static_cast<int16_t>(0xD800 + ((code - 0x10000) >> 10));
      field[written++] = static_cast<int16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      field[written++] = static_cast<int16_t>(code);
    }
  }
  field[written] = 0;
}

std::string Utf16ToUtf8(const int16_t* field, size_t capacity) {
  std::string out;
  if (field == nullptr) return out;
  for (size_t i = 0; i < capacity && field[i] != 0; ++i) {
    // Goes through uint16_t so that units from 0x8000 up are not sign-extended.
    const char32_t unit = static_cast<uint16_t>(field[i]);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < capacity) {
      const char32_t low = static_cast<uint16_t>(field[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  return out;
}

}  // namespace vst3

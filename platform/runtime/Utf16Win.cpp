/*
 * Converts between UTF-8 and UTF-16 with the Windows code-page calls, each run twice: first to
 * measure, then to fill a buffer of exactly that length.
 */
#include <windows.h>

#include "platform/runtime/Utf16.h"

namespace runtime {

std::wstring Utf16FromUtf8(std::string_view utf8, BadUtf8 bad) {
  if (utf8.empty()) return {};
  // MB_ERR_INVALID_CHARS makes the measuring call fail on bad bytes, giving an empty result.
  // Without it, they become U+FFFD.
  const DWORD flags = bad == BadUtf8::kRefuse ? MB_ERR_INVALID_CHARS : 0;
  // An explicit length means no terminator is counted or written.
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromUtf16(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  // Also returns 0 for text it cannot convert, which gives an empty result.
  const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

}  // namespace runtime

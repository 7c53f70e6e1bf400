#pragma once

#include <string>
#include <string_view>

// Text between UTF-8, the form every path and name takes in this project, and UTF-16, the form
// Windows' own calls take (files, modules, folders, windows, the command line). Only Windows' files
// call it.
namespace runtime {

// What becomes of bytes that are not UTF-8: a path refuses them (an empty answer), since a
// replaced character would name another file; a text only shown gets U+FFFD in their place.
enum class BadUtf8 { kRefuse, kReplace };

// The UTF-16 form of UTF-8 text; empty for empty text.
std::wstring Utf16FromUtf8(std::string_view utf8, BadUtf8 bad = BadUtf8::kRefuse);

// The UTF-8 form of UTF-16 text (a lone surrogate becomes U+FFFD); empty for empty text.
std::string Utf8FromUtf16(std::wstring_view utf16);

}  // namespace runtime

#pragma once

#include <string_view>

namespace Quillfen {

// The longest prefix of text that reads as a number, read as the C library's strtod reads it in the
// C locale (leading white space, a sign, decimal or "0x" hexadecimal digits with a point and an
// exponent, "inf", "infinity", "nan"), 0 when there is none. The same bits on every platform and
// C runtime, whatever locale the process has: too large a value gives an infinity, too small a zero
// of its sign.
double ReadNumberPrefix(std::string_view text);

}  // namespace Quillfen

#include "engine/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace Quillfen {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c, bool hex) {
  return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// For a number that from_chars found out of range: whether it is too large (else too small). Its
// size is the place of the first digit that is not 0 against the point, plus the exponent.
bool TooLarge(std::string_view number, bool hex) {
  int64_t place = 0;  // digits (or binary places) before the point, counted from the first not 0
  bool point = false;
  bool leading = true;
  size_t i = 0;
  for (; i < number.size(); ++i) {
    const char c = number[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(c, hex)) break;
    if (leading && c == '0') {
      if (point) place -= hex ? 4 : 1;
      continue;
    }
    leading = false;
    if (!point) place += hex ? 4 : 1;
  }
  int64_t exponent = 0;
  if (i < number.size() && (number[i] == (hex ? 'p' : 'e') || number[i] == (hex ? 'P' : 'E'))) {
    ++i;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
    for (; i < number.size() && IsDigit(number[i], false); ++i) {
      exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), int64_t{1} << 40);
    }
    if (negative) exponent = -exponent;
  }
  return place + exponent > 0;
}

}  // namespace

double ReadNumberPrefix(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // from_chars would take a second sign.
  if (i >= text.size() || text[i] == '+' || text[i] == '-') return 0.0;
  std::string_view rest = text.substr(i);
  std::chars_format format = std::chars_format::general;
  const bool hex = rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
                   (IsDigit(rest[2], true) || (rest[2] == '.' && rest.size() > 3 && IsDigit(rest[3], true)));
  if (hex) {
    rest.remove_prefix(2);
    format = std::chars_format::hex;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, format);
  if (error == std::errc::result_out_of_range) {
    value = TooLarge(rest.substr(0, static_cast<size_t>(end - rest.data())), hex)
                ? std::numeric_limits<double>::infinity()
                : 0.0;
  } else if (error != std::errc()) {
    return 0.0;  // no number at all: strtod's 0, without a sign
  }
  return negative ? -value : value;
}

}  // namespace Quillfen

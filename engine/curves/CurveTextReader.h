#pragma once

#include <cstdint>
#include <string_view>

namespace Quillfen {

// Reads the comma-separated text form of a curve one character at a time, so that a file of any
// size streams through it in fixed memory. Each piece between commas is read like atof in the C
// locale, whatever the host's locale: leading blanks skipped, the longest numeric prefix converted
// (decimal or hexadecimal, with exponent), 0.0 when there is none. A line break is not a separator.
// Reading stops after kMaxValues values. A value that is not finite (nan, inf or an overflowing
// number) among them refuses the whole text, since it would poison every sample shaped by the curve.
class CurveTextReader {
 public:
  static constexpr int32_t kMaxValues = 512;

  CurveTextReader() { StartToken(); }

  void Feed(char c);
  void Feed(std::string_view text);
  // Ends the input: a last piece that is not empty is read as a value.
  void Finish();

  // Nothing more can change the result: all values are read or the text is refused.
  bool Done() const { return refused || count == kMaxValues; }
  bool Succeeded() const { return !refused && count == kMaxValues; }
  const double* Values() const { return values; }
  int32_t Count() const { return count; }

 private:
  // Significant digits kept per number; enough to round every float64 correctly, with one sticky
  // digit standing for any non-zero digits beyond them.
  static constexpr int32_t kMaxDigits = 800;
  // Exponents beyond this lie far past float64's range either way.
  static constexpr int64_t kExponentLimit = 1000000;

  enum Phase : int32_t {
    kLeading,
    kFirstDigit,  // after the sign
    kZero,        // a first "0", which may open a hexadecimal number
    kWord,        // matching "inf" or "nan"
    kInt,
    kFracStart,  // "." with no digit before it
    kFrac,
    kExpMark,
    kExpSign,
    kExpDigits,
    kHexStart,
    kHexInt,
    kHexFrac,
    kEnd,  // the rest of the piece is ignored
  };

  void StartToken();
  void EndToken();
  void Step(char c);
  void AddDigit(char c, bool integerPart);
  bool ExponentStep(char c);
  double TokenValue(bool& finite) const;

  double values[kMaxValues] = {};
  int32_t count = 0;
  bool refused = false;

  // The piece being read.
  int64_t tokenLength = 0;
  Phase phase = kLeading;
  bool negative = false;
  bool hex = false;
  bool hexDigitSeen = false;
  bool anyDigit = false;   // the mantissa has at least one digit, zeros included
  bool nonFinite = false;  // "inf" or "nan" was read
  const char* word = nullptr;
  int32_t wordMatched = 0;
  char digits[kMaxDigits + 1] = {};
  int32_t digitCount = 0;
  bool sticky = false;
  int64_t shift = 0;  // power of the base (10 or 16) applied to the kept digits as an integer
  bool expNegative = false;
  bool expDigits = false;
  int64_t exponent = 0;
};

}  // namespace Quillfen

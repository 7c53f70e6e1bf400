/*
 * Implements the curve text reader as a state machine over Phase, one character per call. A comma
 * ends the piece through EndToken, which converts it with TokenValue, either stores the value or
 * sets refused, and starts the next piece; any other character goes to Step, which gathers the
 * sign, up to kMaxDigits significant digits, a sticky flag and a shift. TokenValue rewrites those
 * digits as a canonical integer times a power and reads that with ReadNumberPrefix, so rounding
 * happens once. Finish must follow the last character to read the final piece.
 */
#include "engine/curves/CurveTextReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/NumberText.h"

namespace Quillfen {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// The constructor and EndToken both call this, so nothing from one piece carries into the next.
void CurveTextReader::StartToken() {
  tokenLength = 0;
  phase = kLeading;
  negative = false;
  hex = false;
  hexDigitSeen = false;
  anyDigit = false;
  nonFinite = false;
  word = nullptr;
  wordMatched = 0;
  digitCount = 0;
  sticky = false;
  shift = 0;
  expNegative = false;
  expDigits = false;
  exponent = 0;
}

void CurveTextReader::Feed(char c) {
  if (Done()) return;
  if (c == ',') {
    EndToken();
    return;
  }
  // Counts the piece's characters without commas, so Finish can drop an empty last piece; an empty
  // piece between two commas still ends through EndToken and stores 0.0.
  ++tokenLength;
  Step(c);
}

void CurveTextReader::Feed(std::string_view text) {
  for (char c : text) {
    if (Done()) return;
    Feed(c);
  }
}

void CurveTextReader::Finish() {
  if (!Done() && tokenLength > 0) EndToken();
}

void CurveTextReader::EndToken() {
  bool finite = true;
  const double v = TokenValue(finite);
  if (finite) {
    values[count++] = v;
  } else {
    refused = true;
  }
  StartToken();
}

void CurveTextReader::AddDigit(char c, bool integerPart) {
  anyDigit = true;
  // For example, 0.005 keeps only the digit 5 with shift -3, which TokenValue writes as 5e-3.
  if (digitCount == 0 && c == '0') {
    // Leading zeros only move the point.
    if (!integerPart) --shift;
    return;
  }
  if (digitCount < kMaxDigits) {
    digits[digitCount++] = c;
    if (!integerPart) --shift;
  } else {
    if (c != '0') sticky = true;
    if (integerPart) ++shift;
  }
}

bool CurveTextReader::ExponentStep(char c) {
  if (phase == kExpMark && (c == '+' || c == '-')) {
    expNegative = c == '-';
    phase = kExpSign;
    return true;
  }
  if (!IsDigit(c)) return false;
  expDigits = true;
  exponent = std::min<int64_t>(exponent * 10 + (c - '0'), kExponentLimit);
  phase = kExpDigits;
  return true;
}

void CurveTextReader::Step(char c) {
  switch (phase) {
    case kLeading:
      if (IsBlank(c)) return;
      phase = kFirstDigit;
      // A second sign lands in kFirstDigit's last branch and ends the piece, which then reads as
      // 0.
      if (c == '+' || c == '-') {
        negative = c == '-';
        return;
      }
      Step(c);
      return;
    case kFirstDigit:
      if (c == '0') {
        AddDigit(c, true);
        phase = kZero;
      } else if (IsDigit(c)) {
        AddDigit(c, true);
        phase = kInt;
      } else if (c == '.') {
        phase = kFracStart;
      } else if (Lower(c) == 'i' || Lower(c) == 'n') {
        // Only three letters are matched, so infinity reads as inf; a partial match such as in
        // leaves no digit and reads as 0.
        word = Lower(c) == 'i' ? "inf" : "nan";
        wordMatched = 1;
        phase = kWord;
      } else {
        phase = kEnd;
      }
      return;
    case kZero:
      if (Lower(c) == 'x') {
        hex = true;
        phase = kHexStart;
        return;
      }
      phase = kInt;
      Step(c);
      return;
    case kWord:
      if (Lower(c) == word[wordMatched]) {
        if (++wordMatched == 3) {
          nonFinite = true;
          phase = kEnd;
        }
        return;
      }
      phase = kEnd;
      return;
    case kInt:
      if (IsDigit(c)) {
        AddDigit(c, true);
      } else if (c == '.') {
        phase = kFrac;
      } else {
        phase = Lower(c) == 'e' ? kExpMark : kEnd;
      }
      return;
    case kFracStart:
      if (IsDigit(c)) {
        AddDigit(c, false);
        phase = kFrac;
      } else {
        phase = kEnd;
      }
      return;
    case kFrac:
      if (IsDigit(c)) {
        AddDigit(c, false);
      } else {
        phase = Lower(c) == 'e' && anyDigit ? kExpMark : kEnd;
      }
      return;
    case kHexStart:
    case kHexInt:
      if (IsHexDigit(c)) {
        AddDigit(c, true);
        hexDigitSeen = true;
        phase = kHexInt;
      } else if (c == '.') {
        phase = kHexFrac;
      } else {
        // A p counts as an exponent only after a hexadecimal digit; 0xp leaves hexDigitSeen false
        // and reads as 0.
        phase = Lower(c) == 'p' && hexDigitSeen ? kExpMark : kEnd;
      }
      return;
    case kHexFrac:
      if (IsHexDigit(c)) {
        AddDigit(c, false);
        hexDigitSeen = true;
      } else {
        phase = Lower(c) == 'p' && hexDigitSeen ? kExpMark : kEnd;
      }
      return;
    case kExpMark:
    case kExpSign:
    case kExpDigits:
      if (!ExponentStep(c)) phase = kEnd;
      return;
    case kEnd:
      return;
  }
}

// A piece with no kept digit reads as zero, negative only when a minus was followed by a digit: -0
// gives -0.0, a bare - gives 0.0.
double CurveTextReader::TokenValue(bool& finite) const {
  finite = !nonFinite;
  if (nonFinite) return 0.0;
  // "0x" without a hexadecimal digit is the number 0 followed by text.
  if (digitCount == 0 || (hex && !hexDigitSeen)) return anyDigit && negative ? -0.0 : 0.0;

  // The kept digits as an integer times a power: a canonical form without a decimal point, read the
  // same way in every locale and C runtime.
  char text[kMaxDigits + 48];
  int32_t len = 0;
  if (hex) {
    text[len++] = '0';
    text[len++] = 'x';
  }
  std::copy(digits, digits + digitCount, text + len);
  len += digitCount;
  int64_t power = shift;
  // The sticky 1 is one more digit after the kept ones, so the power drops by one to keep their
  // place; it only lifts the value just above the kept digits for rounding.
  if (sticky) {
    text[len++] = '1';
    --power;
  }
  // In hexadecimal the shift counts hex places while the p exponent is binary: 0x1.8 keeps 18 with
  // shift -1 and becomes 0x18p-4, which is 1.5.
  if (hex) power *= 4;
  if (expDigits) power += expNegative ? -exponent : exponent;
  power = std::clamp<int64_t>(power, -4 * kExponentLimit, 4 * kExponentLimit);
  text[len++] = hex ? 'p' : 'e';
  len = static_cast<int32_t>(std::to_chars(text + len, text + sizeof(text) - 1, power).ptr - text);
  text[len] = '\0';
  const double magnitude = ReadNumberPrefix(std::string_view(text, static_cast<size_t>(len)));
  // An overflow comes back as infinity and refuses the text; an underflow gives a zero and is
  // kept.
  finite = std::isfinite(magnitude);
  return negative ? -magnitude : magnitude;
}

}  // namespace Quillfen

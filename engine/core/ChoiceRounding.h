#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Quillfen {

// How a normalised value picks an entry of a list: step floor(x * steps + 0.5), where `steps` is the
// list's last index. The roundings differ only in what a value outside 0..1, or no number, becomes.
enum class ChoiceRounding : uint8_t {
  // x limited to 0..1 first, a NaN read as 0: always an entry of the list.
  kClamped,
  // x as it is: a step outside 0..steps, or a NaN, gives the fallback.
  kInRange,
  // x as it is: every step that fits an int32 stands, for the reader to judge; a NaN or a step beyond
  // int32 gives the fallback.
  kUnlimited,
};

// Which rounding a setting uses, over how many steps, and what it falls back to.
struct ChoiceRule {
  int32_t steps;
  ChoiceRounding rounding;
  int32_t fallback = 0;
};

inline int32_t RoundChoice(double x, const ChoiceRule& rule) {
  if (rule.rounding == ChoiceRounding::kClamped) {
    x = std::min(1.0, std::max(0.0, x));
    return static_cast<int32_t>(std::floor(x * rule.steps + 0.5));
  }
  const double k = std::floor(x * rule.steps + 0.5);
  const bool stands = rule.rounding == ChoiceRounding::kInRange ? k >= 0.0 && k <= rule.steps
                                                                : k >= INT32_MIN && k <= INT32_MAX;
  return stands ? static_cast<int32_t>(k) : rule.fallback;
}

// Entry floor(clamp(x, 0, 1) * (count - 1) + 0.5) of a count-entry choice list. A NaN reads as 0, so
// the index is always a valid entry.
inline int32_t ChoiceIndex(double x, int32_t count) {
  return RoundChoice(x, {count - 1, ChoiceRounding::kClamped});
}

}  // namespace Quillfen

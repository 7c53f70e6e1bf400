/*
 * Checks RoundChoice under its three rounding kinds against one table of inputs. The inputs
 * include values past either end of a four-step list, huge values, infinity and NaN. It also
 * checks ChoiceIndex on a plain input and a NaN.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/ChoiceRounding.h"

using namespace Quillfen;

TEST(ChoiceRounding, EachRoundingTreatsValuesOutsideTheListAndNaNItsOwnWay) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kHuge = 1e300;
  struct Case {
    double x;
    int32_t clamped, inRange, unlimited;
  };
  // Four steps (five entries), fallback -1 for the two that have one.
  const Case cases[] = {
      {0.0, 0, 0, 0},
      {0.124, 0, 0, 0},
      {0.125, 1, 1, 1},
      {0.5, 2, 2, 2},
      {1.0, 4, 4, 4},
      {1.2, 4, -1, 5},
      {-0.125, 0, 0, 0},
      {-0.13, 0, -1, -1},
      {-3.0, 0, -1, -12},
      {kHuge, 4, -1, -1},
      {-kHuge, 0, -1, -1},
      {kNaN, 0, -1, -1},
      {std::numeric_limits<double>::infinity(), 4, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundChoice(c.x, {4, ChoiceRounding::kClamped, -1}), c.clamped) << c.x;
    EXPECT_EQ(RoundChoice(c.x, {4, ChoiceRounding::kInRange, -1}), c.inRange) << c.x;
    // With steps of 0.25, 0.125 is the first input that rounds to 1. kUnlimited follows the value
    // past the list: 1.2 gives 5 and -3.0 gives -12. Huge, infinite and NaN inputs still give -1.
    EXPECT_EQ(RoundChoice(c.x, {4, ChoiceRounding::kUnlimited, -1}), c.unlimited) << c.x;
  }
  EXPECT_EQ(ChoiceIndex(0.5, 3), 1);
  EXPECT_EQ(ChoiceIndex(kNaN, 3), 0);
}

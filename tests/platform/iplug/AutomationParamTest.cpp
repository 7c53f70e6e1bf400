/*
 * Exercises a parameter that is defined with a name, default, range, step and optional label and
 * group, then read and set either as a plain value or as a normalised 0 to 1 value. The step sets
 * how many decimals the display text shows, every set is clamped into the range, and a later
 * DefineDouble replaces the whole definition.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/iplug/AutomationParam.h"

using iplug::AutomationParam;

TEST(AutomationParam, DisplayPrecisionComesFromTheStep) {
  const struct {
    double step;
    int precision;
  } cases[] = {{1.0, 0},   {0.1, 1},       {0.2, 1},       {0.25, 2},
               {0.001, 3}, {1.0 / 3.0, 6}, {1.0 / 6.0, 6}, {1.0 / 7.0, 6}};
  // A step with a short decimal form needs as many places as its last non-zero digit, so 0.25
  // needs 2. A step with no short form, such as 1/3, is shown with 6.
  for (const auto& c : cases) {
    EXPECT_EQ(AutomationParam::PrecisionFromStep(c.step), c.precision) << c.step;
    AutomationParam param;
    param.DefineDouble("p", 0.0, 0.0, 1.0, c.step);
    EXPECT_EQ(param.GetDisplayPrecision(), c.precision);
  }
}

TEST(AutomationParam, DefinitionSetsTypeTextsValueAndDefault) {
  AutomationParam param;
  EXPECT_EQ(param.GetType(), AutomationParam::kTypeNone);
  param.DefineDouble("Sub-Osc Amount", 0.8, 0.0, 1.259, 0.001, "Hz", "Sub-Oscillator");
  EXPECT_EQ(param.GetType(), AutomationParam::kTypeDouble);
  EXPECT_STREQ(param.GetName(), "Sub-Osc Amount");
  EXPECT_STREQ(param.GetLabel(), "Hz");
  EXPECT_STREQ(param.GetGroup(), "Sub-Oscillator");
  EXPECT_EQ(param.Value(), 0.8);
  EXPECT_EQ(param.GetDefault(), 0.8);
  // With a minimum of 0, the normalised default is default over maximum, 0.8 / 1.259. The shape
  // starts at 1.
  EXPECT_EQ(param.GetDefaultNormalized(), 0.8 / 1.259);
  EXPECT_EQ(param.GetShape(), 1.0);
}

TEST(AutomationParam, TextsKeepThirtyOneCharacters) {
  AutomationParam param;
  const std::string thirty = "Filter Envelope To Dyn. Shaper";
  ASSERT_EQ(thirty.size(), 30u);
  const std::string forty(40, 'x');
  param.DefineDouble(thirty.c_str(), 0.0, 0.0, 1.0, 0.001, forty.c_str(), forty.c_str());
  EXPECT_EQ(std::string(param.GetName()), thirty);
  // The 40-character label and group are cut to their first 31 characters, while the 30-character
  // name is kept whole.
  EXPECT_EQ(std::string(param.GetLabel()), std::string(31, 'x'));
  EXPECT_EQ(std::string(param.GetGroup()), std::string(31, 'x'));
}

TEST(AutomationParam, NormalisedValuesMapLinearlyAndAreNotRoundedToTheStep) {
  AutomationParam amount;
  amount.DefineDouble("Amount", 0.0, 0.0, 1.259, 0.001);
  amount.SetShape(1.0);
  amount.SetFromNormalized(1.0);
  EXPECT_EQ(amount.Value(), 1.259);
  amount.SetFromNormalized(0.5);
  EXPECT_EQ(amount.Value(), 0.6295);
  EXPECT_EQ(amount.GetNormalized(), 0.5);

  AutomationParam type;
  type.DefineDouble("Filter 1 Type", 0.0, 0.0, 1.0, 1.0 / 3.0);
  // 0.3 is not a multiple of the 1/3 step yet is kept as set, so normalised input is not snapped
  // to the step.
  type.SetFromNormalized(0.3);
  EXPECT_EQ(type.Value(), 0.3);
}

TEST(AutomationParam, ValuesAreLimitedToTheRangeAndNaNBecomesTheMinimum) {
  AutomationParam param;
  param.DefineDouble("p", 0.5, 0.0, 1.259, 0.001);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double normalized;
    double value;
  } cases[] = {{1.6, 1.259}, {-0.2, 0.0}, {nan, 0.0}, {inf, 1.259}, {-inf, 0.0}};
  for (const auto& c : cases) {
    // Each case starts from a value inside the range, so a clamp to either end shows.
    param.Set(0.5);
    param.SetFromNormalized(c.normalized);
    EXPECT_EQ(param.Value(), c.value) << c.normalized;
  }
  param.Set(nan);
  EXPECT_EQ(param.Value(), 0.0);
  param.Set(7.0);
  EXPECT_EQ(param.Value(), 1.259);
}

TEST(AutomationParam, DisplayTextUsesThePrecision) {
  AutomationParam param;
  param.DefineDouble("p", 0.25, 0.0, 1.0, 0.1);
  char text[32];
  param.GetDisplayText(text, sizeof text);
  EXPECT_STREQ(text, "0.2");
  param.DefineDouble("p", 1.0, 0.0, 1.0, 1.0);
  param.GetDisplayText(text, sizeof text);
  EXPECT_STREQ(text, "1");
}

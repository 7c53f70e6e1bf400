#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/NumberText.h"

using Quillfen::ReadNumberPrefix;

// The values glibc's strtod gives in the C locale, written out: every platform and C runtime is held
// to them, whatever locale the process has.
TEST(NumberText, ReadsThePrefixAsStrtodInTheCLocale) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      {"0.5", 0.5},
      {" \t\n\v\f\r-2.25;", -2.25},
      {"+.5e1", 5.0},
      {"1e", 1.0},
      {"1.5e-3q", 1.5e-3},
      {"-0", -0.0},
      {"", 0.0},
      {"-", 0.0},
      {"+-1", 0.0},
      {"--1", 0.0},
      {"12,5", 12.0},
      {"0.1", 0.1},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"4.9e-324", 4.9e-324},
      {"2e-324", 0.0},
      {"-1e-400", -0.0},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"0." + std::string(400, '0') + "1e400", 0.1},
      {"1" + std::string(400, '0'), kInf},
      {"0." + std::string(400, '0') + "1", 0.0},
      {"0x1.8p1", 3.0},
      {"-0X.8", -0.5},
      {"0x1p", 1.0},
      {"0x", 0.0},
      {"0xg", 0.0},
      {"0x1p-1075", 0.0},
      {"0x1p1024", kInf},
      {"inf", kInf},
      {"-Infinity", -kInf},
      {"infinit", kInf},
  };
  for (const Case& c : cases) {
    const double v = ReadNumberPrefix(c.text);
    EXPECT_EQ(v, c.value) << c.text.substr(0, 40);
    EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text.substr(0, 40);
  }
  EXPECT_TRUE(std::isnan(ReadNumberPrefix("nan")));
  EXPECT_TRUE(std::isnan(ReadNumberPrefix("-NaN(1)")));
}

TEST(NumberText, IgnoresTheProcesssLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // A locale with a decimal comma where the system has one (scripts/setup.sh makes de_DE.UTF-8).
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "German_Germany.1252");
  EXPECT_EQ(ReadNumberPrefix("1.25"), 1.25);
  EXPECT_EQ(ReadNumberPrefix("1,25"), 1.0);
  std::setlocale(LC_ALL, saved.c_str());
}

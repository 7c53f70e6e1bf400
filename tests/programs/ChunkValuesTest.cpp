/*
 * Checks the value list a synth program writes into a chunk: the source curve of the program's
 * distortion type comes first, then every program key's value. A single distortion unit, built
 * once with its type map, serves as the source of curves for all cases. The second test feeds
 * out-of-range, fractional and NaN distortion type values and expects the curve of the rounded,
 * limited type.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/curves/DistortionDataProvider.h"
#include "engine/effects/Distortion.h"
#include "programs/SynthProgram.h"

using namespace Quillfen;

namespace {

// The display unit the plug-in hands over: curves loaded from the computed sources.
struct DisplayUnit {
  // The type map must be built before SourceCurveForType can answer.
  DisplayUnit() { unit.BuildTypeMap(); }
  DistortionDataProvider provider;
  Distortion unit{&provider};
};

const Distortion& Unit() {
  // Built once on first call and shared by both tests.
  static const DisplayUnit display;
  return display.unit;
}

// Copies the kPointCount points of the type's source curve so they compare as a vector.
std::vector<double> SourceCurve(int32_t type) {
  const double* points = Unit().SourceCurveForType(type);
  return std::vector<double>(points, points + Distortion::kPointCount);
}

template <class Values>
std::vector<double> CurvePart(const Values& values) {
  return std::vector<double>(values.begin(), values.begin() + Distortion::kPointCount);
}

}  // namespace

TEST(SynthProgramChunk, TheTypesSourceCurveThenEveryKeyValue) {
  SynthProgram program;
  program.SetValue(kBassLayerAmountKey, 1.2);  // a plain value beyond 1 travels as it is
  // Key 5 is set to a value away from its default, so it shows up at its own slot after the curve.
  program.SetValue(5, 0.125);
  const auto values = program.MakeChunkValues(Unit());
  ASSERT_EQ(values.size(), 671u);
  EXPECT_EQ(CurvePart(values), SourceCurve(0));
  for (int32_t key = 0; key < kProgramKeyCount; ++key)
    EXPECT_EQ(values[Distortion::kPointCount + key], program.GetValue(key)) << ProgramKeyName(key);
  EXPECT_EQ(values[Distortion::kPointCount + kBassLayerAmountKey], 1.2);
  // The last slot is a reserved key that the program leaves at 0.
  EXPECT_EQ(values.back(), 0.0);  // Reserved_18
}

TEST(SynthProgramChunk, CurveOfTheRoundedLimitedType) {
  struct Case {
    double type;
    int32_t curveOfType;
  };
  const Case cases[] = {
      {1.0, 12},                   // type 41 shares the curve of type 12
      {0.5, 21},                   // 0.5 * 41 + 0.5 = 21.0
      {7.4 / 41.0, 7}, {2.0, 12},  // limited to type 41
      {-1.0, 0},       {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  // Unless these two curves differ, the cases that fall back to type 0 could not be told apart
  // from those of type 12.
  ASSERT_NE(SourceCurve(12), SourceCurve(0));
  for (const Case& c : cases) {
    SynthProgram program;
    *KeyFieldOf(program.parameters, kDistortionTypeKey) = c.type;  // the record itself limits nothing
    const auto values = program.MakeChunkValues(Unit());
    ASSERT_EQ(values.size(), 671u);
    EXPECT_EQ(CurvePart(values), SourceCurve(c.curveOfType)) << c.type;
  }
}

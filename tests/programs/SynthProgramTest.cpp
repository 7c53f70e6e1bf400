/*
 * Checks the program object built on the parameter record. The default program differs from the
 * record's defaults only in a listed set of keys. The key table maps 159 names to indices one to
 * one. GetValue reads by key number and not by field position. SetValue clamps each value to its
 * key's range and skips reserved keys, unknown keys and NaN. Copies share no state, and the chunk
 * is laid out as 512 curve samples followed by the 159 key values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "engine/curves/DistortionDataProvider.h"
#include "engine/effects/Distortion.h"
#include "programs/SynthProgram.h"

using namespace Quillfen;

TEST(SynthProgram, DefaultProgramIsBasicBassDrum) {
  const SynthProgram program;
  EXPECT_EQ(program.name, "Basic Bass Drum");

  // Every key not listed keeps the record's default.
  struct Case {
    const char* key;
    double value;
  };
  const Case changed[] = {
      {"Osc2OnOff", 1.0},
      {"Osc3OnOff", 1.0},
      {"OscVolume1", 0.3},
      {"OscVolume2", 0.3},
      {"OscVolume3", 0.3},
      {"OscModFrequency1", 0.05},
      {"OscModFrequency2", 0.05},
      {"OscModFrequency3", 0.05},
      {"OscFreq2", 0.55},
      {"OscFreq3", 0.45},
      {"OscFilterType2Right", 0.25},
      {"PitchAmount", 0.4},
      {"PitchDuration", 0.15},
      {"PitchPower", 0.7},
      {"UnisonDetune", 0.0},
  };
  // Indices of the listed keys, so the second loop compares only the unlisted keys with the record
  // defaults in kKeyFields.
  std::set<int> changedKeys;
  for (const Case& c : changed) {
    const int index = program.FindKeyIndex(c.key);
    // An index at or past kRecordKeyCount is a reserved key or no key at all, and it has no record
    // field to check.
    ASSERT_LT(index, kRecordKeyCount) << c.key;
    changedKeys.insert(index);
    EXPECT_EQ(program.GetValue(index), c.value) << c.key;
  }
  for (int k = 0; k < kRecordKeyCount; ++k) {
    if (changedKeys.count(k)) continue;
    EXPECT_EQ(program.GetValue(k), kKeyFields[static_cast<size_t>(k)].defaultValue) << ProgramKeyName(k);
  }
  EXPECT_EQ(program.GetValue(0), 1.0);  // all three oscillators on
  // transposeFactor is not a key, so neither loop covers it; the default GlobalTranspose of 0.5
  // gives TransposeFactorFromGlobal(0.5) = 1.0.
  EXPECT_EQ(program.parameters.transposeFactor, 1.0);
}

TEST(SynthProgram, KeyTableHoldsEveryIndexOnceAndLooksUpExactly) {
  const SynthProgram program;
  // 159 entries: the 140 record keys 0..139 plus the 19 reserved keys 140..158.
  ASSERT_EQ(program.Keys().size(), 159u);
  std::set<int> indices;
  for (const ProgramKey& key : program.Keys()) {
    indices.insert(key.index);
    // The name to index to name round trip holds for every entry, reserved keys included.
    EXPECT_EQ(program.FindKeyIndex(key.name), key.index);
    EXPECT_EQ(program.KeyName(key.index), key.name);
  }
  // With 159 distinct indices, a smallest of 0 and a largest of 158, the indices are exactly
  // 0..158.
  EXPECT_EQ(indices.size(), 159u);
  EXPECT_EQ(*indices.begin(), 0);
  EXPECT_EQ(*indices.rbegin(), 158);

  EXPECT_EQ(program.FindKeyIndex("Osc1OnOff"), 0);
  EXPECT_EQ(program.FindKeyIndex("LimiterLevel"), 138);
  EXPECT_EQ(program.FindKeyIndex("Reserved_07"), 147);
  EXPECT_EQ(program.KeyName(158), "Reserved_18");
  // Case matters, the whole text must match, and texts that are no key give 159.
  for (const char* text : {"osc1onoff", "Osc1OnOf", "Osc1OnOff ", "Name", ""})
    EXPECT_EQ(program.FindKeyIndex(text), kNoProgramKey) << '"' << text << '"';
  // Out-of-range indices give an empty text rather than failing.
  EXPECT_EQ(program.KeyName(159), "");
  EXPECT_EQ(program.KeyName(-1), "");
}

TEST(SynthProgram, GetValueFollowsKeyOrderNotFieldOrder) {
  SynthProgram program;
  // These three fields lie out of key order in the record: LimiterMode is field 139 but key 133,
  // PhaserTempoSync is field 128 but key 139, and GlobalTranspose is field 94 but key 85. Indexing
  // the field array directly would therefore read other fields.
  program.parameters.LimiterMode = 0.25;
  program.parameters.PhaserTempoSync = 0.75;
  program.parameters.GlobalTranspose = 0.125;
  EXPECT_EQ(program.GetValue(133), 0.25);
  EXPECT_EQ(program.GetValue(139), 0.75);
  EXPECT_EQ(program.GetValue(85), 0.125);
  // Values outside the key range are returned as the record holds them.
  program.parameters.OscFreq2 = 45.0;
  EXPECT_EQ(program.GetValue(24), 45.0);
  // Reserved keys 140..158 and indices outside 0..158 have no field and read 0.0.
  for (int index : {140, 158, 159, -1, 1000}) EXPECT_EQ(program.GetValue(index), 0.0) << index;
}

TEST(SynthProgram, SetValueLimitsToTheKeyRange) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    int index;
    double value;
    double stored;
  };
  // Key 4 clamps to 0..1, infinities included. Key 80 has the upper bound 1.259, so 1.2 passes
  // unchanged while 1.3 stores 1.259. Key 139 clamps 2.0 to 1.0.
  const Case cases[] = {
      {4, 1.7, 1.0},   {4, -0.3, 0.0},     {4, 0.25, 0.25},  {4, kInf, 1.0},  {4, -kInf, 0.0},
      {80, 1.2, 1.2},  {80, 1.259, 1.259}, {80, 1.3, 1.259}, {80, -1.0, 0.0}, {133, 0.0, 0.0},
      {137, 0.3, 0.3}, {138, 0.5, 0.5},    {139, 2.0, 1.0},
  };
  for (const Case& c : cases) {
    SynthProgram program;
    program.SetValue(c.index, c.value);
    EXPECT_EQ(program.GetValue(c.index), c.stored) << "key " << c.index << " value " << c.value;
  }
}

TEST(SynthProgram, SetValueIgnoresReservedAndUnknownKeysAndNaN) {
  SynthProgram program;
  // memcmp compares every byte, so it also catches a NaN written into field 4, which an == test on
  // that field would miss.
  const SynthParameters before = program.parameters;
  for (int index : {140, 150, 158, 159, -1}) program.SetValue(index, 0.5);
  program.SetValue(4, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(std::memcmp(&program.parameters, &before, sizeof before), 0);
  // Key 150 is reserved, so it still reads 0.0 after SetValue(150, 0.5).
  EXPECT_EQ(program.GetValue(150), 0.0);
}

TEST(SynthProgram, CopiesAreIndependent) {
  SynthProgram original;
  SynthProgram copy(original);
  copy.name = "Changed";
  copy.SetValue(4, 0.9);
  EXPECT_EQ(original.name, "Basic Bass Drum");
  EXPECT_EQ(original.GetValue(4), 0.3);
  EXPECT_EQ(copy.FindKeyIndex("OscVolume1"), 4);

  // Copy assignment: a later change to the source must not reach the assigned program.
  SynthProgram assigned;
  assigned = copy;
  copy.SetValue(4, 0.1);
  EXPECT_EQ(assigned.GetValue(4), 0.9);
  EXPECT_EQ(assigned.name, "Changed");
}

TEST(SynthProgramChunk, CurveOfTheDistortionTypeThenEveryValue) {
  Quillfen::DistortionDataProvider provider;
  Quillfen::Distortion unit(&provider);
  // The type map is built once, before any chunk is made.
  unit.BuildTypeMap();
  Quillfen::SynthProgram program;
  const struct {
    double typeValue;
    int32_t type;
  } cases[] = {{0.5, 21}, {1.0, 41}, {1.7, 41}, {-0.2, 0}};
  for (const auto& c : cases) {
    program.parameters.DistortionType = c.typeValue;
    const auto values = program.MakeChunkValues(unit);
    // 671 = 512 curve samples + 159 key values.
    ASSERT_EQ(values.size(), 671u);
    const double* curve = unit.SourceCurveForType(c.type);
    for (int i = 0; i < 512; ++i)
      ASSERT_EQ(values[static_cast<size_t>(i)], curve[i]) << c.typeValue << " " << i;
    // After the curve come the values in key order, reserved keys included, each exactly as
    // GetValue returns it.
    for (int i = 0; i < 159; ++i) EXPECT_EQ(values[static_cast<size_t>(512 + i)], program.GetValue(i)) << i;
  }
}

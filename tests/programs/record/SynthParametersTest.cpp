/*
 * Checks the plain parameter record. SetDefaults must leave a record that is byte-equal to a
 * freshly built one, whatever it held before. Each of the 140 record keys maps to its own field,
 * and a field's place in the record often differs from its key number. Reserved keys map to no
 * field, and the transpose and decibel helpers are checked at known points.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "programs/ProgramKeys.h"
#include "programs/SynthParameters.h"

using namespace Quillfen;

TEST(SynthParameters, SetDefaultsRestoresEveryFieldWhateverWasThere) {
  SynthParameters p;
  // Filling every byte with 0x5A leaves garbage in each field, so the memcmp passes only if
  // SetDefaults writes all of them.
  std::memset(static_cast<void*>(&p), 0x5A, sizeof p);
  p.SetDefaults();
  const SynthParameters fresh;
  EXPECT_EQ(std::memcmp(&p, &fresh, sizeof p), 0);
  EXPECT_EQ(p.transposeFactor, 1.0);
}

TEST(SynthParameters, DefaultsFieldOrderAndKeyMapping) {
  const SynthParameters p;
  // The field order is fixed by the layout of the record, not by key order.
  const double* base = &p.Osc1OnOff;
  struct Case {
    int field;  // 1-based place in the record
    int key;
    double value;
  };
  // The two orders part in the middle: keys 85..87 sit at fields 94..96, while key 88 sits at
  // field 86. Keys 133, 137 and 139 are also out of place.
  const Case cases[] = {
      {1, 0, 1.0},
      {4, 7, 0.5},
      {13, 12, 0.75},
      {22, 21, 0.0},
      {43, 42, 0.0},
      {64, 63, 0.01},
      {81, 80, 0.0},
      {86, 88, 1.0},
      {94, 85, 0.5},
      {95, 86, 0.4444444444444444},
      {96, 87, 0.16666666666666666},
      {128, 139, 0.0},
      {138, 138, 0.79},
      {139, 133, 1.0},
      {140, 137, 0.705},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyFieldOf(p, c.key), base + (c.field - 1)) << "key " << c.key;
    EXPECT_EQ(*KeyFieldOf(p, c.key), c.value) << "key " << c.key;
  }
  // transposeFactor follows the 140 key fields as field 141, so it belongs to no key.
  EXPECT_EQ(&p.transposeFactor, base + 140);
}

TEST(SynthParameters, KeyTableCoversEveryFieldOnce) {
  std::set<const double*> fields;
  std::set<std::string> names;
  SynthParameters p;
  for (int k = 0; k < kRecordKeyCount; ++k) {
    fields.insert(KeyFieldOf(p, k));
    names.insert(ProgramKeyName(k));
  }
  // 140 distinct fields and 140 distinct names over keys 0..139 make the mapping one to one.
  EXPECT_EQ(fields.size(), 140u);
  EXPECT_EQ(names.size(), 140u);
  EXPECT_STREQ(ProgramKeyName(0), "Osc1OnOff");
  EXPECT_STREQ(ProgramKeyName(62), "OscLfoPanAmount3");
  EXPECT_STREQ(ProgramKeyName(139), "PhaserTempoSync");
  EXPECT_STREQ(ProgramKeyName(140), "Reserved_00");
  EXPECT_STREQ(ProgramKeyName(158), "Reserved_18");
  // Unlike SynthProgram::KeyName, which gives "", ProgramKeyName gives nullptr outside 0..158.
  EXPECT_EQ(ProgramKeyName(159), nullptr);
  EXPECT_EQ(ProgramKeyName(-1), nullptr);
  EXPECT_EQ(KeyFieldOf(p, 140), nullptr);
}

TEST(SynthParameters, TransposeFactor) {
  // The four points fit 2^(2g − 1): 0 gives 0.5, 0.5 gives 1, 0.75 gives √2, and 1 gives 2.
  EXPECT_EQ(TransposeFactorFromGlobal(0.5), 1.0);
  EXPECT_NEAR(TransposeFactorFromGlobal(0.0), 0.5, 1e-15);
  EXPECT_NEAR(TransposeFactorFromGlobal(1.0), 2.0, 1e-14);
  EXPECT_NEAR(TransposeFactorFromGlobal(0.75), 1.4142135623730951, 1e-14);
}

TEST(SynthParameters, DecibelsToGain) {
  // The values match 10^(dB/20): −6 dB gives about 0.5012 and −3 dB about 0.7079.
  EXPECT_EQ(DecibelsToGain(0.0), 1.0);
  EXPECT_DOUBLE_EQ(DecibelsToGain(-3.0), 0.7079457843841379);
  EXPECT_DOUBLE_EQ(DecibelsToGain(-6.0), 0.5011872336272722);
}

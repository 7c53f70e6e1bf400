/*
 * Checks the parameter record: SetDefaults must rewrite every byte of a record to match a
 * default-constructed one, KeyFieldOf must map each program key to a fixed double counted from
 * Osc1OnOff, and the key and name tables must cover each field once. The address tests assume the
 * keyed fields are consecutive doubles starting at Osc1OnOff, with transposeFactor right after the
 * 140th. Two helpers that turn settings into factors are checked at known points.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/record/ProgramKeys.h"
#include "engine/record/SynthParameters.h"

using namespace Quillfen;

TEST(SynthParameters, SetDefaultsRestoresEveryFieldWhateverWasThere) {
  SynthParameters p;
  // memcmp compares the whole object, so any byte that SetDefaults leaves alone keeps this fill
  // pattern and fails the comparison.
  std::memset(static_cast<void*>(&p), 0x5A, sizeof p);
  p.SetDefaults();
  const SynthParameters fresh;
  EXPECT_EQ(std::memcmp(&p, &fresh, sizeof p), 0);
  // transposeFactor has no key, so it is checked by value as well.
  EXPECT_EQ(p.transposeFactor, 1.0);
}

TEST(SynthParameters, DefaultsFieldOrderAndKeyMapping) {
  const SynthParameters p;
  // The field order is fixed by the layout of the record, not by key order.
  const double* base = &p.Osc1OnOff;
  // Field and key numbers differ in places: field 86 holds key 88, and field 94 holds key 85.
  struct Case {
    int field;  // 1-based place in the record
    int key;
    double value;
  };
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
    // Field 4 is base + 3, the fourth double of the record, where key 7 lives.
    EXPECT_EQ(KeyFieldOf(p, c.key), base + (c.field - 1)) << "key " << c.key;
    EXPECT_EQ(*KeyFieldOf(p, c.key), c.value) << "key " << c.key;
  }
  // The 141st double is the first one after the keyed fields.
  EXPECT_EQ(&p.transposeFactor, base + 140);
}

TEST(SynthParameters, EveryKeyHasItsPlaceInTheRecord) {
  // The key held by each field of the record, first field to last: three oscillator blocks, then the
  // envelopes, sub oscillator, pitch, transpose, equalizer, filter unit, distortion, modulation, delay
  // and output. A key that points at another key's field reads and writes the wrong setting.
  constexpr int kKeyOfField[kRecordKeyCount] = {
      0,   1,   2,   7,   3,   4,   5,   6,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,
      20,  21,  22,  23,  28,  24,  25,  26,  27,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,
      40,  41,  42,  43,  44,  49,  45,  46,  47,  48,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,
      60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,
      80,  81,  82,  83,  84,  88,  89,  90,  91,  92,  93,  94,  95,  85,  86,  87,  96,  97,  98,  99,
      110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 100, 101, 102, 103, 104, 105, 106, 107, 108,
      109, 122, 123, 124, 125, 126, 127, 139, 121, 128, 129, 130, 131, 132, 134, 135, 136, 138, 133, 137,
  };
  const SynthParameters p;
  // kKeyOfField[place] names the key whose field must sit exactly place doubles past Osc1OnOff.
  for (int place = 0; place < kRecordKeyCount; ++place)
    EXPECT_EQ(KeyFieldOf(p, kKeyOfField[place]), &p.Osc1OnOff + place) << "field " << place + 1;
}

TEST(SynthParameters, KeyTableCoversEveryFieldOnce) {
  std::set<const double*> fields;
  std::set<std::string> names;
  SynthParameters p;
  for (int k = 0; k < kRecordKeyCount; ++k) {
    fields.insert(KeyFieldOf(p, k));
    names.insert(ProgramKeyName(k));
  }
  // 140 distinct addresses and names mean no two keys share a field or a name.
  EXPECT_EQ(fields.size(), 140u);
  EXPECT_EQ(names.size(), 140u);
  EXPECT_STREQ(ProgramKeyName(0), "Osc1OnOff");
  EXPECT_STREQ(ProgramKeyName(62), "OscLfoPanAmount3");
  EXPECT_STREQ(ProgramKeyName(139), "PhaserTempoSync");
  // Names run on past the record's keys, through Reserved_00 to Reserved_18 (keys 140 to 158), and
  // those keys have no field; keys outside both ends give nullptr.
  EXPECT_STREQ(ProgramKeyName(140), "Reserved_00");
  EXPECT_STREQ(ProgramKeyName(158), "Reserved_18");
  EXPECT_EQ(ProgramKeyName(159), nullptr);
  EXPECT_EQ(ProgramKeyName(-1), nullptr);
  EXPECT_EQ(KeyFieldOf(p, 140), nullptr);
}

// The four points fit 2 raised to 2·(g − 0.5): an octave down at 0, an octave up at 1 and half an
// octave up at 0.75.
TEST(SynthParameters, TransposeFactor) {
  EXPECT_EQ(TransposeFactorFromGlobal(0.5), 1.0);
  EXPECT_NEAR(TransposeFactorFromGlobal(0.0), 0.5, 1e-15);
  EXPECT_NEAR(TransposeFactorFromGlobal(1.0), 2.0, 1e-14);
  EXPECT_NEAR(TransposeFactorFromGlobal(0.75), 1.4142135623730951, 1e-14);
}

// EXPECT_EQ holds these results to the exact double that 10^(dB/20) rounds to; −6 dB gives about
// 0.501.
TEST(SynthParameters, DecibelsToGain) {
  EXPECT_EQ(DecibelsToGain(0.0), 1.0);
  EXPECT_EQ(DecibelsToGain(-3.0), 0.7079457843841379);
  EXPECT_EQ(DecibelsToGain(-6.0), 0.5011872336272722);
}

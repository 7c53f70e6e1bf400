/*
 * Checks the static parameter table against the engine's program key table and the limits the test
 * names set. Index i must carry key i, and a few indices are pinned by value. Names, labels and
 * groups are bounded in length, and oscillator blocks two and three must mirror block one apart
 * from their number. Only one row may exceed a maximum of 1.0, and choice names must be consistent
 * with each row's choice count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/record/ProgramKeys.h"
#include "plugin/ParameterTable.h"

TEST(ParameterTable, KeysFollowTheProgramKeyTable) {
  for (int i = 0; i < kParameterCount; ++i) {
    // Index and key must agree one to one, so a parameter index can be used directly as a program
    // key.
    EXPECT_STREQ(kParameterTable[static_cast<size_t>(i)].key, Quillfen::ProgramKeyName(i)) << i;
  }
  EXPECT_EQ(kParamOscFreq1, 3);
  EXPECT_EQ(kParamBypassFX, 132);
  EXPECT_EQ(kParamPhaserTempoSync, 139);
  // The reserved rows run from 140 to 158, which is 19 indices.
  EXPECT_EQ(kParamReserved_00, 140);
  EXPECT_EQ(kParamReserved_18, 158);
}

TEST(ParameterTable, TextsFitTheFrameworksFields) {
  for (const ParameterRow& row : kParameterTable) {
    // Each text may be at most 31 characters.
    EXPECT_LE(std::strlen(row.name), 31u) << row.key;
    EXPECT_LE(std::strlen(row.label), 31u) << row.key;
    EXPECT_LE(std::strlen(row.group), 31u) << row.key;
  }
}

TEST(ParameterTable, TheThreeOscillatorBlocksDifferOnlyInTheirNumber) {
  for (int k = 0; k < 21; ++k) {
    const ParameterRow& first = kParameterTable[static_cast<size_t>(k)];
    for (int n = 2; n <= 3; ++n) {
      // Row k of block n sits kOscillatorKeyStride × (n − 1) after row k of block 1.
      const ParameterRow& row = kParameterTable[static_cast<size_t>(k + kOscillatorKeyStride * (n - 1))];
      std::string name = first.name;
      // Every '1' in the name is replaced, so "Osc1 LFO1" must become "Osc3 LFO3".
      for (char& c : name)
        if (c == '1') c = static_cast<char>('0' + n);
      EXPECT_EQ(row.name, name);
      EXPECT_STREQ(row.label, first.label);
      EXPECT_EQ(row.step, first.step);
      EXPECT_EQ(row.kind, first.kind);
      EXPECT_EQ(row.choices, first.choices);
      EXPECT_EQ(row.text, first.text);
    }
  }
  EXPECT_STREQ(kParameterTable[kParamOscModFrequency3].name, "Osc3 LFO3 Freq.");
  EXPECT_STREQ(kParameterTable[kParamOsc2LfoLinkAll].name, "Link All LFOs To LFO2");
}

TEST(ParameterTable, OnlySubOscAmountReachesBeyondOne) {
  for (int i = 0; i < kParameterCount; ++i) {
    // kParamBassLayerAmount is the only row with a maximum of 1.259; every other row's maximum is
    // exactly 1.0.
    EXPECT_EQ(kParameterTable[static_cast<size_t>(i)].maximum, i == kParamBassLayerAmount ? 1.259 : 1.0) << i;
  }
}

TEST(ParameterTable, ChoiceNamesNameEveryChoice) {
  int named = 0;
  for (const ParameterRow& row : kParameterTable) {
    // A row without choice names must have no painted names either.
    if (row.choiceNames.empty()) {
      EXPECT_TRUE(row.paintedNames.empty()) << row.key;
      continue;
    }
    ++named;
    EXPECT_EQ(row.kind, ParameterKind::kChoice) << row.key;
    // Named rows must be choice rows, with one non-empty name per choice. Painted names are
    // optional, but when present they match the choice names in count.
    EXPECT_EQ(row.choiceNames.size(), static_cast<size_t>(row.choices)) << row.key;
    for (const char* name : row.choiceNames) EXPECT_GT(std::strlen(name), 0u) << row.key;
    if (row.paintedNames.empty()) continue;
    EXPECT_EQ(row.paintedNames.size(), row.choiceNames.size()) << row.key;
    for (const char* name : row.paintedNames) EXPECT_GT(std::strlen(name), 0u) << row.key;
  }
  // At least one row must have choice names, so the checks above actually run.
  EXPECT_GT(named, 0);
}

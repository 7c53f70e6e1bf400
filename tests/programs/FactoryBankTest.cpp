/*
 * Checks the factory bank built from the program table: the 128 program names in order, that
 * building the bank again gives the same bytes, and full key-by-key contents of chosen programs.
 * Programs are compared against the key defaults, or against their base program through
 * Differences, which lists each record key whose value is not exactly equal. It also checks the
 * base each table entry names, limiter levels by position, value ranges, keys never changed, exact
 * list-entry values for choices and switches, and simple sound properties of drums, hats and pads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "programs/FactoryBank.h"
#include "programs/FactoryProgramData.h"

using namespace Quillfen;

namespace {

// Built once on first use and shared by every test, so a test must not alter it.
const FactoryBank& Bank() {
  static const FactoryBank bank = BuildFactoryBank();
  return bank;
}

double DefaultOf(int key) { return kKeyFields[static_cast<size_t>(key)].defaultValue; }

// The keys in which a program differs from another record (or from the defaults), with its values.
std::map<int, double> Differences(const SynthProgram& program, const SynthProgram* base = nullptr) {
  std::map<int, double> diff;
  for (int k = 0; k < kRecordKeyCount; ++k) {
    const double reference = base ? base->GetValue(k) : DefaultOf(k);
    if (program.GetValue(k) != reference) diff[k] = program.GetValue(k);
  }
  return diff;
}

// Looks up a key index by name through a new default program.
int Key(const char* name) { return SynthProgram().FindKeyIndex(name); }

}  // namespace

TEST(FactoryBank, HoldsTheNamedProgramsInOrder) {
  // The array is sized by kFactoryProgramCount, so a count that does not match the list fails to
  // compile. Section headers such as "#BASS SECTION#" are programs of their own and take positions
  // in the list.
  const char* const kNames[kFactoryProgramCount] = {
      "Basic Bass Drum 1",
      "Basic Bass Drum 2 (soft)",
      "Basic Bass Drum 3 (click)",
      "Basic Kick Drum 1",
      "Basic Kick Drum 2",
      "Electronic Kick",
      "Tight Kick by RHX-412",
      "Laser Kick",
      "Pulse Beat",
      "Oldschool Bass Drum 1",
      "Oldschool Bass Drum 2",
      "Oldschool Bass Drum 3",
      "Oldschool Bass Drum 4",
      "Oldschool Bass Drum 5",
      "#HARDCORE BASS DRUMS#",
      "Mainstream Bass Drum 1",
      "Mainstream Bass Drum 2",
      "Mainstream Bass Drum 3",
      "Next-Millenium Kick",
      "Darkcore Bass Drum 1",
      "Darkcore Bass Drum 2",
      "Rawstyle Kick",
      "GRT Bass Drum",
      "GRT Kick Drum",
      "Plexi-Drum",
      "Industrial Bass Drum",
      "Low Q Bass Drum 1",
      "Low Q Bass Drum 2",
      "Re-Born",
      "Ferro Doomcore-Kick",
      "Deep-Underground-Beat",
      "Bass-Megastructure",
      "Terrorcore Beat 1",
      "Terrorcore Beat 2",
      "Killer Beat",
      "Dirty Beat",
      "Frenchcore Kick",
      "Speedcore Kick 1",
      "Speedcore Kick 2",
      "Bounce Kick 1",
      "Bounce Kick 2",
      "NoiseCore Kick",
      "Amiga 8-bit Powerkick 1",
      "Amiga 8-bit Powerkick 2",
      "Vostrel Kick Drum 1",
      "Vostrel Kick Drum 2",
      "Ozel Kick Drum 1",
      "Ozel Kick Drum 2",
      "Da Thwonk Pusher",
      "Gabber Kick 1",
      "Gabber Kick 2",
      "High Performance Beat",
      "Quillfen Kick Drum 1",
      "Quillfen Kick Drum 2",
      "Quillfen Kick Drum 3",
      "Quillfen Kick Drum 4",
      "Thwonk-Vorrim Kick",
      "Dark Matter Detector",
      "Industrial Crunch",
      "T.Vane Bass Drum 1",
      "T.Vane Bass Drum 2",
      "#DRUM AND FX SECTION#",
      "Drum Body by RHX-412",
      "Ride Cymbal by Mott_Ender",
      "Closed Hihat by GustavQ",
      "Open Hihat by RHX-412",
      "Snare-Drum",
      "A Coder Ate My Pigeon",
      "Silver Submarine",
      "Laser FX",
      "Ocean-Waves by PelnarOX",
      "#BASS SECTION#",
      "Raw Bassground",
      "The shadow out of bass",
      "Underground Dub Bass",
      "The Sorcery of D&B Bass",
      "Deadly Spell D&B Bass",
      "The Holy Thwonk",
      "Fusion Bass 1",
      "Fusion Bass 2",
      "Acid Tube Bass by RHX-412",
      "#STRING INSTRUMENTS#",
      "Guitar by PelnarOX",
      "Dudov Zuzu's Violin",
      "Virtual Cello",
      "Virtual Banjo",
      "#WIND INSTRUMENTS#",
      "Chinese Flute by Zamrin",
      "Virtual Horn",
      "Virtual Harmonica",
      "Harmonica by PelnarOX",
      "Dark Organ by Quentor Blaize",
      "#PAD SECTION#",
      "Synth Choir by RHX-412",
      "Relic Pad",
      "Raw Structured Pad",
      "Space-Cut Pad",
      "Prophecy Pad",
      "Delirium Pad",
      "#SYNTH SOUNDS#",
      "Saw Lead 1",
      "Saw Lead 2 (detuned)",
      "Saw Lead 3 (modulated)",
      "Super Saw Lead 1",
      "Super Saw Lead 2",
      "Classic Hardcore Lead",
      "Cyber Realizm",
      "Exothermic Hardstyle Lead",
      "Endothermic Hardcore Lead",
      "Square Lead 1",
      "Square Lead 2 (detuned)",
      "Chip-Tune-Vorrim D-16",
      "Chip-Tune-Vorrim M-16",
      "8-bit Retro (major)",
      "8-bit Retro (minor)",
      "1980 Game-Nation",
      "Tobbo's Happy Chord",
      "Positive Dub Madness",
      "High above the sky",
      "Dark Phuture Lead",
      "Event Horizon Lead (phased)",
      "Hard-D&B-Lead 1",
      "Filter Synth",
      "T.Vane A-Y-Synth",
      "Big Pitcher",
      "Vibes 1",
      "Vibes 2",
      "Basic Sine wave",
  };
  const FactoryBank& bank = Bank();
  ASSERT_EQ(bank.size(), 128u);
  std::set<std::string> names;
  for (size_t i = 0; i < bank.size(); ++i) {
    EXPECT_EQ(bank[i].name, kNames[i]) << "position " << i;
    names.insert(bank[i].name);
    // Every program exposes the same 159 keys.
    EXPECT_EQ(bank[i].Keys().size(), 159u) << "position " << i;
  }
  // A set the size of the bank shows that no name repeats.
  EXPECT_EQ(names.size(), 128u);
}

TEST(FactoryBank, BuildsTheSameBankEveryTime) {
  const FactoryBank again = BuildFactoryBank();
  ASSERT_EQ(again.size(), Bank().size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].name, Bank()[i].name);
    // Compares the parameter records byte by byte, so even a sign difference between 0.0 and -0.0
    // counts as a change.
    EXPECT_EQ(std::memcmp(&again[i].parameters, &Bank()[i].parameters, sizeof(SynthParameters)), 0) << i;
  }
}

TEST(FactoryBank, BasicBassDrum1InFull) {
  const std::map<int, double> expected = {
      {15, 5.0 / 9.0}, {36, 5.0 / 9.0}, {57, 5.0 / 9.0}, {63, 0.0},  {64, 0.25},  {65, 0.0},
      {66, 0.005},     {70, 0.0},       {71, 0.25},      {72, 0.0},  {73, 0.005}, {79, 0.5},
      {84, 0.05},      {89, 0.2},       {90, 0.25},      {91, 0.75},
  };
  // Only these 16 keys of the first program differ from their defaults.
  EXPECT_EQ(Differences(Bank()[0]), expected);
  // 5/9 rounded to a double prints as 0.5555555555555556, so the stored value is that exact
  // quotient.
  EXPECT_EQ(Bank()[0].GetValue(15), 0.5555555555555556);
}

TEST(FactoryBank, SynthSoundsHeaderAndSawLead1InFull) {
  const std::map<int, double> header = {
      {1, 0.025},  {4, 0.5},   {21, 1.0}, {22, 0.025}, {25, 0.25}, {42, 1.0},
      {43, 0.025}, {46, 0.25}, {86, 0.0}, {88, 0.0},   {100, 0.0},
  };
  const std::map<int, double> sawLead = {
      {1, 0.025}, {22, 0.025}, {25, 0.0},  {43, 0.025}, {46, 0.0},    {63, 0.0},  {64, 0.00002},
      {65, 1.0},  {66, 0.1},   {70, 0.0},  {72, 0.5},   {73, 0.1},    {86, 0.0},  {88, 0.0},
      {100, 0.0}, {123, 0.1},  {126, 0.5}, {127, 0.5},  {128, 0.075}, {129, 0.5}, {131, 0.625},
  };
  // Position 99 is the synth sounds header and position 100 is "Saw Lead 1", each compared against
  // the defaults.
  EXPECT_EQ(Differences(Bank()[99]), header);
  EXPECT_EQ(Differences(Bank()[100]), sawLead);
}

TEST(FactoryBank, DerivedProgramsChangeOnlyTheirStatedKeys) {
  struct Case {
    int position;
    int base;
    std::map<int, double> differences;
  };
  // Each case gives a program's position, the base it is compared with, and the keys it may change
  // from that base.
  const Case cases[] = {
      {14, 5, {{Key("Distortion"), 0.4}, {Key("FilterTransition"), 0.0}}},
      {103, 100, {{Key("UnisonVoices"), 1.0}, {Key("UnisonDetune"), 0.3}}},
      {109, 100, {{Key("OscWaveform1"), 0.05}, {Key("OscWaveform2"), 0.05}, {Key("OscWaveform3"), 0.05}}},
      {111, 109, {{Key("NoteTransposeMode"), 8.0 / 9.0}}},
      {112, 109, {{Key("NoteTransposeMode"), 1.0}}},
  };
  // A derived program must differ from its base in exactly the listed keys, no more and no fewer.
  for (const Case& c : cases)
    EXPECT_EQ(Differences(Bank()[static_cast<size_t>(c.position)], &Bank()[static_cast<size_t>(c.base)]),
              c.differences)
        << "position " << c.position;
}

TEST(FactoryBank, DerivedProgramsBuildOnTheirStatedBase) {
  // Positions mapped to their base; every other position must name kNoBaseProgram. Chains run over
  // several levels, such as 111 to 109 to 100 to 99.
  const std::map<int, int> bases = {
      {100, 99},  {115, 99},  {119, 99},  {120, 99},  {121, 99},  {101, 100}, {102, 100}, {103, 100},
      {109, 100}, {113, 100}, {114, 100}, {104, 101}, {107, 101}, {108, 101}, {110, 101}, {118, 101},
      {105, 102}, {106, 102}, {111, 109}, {112, 109}, {126, 125}, {14, 5},
  };
  const auto& table = FactoryProgramTable();
  for (int p = 0; p < kFactoryProgramCount; ++p) {
    const auto it = bases.find(p);
    EXPECT_EQ(table[static_cast<size_t>(p)].base, it == bases.end() ? kNoBaseProgram : it->second)
        << "position " << p;
  }
  // A derived program keeps every key of its base that it does not set itself.
  const SynthProgram& sawLead2 = Bank()[101];
  const SynthProgram& superSaw2 = Bank()[104];
  // Position 104 is built on 101, which is built on 100, so a key set by none of them is inherited
  // through each level.
  EXPECT_EQ(superSaw2.GetValue(Key("OscFreq2")), sawLead2.GetValue(Key("OscFreq2")));
  EXPECT_EQ(superSaw2.GetValue(Key("TempoDelaySpread")), 0.625);  // from "Saw Lead 1"
}

TEST(FactoryBank, LimiterLevelsByPosition) {
  // Positions whose limiter is at -3 dB; together with the -6 dB set these are 51 drum positions,
  // and the rest of the bank uses 0.79.
  const std::set<int> minus3dB = {9,  10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                  28, 29, 30, 31, 36, 39, 40, 42, 43, 44, 45, 46, 47, 49, 50, 57, 58};
  const std::set<int> minus6dB = {32, 33, 34, 35, 37, 38, 41, 48, 51, 52, 53, 54, 55, 56, 59, 60};
  ASSERT_EQ(minus3dB.size(), 35u);
  ASSERT_EQ(minus6dB.size(), 16u);
  for (int p = 0; p < kFactoryProgramCount; ++p) {
    const double level = Bank()[static_cast<size_t>(p)].GetValue(Key("LimiterLevel"));
    const double expected = minus3dB.count(p)   ? DecibelsToGain(-3.0)
                            : minus6dB.count(p) ? DecibelsToGain(-6.0)
                                                : 0.79;
    EXPECT_EQ(level, expected) << "position " << p;
  }
  // The literal is 10^(-6/20), the gain of -6 dB; position 35 is in the -6 dB set.
  EXPECT_EQ(Bank()[35].GetValue(Key("LimiterLevel")), 0.5011872336272722);  // "Dirty Beat"
  // The literal is 10^(-3/20), the gain of -3 dB; position 9 is in the -3 dB set.
  EXPECT_EQ(Bank()[9].GetValue(Key("LimiterLevel")), 0.7079457843841379);
}

TEST(FactoryBank, ValuesStayInRangeExceptTheThreeStatedOnes) {
  // The only three record values allowed above 1, keyed by position and key.
  const std::map<std::pair<int, int>, double> aboveOne = {
      {{97, Key("OscFreq2")}, 45.0},
      {{98, Key("OscFreq2")}, 4.0},
      {{123, Key("FilterDuration")}, 2.0},
  };
  for (int p = 0; p < kFactoryProgramCount; ++p) {
    const SynthProgram& program = Bank()[static_cast<size_t>(p)];
    for (int k = 0; k < kRecordKeyCount; ++k) {
      const double v = program.GetValue(k);
      const auto it = aboveOne.find({p, k});
      if (it != aboveOne.end())
        EXPECT_EQ(v, it->second) << program.name;
      else
        EXPECT_TRUE(v >= 0.0 && v <= 1.0) << program.name << " " << ProgramKeyName(k) << " = " << v;
    }
    // Keys past the record keys up to kProgramKeyCount are 0 in every factory program.
    for (int k = kRecordKeyCount; k < kProgramKeyCount; ++k) EXPECT_EQ(program.GetValue(k), 0.0);
    EXPECT_EQ(program.parameters.transposeFactor, 1.0) << program.name;
  }
  EXPECT_EQ(Bank()[70].GetValue(Key("Volume")), 0.3);  // "Ocean-Waves by PelnarOX"
}

TEST(FactoryBank, SeventeenKeysKeepTheirDefaultsEverywhere) {
  const char* const kUntouched[] = {
      "OscPhase1",
      "EnvVelocity",
      "EnvAmount",
      "FilterEnvVelocity",
      "FilterEnvAmount",
      "FilterEnvToDistortion",
      "FilterEnvToDynShaper",
      "BassLayerSolo",
      "DynShaperMode",
      "DynShaperPosNegBoth",
      "Gate",
      "RingModulationWaveForm",
      "BypassFX",
      "LimiterMode",
      "Pan",
      "DryWet",
      "PhaserTempoSync",
  };
  // These 17 keys must equal their defaults in every program of the bank.
  for (const SynthProgram& program : Bank())
    for (const char* key : kUntouched)
      EXPECT_EQ(program.GetValue(Key(key)), DefaultOf(Key(key))) << program.name << " " << key;
  // Since LimiterMode is never changed, this also pins its default to 1.0.
  EXPECT_EQ(Bank()[0].GetValue(Key("LimiterMode")), 1.0);
}

TEST(FactoryBank, ChoiceAndSwitchKeysHoldListEntries) {
  // Entries per list; a choice value must be exactly the float64 of entry / (entries - 1).
  std::map<std::string, int> lists = {
      {"UnisonVoices", 2},
      {"NoteTransposeMode", 10},
      {"PitchBendRange", 7},
      {"DistortionType", 42},
      {"DistortionLoudness", 3},
      {"DistortionInterpMode", 4},
      {"DynShaperType", 3},
      {"FilterMode1", 4},
      {"FilterMode2", 6},
      {"FilterTransition", 3},
      {"RingModulationWaveForm", 5},
  };
  // Adds the per-oscillator lists, for example "OscFilterType2Left" and "Osc3LfoMode", for
  // oscillators 1 to 3.
  for (const char* n : {"1", "2", "3"}) {
    lists[std::string("OscWaveform") + n] = 41;
    lists[std::string("OscFilterType") + n + "Left"] = 5;
    lists[std::string("OscFilterType") + n + "Right"] = 5;
    lists[std::string("Osc") + n + "LfoTempoSync"] = 10;
    lists[std::string("Osc") + n + "LfoMode"] = 5;
  }
  const char* const kSwitches[] = {"Osc1OnOff",         "Osc2OnOff",    "Osc3OnOff",       "PitchOnOff",
                                   "DistortionOnOff",   "FilterOnOff",  "ModulationOnOff", "DynShaperInvert",
                                   "BassLayerToFilter", "BassLayerToFm"};
  for (const SynthProgram& program : Bank()) {
    for (const auto& [key, entries] : lists) {
      const double v = program.GetValue(Key(key.c_str()));
      const double steps = entries - 1;
      // A value passes only if it sits exactly on the grid of the list's entries. For example,
      // DistortionType has 42 entries, so 41 steps, and 12/41 passes; 0.3 fails because 0.3 * 41
      // rounds to 12 and 12/41 is not 0.3.
      EXPECT_EQ(v, std::round(v * steps) / steps) << program.name << " " << key;
    }
    for (const char* key : kSwitches) {
      const double v = program.GetValue(Key(key));
      // Switches hold only 0 or 1, never a value in between.
      EXPECT_TRUE(v == 0.0 || v == 1.0) << program.name << " " << key;
    }
  }
}

TEST(FactoryBank, DrumsSweepAndCymbalsAreHighPassedNoise) {
  const int noteMode = Key("NoteTransposeMode");
  for (int p = 0; p <= 60; ++p) {  // every bass drum and kick: a fixed kick pitch swept from above
    const SynthProgram& kick = Bank()[static_cast<size_t>(p)];
    // The stored mode is scaled by 9, the steps of its ten entries, to give the entry index, which
    // must lie from 3 to 7.
    const double mode = std::round(kick.GetValue(noteMode) * 9.0);
    EXPECT_TRUE(mode >= 3 && mode <= 7) << kick.name;
    EXPECT_EQ(kick.GetValue(Key("PitchOnOff")), 1.0) << kick.name;
    EXPECT_GT(kick.GetValue(Key("PitchAmount")), 0.0) << kick.name;
    // One unit of an envelope time spans EnvDuration * 5 seconds, with the duration held to at
    // least 0.001. For example, a duration of 0.2 gives 1 s per unit, so an attack of 0.005 takes
    // 5 ms.
    const double secondsPerUnit = std::max(0.001, kick.GetValue(Key("EnvDuration"))) * 5.0;
    EXPECT_LE(kick.GetValue(Key("EnvAttack")) * secondsPerUnit, 0.005) << kick.name;  // a hard onset
  }
  for (int p : {63, 64, 65}) {  // cymbals and hihats: white noise into a high-passed filter side
    const SynthProgram& hat = Bank()[static_cast<size_t>(p)];
    // 8/40 is entry 8 of the 41-entry waveform list, and 1/3 is entry 1 of the four filter modes.
    EXPECT_EQ(hat.GetValue(Key("OscWaveform1")), 8 / 40.0) << hat.name;
    EXPECT_EQ(hat.GetValue(Key("OscFilterType1")), 1.0) << hat.name;
    EXPECT_EQ(hat.GetValue(Key("FilterMode1")), 1 / 3.0) << hat.name;
  }
  // Positions 92 to 98 cover the pad section: its header and the pads that follow it.
  for (int p = 92; p <= 98; ++p) {  // pads swell in and fade out slowly: over a second each way
    const SynthProgram& pad = Bank()[static_cast<size_t>(p)];
    const double secondsPerUnit = std::max(0.001, pad.GetValue(Key("EnvDuration"))) * 5.0;
    EXPECT_GE(pad.GetValue(Key("EnvAttack")) * secondsPerUnit, 1.0) << pad.name;
    EXPECT_GE(pad.GetValue(Key("EnvRelease")) * secondsPerUnit, 1.0) << pad.name;
  }
}

// The deliverable as a host sees it: loaded with dlopen, driven through its factory and instances.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst3/MemoryStream.h"
#include "platform/vst3/ModuleInterface.h"
#include "plugin/ParameterTable.h"
#include "plugin/Registration.h"
#include "programs/FactoryBank.h"
#include "programs/record/ProgramKeys.h"

namespace {

// Loads the built bundle with RTLD_NOW, so an unresolved symbol fails at load rather than at first
// call. It fetches the factory through the exported GetPluginFactory and keeps it for each test.
class Host : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = dlopen(THWONK_BUNDLE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto getFactory = reinterpret_cast<vst3::GetPluginFactoryProc>(dlsym(handle, "GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
    factory = getFactory();
    ASSERT_NE(factory, nullptr);
  }
  // Objects are released before the library is closed, because their Release code lives in the
  // loaded module.
  void TearDown() override {
    if (instance) instance->Release();
    if (factory) factory->Release();
    if (handle) dlclose(handle);
  }
  // Only the latest instance is kept, and TearDown releases just that one. Tests that make others
  // must release those themselves.
  vst3::IPluginInstance* Create() {
    instance = factory->CreateInstance(kPluginClassId);
    return instance;
  }

  void* handle = nullptr;
  vst3::IPluginFactory* factory = nullptr;
  vst3::IPluginInstance* instance = nullptr;
};

}  // namespace

// A second GetPluginFactory call must hand back the same object with one more reference. The two
// releases bring it back to the fixture's single reference.
TEST_F(Host, TheModuleRegistersOneClassWithOneFactory) {
  auto getFactory = reinterpret_cast<vst3::GetPluginFactoryProc>(dlsym(handle, "GetPluginFactory"));
  vst3::IPluginFactory* again = getFactory();
  EXPECT_EQ(again, factory);
  EXPECT_EQ(again->AddRef(), 3);  // the two calls' references and this one
  again->Release();
  again->Release();
  for (const char* entry : {"InitDll", "ExitDll"}) EXPECT_NE(dlsym(handle, entry), nullptr) << entry;

  vst3::FactoryInfo info;
  ASSERT_TRUE(factory->GetFactoryInfo(&info));
  EXPECT_STREQ(info.vendor, "Quillfen");
  EXPECT_GT(std::strlen(info.url), 0u);
  EXPECT_GT(std::strlen(info.email), 0u);
  EXPECT_EQ(info.flags, 16);

  ASSERT_EQ(factory->CountClasses(), 1);
  vst3::ClassInfo cls;
  ASSERT_TRUE(factory->GetClassInfo(0, &cls));
  const uint8_t cid[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                           'Q',  'u',  'l',  'f',  'z',  'e',  'r',  'k'};
  EXPECT_EQ(std::memcmp(cls.cid.data(), cid, 16), 0);
  // 0x7FFFFFFF is the largest signed 32-bit count, the VST3 value for any number of instances.
  EXPECT_EQ(cls.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(cls.category, "Audio Module Class");
  EXPECT_STREQ(cls.name, "ThwonkVorrim 1.8.2 FREE");
  EXPECT_EQ(cls.classFlags, 2u);
  EXPECT_STREQ(cls.subCategories, "Instrument|Synth|Drum|Bass");
  EXPECT_STREQ(cls.vendor, "");
  EXPECT_STREQ(cls.version, "1.8.2.3627");
  EXPECT_STREQ(cls.sdkVersion, "VST 3.6.9");
}

// There are 159 parameters. Each one's default is factory program 0's value divided by the row's
// maximum, and a fresh instance starts at that default.
TEST_F(Host, ParametersShowTheTableWithFactoryProgramZeroAsDefaults) {
  ASSERT_NE(Create(), nullptr);
  const Quillfen::SynthProgram program0 = Quillfen::BuildFactoryBank()[0];
  ASSERT_EQ(instance->GetParameterCount(), 159);
  for (int i = 0; i < 159; ++i) {
    const ParameterRow& row = kParameterTable[static_cast<size_t>(i)];
    vst3::ParameterInfo info;
    ASSERT_TRUE(instance->GetParameterInfo(i, &info));
    EXPECT_STREQ(info.title, row.name) << i;
    EXPECT_STREQ(info.units, row.label) << i;
    EXPECT_EQ(info.stepCount, 0) << i;
    EXPECT_EQ(info.defaultNormalizedValue, program0.GetValue(i) / row.maximum) << i;
    EXPECT_EQ(instance->GetParamNormalized(i), info.defaultNormalizedValue) << i;
  }
  // The range as the host shows it: the ends of the normalised scale in the parameter's precision.
  for (int i = 0; i < 159; ++i) {
    const ParameterRow& row = kParameterTable[static_cast<size_t>(i)];
    vst3::ParameterInfo info;
    instance->GetParameterInfo(i, &info);
    char low[64], high[64], expected[64];
    ASSERT_TRUE(instance->GetParamStringByValue(i, 0.0, low, sizeof low));
    ASSERT_TRUE(instance->GetParamStringByValue(i, 1.0, high, sizeof high));
    // The expected text uses the parameter's own precision: with precision 2 and a maximum of 1,
    // the high end reads "1.00".
    std::snprintf(expected, sizeof expected, "%.*f", info.precision, 0.0);
    EXPECT_STREQ(low, expected) << i;
    std::snprintf(expected, sizeof expected, "%.*f", info.precision, row.maximum);
    EXPECT_STREQ(high, expected) << i;
  }
  vst3::ParameterInfo info;
  instance->GetParameterInfo(kParamReserved_07, &info);
  EXPECT_STREQ(info.title, "Reserved Parameter 07");
  instance->GetParameterInfo(kParamFilterEnvToDynShaper, &info);
  EXPECT_STREQ(info.title, "Filter Envelope To Dyn. Shaper");
  instance->GetParameterInfo(kParamDistortionInterpMode, &info);
  EXPECT_STREQ(info.title, "Distortion Curve Interpolation");
}

// Precision follows the parameter's step: an on/off switch shows 0 decimals, and finer parameters
// up to 6.
TEST_F(Host, PrecisionsFollowTheSteps) {
  ASSERT_NE(Create(), nullptr);
  const struct {
    int index;
    int precision;
  } cases[] = {{kParamOsc1OnOff, 0},      {kParamOscFilterType1Left, 1}, {kParamLimiterMode, 2},
               {kParamOscPhase1, 3},      {kParamDistortionLoudness, 6}, {kParamFilterMode2, 6},
               {kParamPitchBendRange, 6}, {kParamReserved_18, 3}};
  for (const auto& c : cases) {
    vst3::ParameterInfo info;
    instance->GetParameterInfo(c.index, &info);
    EXPECT_EQ(info.precision, c.precision) << c.index;
  }
}

TEST_F(Host, EighteenGroupsBecomeUnitsInOrderOfFirstUse) {
  ASSERT_NE(Create(), nullptr);
  const char* names[] = {"Oscillator 1",
                         "Oscillator 2",
                         "Oscillator 3",
                         "Volume ADSR",
                         "Filter ADSR",
                         "Sub-Oscillator",
                         "Note/Transpose",
                         "Pitch Bend",
                         "Pitch Envelope",
                         "Unison",
                         "FM Modulation",
                         "3-Band Equalizer",
                         "Distortion/Dynamic Shaper",
                         "Filter FX",
                         "Modulation FX",
                         "Tempo Delay",
                         "Output",
                         "Reserved Group"};
  // Unit 0 is the root; units 1 to 18 are the groups, in the order of the names above, each
  // directly under the root.
  ASSERT_EQ(instance->GetUnitCount(), 19);  // the root and 18 groups
  for (int unit = 1; unit <= 18; ++unit) {
    vst3::UnitInfo info;
    ASSERT_TRUE(instance->GetUnitInfo(unit, &info));
    EXPECT_STREQ(info.name, names[unit - 1]);
    EXPECT_EQ(info.parentUnitId, 0);
  }
  // Membership follows the table's groups, not index ranges. Parameter 79 is in unit 4 while 78 is
  // in unit 5, and 139 is in unit 15 while 128 is in unit 16.
  const struct {
    int index;
    int unit;
  } cases[] = {{0, 1},    {20, 1},   {21, 2},   {62, 3},   {63, 4},   {79, 4},  {78, 5},   {80, 6},
               {86, 7},   {87, 8},   {88, 9},   {93, 10},  {95, 11},  {96, 12}, {100, 13}, {120, 14},
               {121, 15}, {139, 15}, {128, 16}, {138, 17}, {140, 18}, {158, 18}};
  for (const auto& c : cases) {
    vst3::ParameterInfo info;
    instance->GetParameterInfo(c.index, &info);
    EXPECT_EQ(info.unitId, c.unit) << c.index;
  }
}

TEST_F(Host, ProgramsAreTheFactoryBank) {
  ASSERT_NE(Create(), nullptr);
  const Quillfen::FactoryBank bank = Quillfen::BuildFactoryBank();
  ASSERT_EQ(instance->GetProgramCount(), 128);
  char name[64];
  for (int p = 0; p < 128; ++p) {
    ASSERT_TRUE(instance->GetProgramName(p, name, sizeof name));
    EXPECT_EQ(name, bank[static_cast<size_t>(p)].name);
  }
  EXPECT_EQ(instance->GetCurrentProgram(), 0);
  // Every preset recalls its factory program: each parameter the program's value within the range.
  for (int p : {42, 127, 1, 99, 0}) {
    // Programs are selected out of order to show that each selection stands on its own, whatever
    // came before.
    ASSERT_TRUE(instance->SelectProgram(p));
    EXPECT_EQ(instance->GetCurrentProgram(), p);
  }
  for (int p = 127; p >= 0; --p) {
    ASSERT_TRUE(instance->SelectProgram(p));
    const Quillfen::SynthProgram& program = bank[static_cast<size_t>(p)];
    for (int i = 0; i < 159; ++i) {
      // Linked and synced LFO rates follow their own rules rather than the stored value.
      if (i == kParamOscModFrequency1 || i == kParamOscModFrequency2 || i == kParamOscModFrequency3 ||
          i == kParamPhaserRate)
        continue;
      const double maximum = kParameterTable[static_cast<size_t>(i)].maximum;
      // Stored values outside 0 to maximum are clamped before normalising: a value of 1.5 ×
      // maximum reads as 1.0.
      EXPECT_EQ(instance->GetParamNormalized(i), std::clamp(program.GetValue(i), 0.0, maximum) / maximum)
          << p << " " << i;
    }
  }
  // Program 128 is one past the bank and is refused. The current program stays 0, the last one
  // selected by the descending loop.
  EXPECT_FALSE(instance->SelectProgram(128));
  EXPECT_EQ(instance->GetCurrentProgram(), 0);
}

// The volume change goes through Process, as a host would send it. The saved state must then be
// 5376 bytes: an int32 count of 671 at the start and the int32 bypass flag in the last four bytes,
// 5376 − 4 = 5372.
TEST_F(Host, ComponentStateIsTheStateChunkThenTheBypassFlag) {
  ASSERT_NE(Create(), nullptr);
  vst3::ParamValueChange change{kParamVolume, 0, 0.25};
  vst3::ProcessData data;
  data.paramChanges = &change;
  data.numParamChanges = 1;
  instance->Process(data);
  instance->SetBypass(true);
  vst3::MemoryStream saved;
  ASSERT_TRUE(instance->GetState(saved));
  ASSERT_EQ(saved.Bytes().size(), 5376u);
  int32_t count = 0;
  std::memcpy(&count, saved.Bytes().data(), 4);
  EXPECT_EQ(count, 671);
  int32_t flag = 0;
  std::memcpy(&flag, saved.Bytes().data() + 5372, 4);
  EXPECT_EQ(flag, 1);

  // Into a second instance: the same state; then a stream without the flag keeps the bypass.
  vst3::IPluginInstance* other = factory->CreateInstance(kPluginClassId);
  ASSERT_NE(other, nullptr);
  vst3::MemoryStream stream(saved.Bytes());
  // Loading into a fresh instance restores bypass and volume, and saving it again must give the
  // same bytes.
  ASSERT_TRUE(other->SetState(stream));
  EXPECT_TRUE(other->IsBypassed());
  EXPECT_EQ(other->GetParamNormalized(kParamVolume), 0.25);
  vst3::MemoryStream again;
  other->GetState(again);
  EXPECT_EQ(again.Bytes(), saved.Bytes());

  // A stream cut after the chunk still loads, and bypass keeps the value it had before the load,
  // here false.
  std::vector<uint8_t> chunkOnly(saved.Bytes().begin(), saved.Bytes().begin() + 5372);
  other->SetBypass(false);
  vst3::MemoryStream withoutFlag(chunkOnly);
  EXPECT_TRUE(other->SetState(withoutFlag));
  EXPECT_FALSE(other->IsBypassed());
  other->Release();
}

// Two threads create instances at the same time. Each must come out whole and start from factory
// program 0's volume.
TEST_F(Host, InstancesMadeOnTwoThreadsAtOnce) {
  vst3::IPluginInstance* made[2] = {nullptr, nullptr};
  std::thread first([&] { made[0] = factory->CreateInstance(kPluginClassId); });
  std::thread second([&] { made[1] = factory->CreateInstance(kPluginClassId); });
  first.join();
  second.join();
  for (vst3::IPluginInstance* plug : made) {
    ASSERT_NE(plug, nullptr);
    EXPECT_EQ(plug->GetParamNormalized(kParamVolume), Quillfen::BuildFactoryBank()[0].GetValue(kParamVolume));
    plug->Release();
  }
  // An all-zero class id matches no class, so no instance is made.
  vst3::ClassId unknown{};
  EXPECT_EQ(factory->CreateInstance(unknown), nullptr);
}

// The deliverable as a host sees it: loaded with dlopen, driven through its factory and the
// component's interfaces.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "harness/HostedInstance.h"
#include "harness/PluginBundle.h"
#include "platform/vst3/HostObjects.h"
#include "platform/vst3/Utf16.h"
#include "plugin/ParameterTable.h"
#include "plugin/vst3/ClassRegistration.h"
#include "programs/FactoryBank.h"

namespace {

// Each test opens its own bundle from THWONK_BUNDLE_PATH and keeps a raw pointer to the instance
// inside it. That pointer is valid only while bundle holds the object, so a test must not reset or
// move bundle while it uses instance.
class Deliverable : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    bundle = harness::PluginBundle::Open(THWONK_BUNDLE_PATH, &error);
    ASSERT_NE(bundle, nullptr) << error;
    instance = &bundle->Instance();
  }
  std::unique_ptr<harness::PluginBundle> bundle;
  harness::HostedInstance* instance = nullptr;
};

// Loads the module as a host does and hands out its factory.
class Module : public ::testing::Test {
 protected:
  // SetUp goes through the module in the order a host does: dlopen with RTLD_NOW, ModuleEntry with
  // the handle, then GetPluginFactory. RTLD_NOW makes unresolved symbols fail here rather than
  // partway through a test.
  void SetUp() override {
    handle = dlopen(THWONK_BUNDLE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto entry = reinterpret_cast<vst3::ModuleEntryProc>(dlsym(handle, "ModuleEntry"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry(handle));
    getFactory = reinterpret_cast<vst3::GetPluginFactoryProc>(dlsym(handle, "GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
    factory = getFactory();
    ASSERT_NE(factory, nullptr);
  }
  // The teardown runs in the reverse of SetUp: the factory reference is released while the
  // module's code is still loaded, then ModuleExit, then dlclose.
  void TearDown() override {
    if (factory) v3_cpp_obj_unref(factory);
    if (auto exit = reinterpret_cast<vst3::ModuleExitProc>(dlsym(handle, "ModuleExit"))) exit();
    if (handle) dlclose(handle);
  }
  // Asks the factory for a component of kPluginClassId through the component interface id. Any
  // result other than V3_OK gives null, so callers need to check only the pointer. The tests pass
  // the returned component to HostedInstance::Adopt.
  v3_component** Create() {
    void* made = nullptr;
    if (v3_cpp_obj(factory)->create_instance(factory, kPluginClassId.data(), v3_component_iid, &made) !=
        V3_OK)
      return nullptr;
    return static_cast<v3_component**>(made);
  }

  void* handle = nullptr;
  vst3::GetPluginFactoryProc getFactory = nullptr;
  v3_plugin_factory** factory = nullptr;
};

}  // namespace

// Each GetPluginFactory call returns the same object with one more reference. SetUp's call and the
// call here make two, and the explicit ref makes three. The two unrefs then leave only SetUp's
// reference, which TearDown releases.
TEST_F(Module, OneFactoryWithOneMoreReferencePerCallAndOneClass) {
  v3_plugin_factory** again = getFactory();
  EXPECT_EQ(again, factory);
  EXPECT_EQ(v3_cpp_obj_ref(again), 3u);  // the two calls' references and this one
  v3_cpp_obj_unref(again);
  v3_cpp_obj_unref(again);

  v3_factory_info info{};
  ASSERT_EQ(v3_cpp_obj(factory)->get_factory_info(factory, &info), V3_OK);
  EXPECT_STREQ(info.vendor, "Quillfen");
  EXPECT_GT(std::strlen(info.url), 0u);
  EXPECT_GT(std::strlen(info.email), 0u);
  EXPECT_EQ(info.flags, 16);

  ASSERT_EQ(v3_cpp_obj(factory)->num_classes(factory), 1);
  void* found = nullptr;
  // The UTF-16 class info comes through the third factory interface, reached by QueryInterface.
  // That query adds a reference, which is released as soon as the class info has been read.
  ASSERT_EQ(vst3::QueryInterface(factory, v3_plugin_factory_3_iid, &found), V3_OK);
  auto** factory3 = static_cast<v3_plugin_factory_3**>(found);
  v3_class_info_3 wide{};
  ASSERT_EQ(v3_cpp_obj(factory3)->get_class_info_utf16(factory3, 0, &wide), V3_OK);
  v3_cpp_obj_unref(factory3);
  const uint8_t cid[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                           'Q',  'u',  'l',  'f',  'z',  'e',  'r',  'k'};
  EXPECT_EQ(std::memcmp(wide.class_id, cid, 16), 0);
  EXPECT_EQ(wide.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(wide.category, "Audio Module Class");
  EXPECT_EQ(vst3::Utf16ToUtf8(wide.name, 64), "ThwonkVorrim 1.8.2 FREE");
  EXPECT_EQ(wide.class_flags, 2u);
  EXPECT_STREQ(wide.sub_categories, "Instrument|Synth|Drum|Bass");
  EXPECT_EQ(vst3::Utf16ToUtf8(wide.vendor, 64), "");
  EXPECT_EQ(vst3::Utf16ToUtf8(wide.version, 64), "1.8.2.3627");
  EXPECT_EQ(vst3::Utf16ToUtf8(wide.sdk_version, 64), "VST 3.6.9");
}

// Create runs on two threads at the same time. Each thread must get its own component, and each
// component must come up with program 0's volume as its default and must find its editor files.
TEST_F(Module, InstancesMadeOnTwoThreadsAtOnce) {
  v3_component** made[2] = {nullptr, nullptr};
  std::thread first([&] { made[0] = Create(); });
  std::thread second([&] { made[1] = Create(); });
  first.join();
  second.join();
  ASSERT_NE(made[0], nullptr);
  ASSERT_NE(made[1], nullptr);
  EXPECT_NE(made[0], made[1]);
  for (v3_component** component : made) {
    std::string error;
    auto hosted = harness::HostedInstance::Adopt(component, &error);
    ASSERT_NE(hosted, nullptr) << error;
    EXPECT_EQ(hosted->GetParamNormalized(kParamVolume),
              Quillfen::BuildFactoryBank()[0].GetValue(kParamVolume));
    EXPECT_TRUE(hosted->HasEditorFiles());
  }
}

// There are 159 plug-in parameters, and the format adds two more, for 161 in all. A plug-in
// parameter's id equals its table index. Its default is program 0's plain value divided by the row
// maximum, so a plain 0.5 under a maximum of 2 defaults to 0.25.
TEST_F(Deliverable, ParametersShowTheTableWithFactoryProgramZeroAsDefaults) {
  const Quillfen::SynthProgram program0 = Quillfen::BuildFactoryBank()[0];
  ASSERT_EQ(instance->PluginParameterCount(), 159);
  ASSERT_EQ(instance->GetParameterCount(), 161);
  for (int i = 0; i < 159; ++i) {
    const ParameterRow& row = kParameterTable[static_cast<size_t>(i)];
    harness::ParameterInfo info;
    ASSERT_TRUE(instance->GetParameterInfo(i, &info));
    EXPECT_EQ(info.id, static_cast<v3_param_id>(i));
    EXPECT_EQ(info.title, row.name) << i;
    EXPECT_EQ(info.units, row.label) << i;
    EXPECT_EQ(info.stepCount, 0) << i;
    EXPECT_EQ(info.flags, V3_PARAM_CAN_AUTOMATE) << i;
    EXPECT_EQ(info.defaultNormalizedValue, program0.GetValue(i) / row.maximum) << i;
    EXPECT_EQ(instance->GetParamNormalized(info.id), info.defaultNormalizedValue) << i;
    // The ends of the normalised scale as the host shows and converts them.
    std::string low, high;
    ASSERT_TRUE(instance->GetParamStringByValue(info.id, 0.0, &low));
    ASSERT_TRUE(instance->GetParamStringByValue(info.id, 1.0, &high));
    // The number of decimals is taken from the text at normalised 0.0, so "0.000" gives 3. The
    // text at 1.0 must be the row maximum printed with that many decimals: row 80's maximum of
    // 1.259 at three decimals reads "1.259".
    const size_t point = low.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(low.size() - point - 1);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.*f", decimals, row.maximum);
    EXPECT_EQ(high, expected) << i;
    v3_edit_controller** controller = instance->Controller();
    // Both conversions are compared with exact equality, so at the top of the scale normalised 1.0
    // and the row maximum must map onto each other with no rounding error.
    EXPECT_EQ(v3_cpp_obj(controller)->normalised_parameter_to_plain(controller, info.id, 1.0), row.maximum)
        << i;
    EXPECT_EQ(v3_cpp_obj(controller)->plain_parameter_to_normalised(controller, info.id, row.maximum), 1.0)
        << i;
  }
  EXPECT_EQ(kParameterTable[80].maximum, 1.259);
  harness::ParameterInfo info;
  instance->GetParameterInfo(kParamReserved_07, &info);
  EXPECT_EQ(info.title, "Reserved Parameter 07");
  instance->GetParameterInfo(kParamFilterEnvToDynShaper, &info);
  EXPECT_EQ(info.title, "Filter Envelope To Dyn. Shaper");
  instance->GetParameterInfo(kParamDistortionInterpMode, &info);
  EXPECT_EQ(info.title, "Distortion Curve Interpolation");

  // The format's two, in no unit of the plug-in's.
  for (int32_t index : {159, 160}) {
    // The two format parameters come after the table, so their ids lie above 158. They belong to
    // the root unit, 0, not to any of the plug-in's groups.
    ASSERT_TRUE(instance->GetParameterInfo(index, &info));
    EXPECT_TRUE(harness::HostedInstance::IsFormatParameter(info));
    EXPECT_GT(info.id, 158u);
    EXPECT_EQ(info.unitId, 0);
  }
  // After the loop, info still holds index 160, so this checks the 127 steps of the second format
  // parameter only.
  EXPECT_EQ(info.stepCount, 127);
}

// The text shown at normalised 0.0 gives each parameter's precision. It runs from no decimals for
// an on/off switch up to six, and a reserved parameter shows three.
TEST_F(Deliverable, ValueTextsHaveThePrecisionOfTheSteps) {
  const struct {
    int index;
    const char* low;
  } cases[] = {{kParamOsc1OnOff, "0"},
               {kParamOscFilterType1Left, "0.0"},
               {kParamLimiterMode, "0.00"},
               {kParamOscPhase1, "0.000"},
               {kParamDistortionLoudness, "0.000000"},
               {kParamFilterMode2, "0.000000"},
               {kParamPitchBendRange, "0.000000"},
               {kParamReserved_18, "0.000"}};
  for (const auto& c : cases) {
    std::string text;
    ASSERT_TRUE(instance->GetParamStringByValue(static_cast<v3_param_id>(c.index), 0.0, &text));
    EXPECT_EQ(text, c.low) << c.index;
  }
}

// Units are numbered by the first parameter index that uses each group. The cases probe the edges
// of the groups. Pairs such as 79→4 with 78→5, or 139→15 with 128→16, show that a group's members
// need not sit together in the table.
TEST_F(Deliverable, EighteenGroupsBecomeUnitsInOrderOfFirstUse) {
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
  // Unit 0 is the root. It has no parent and is the only unit that carries a program list; the 18
  // group units hang directly under it with no list.
  ASSERT_EQ(instance->GetUnitCount(), 19);  // the root and 18 groups
  harness::UnitInfo root;
  ASSERT_TRUE(instance->GetUnitInfo(0, &root));
  EXPECT_EQ(root.parentUnitId, -1);
  EXPECT_NE(root.programListId, -1);
  for (int unit = 1; unit <= 18; ++unit) {
    harness::UnitInfo info;
    ASSERT_TRUE(instance->GetUnitInfo(unit, &info));
    EXPECT_EQ(info.name, names[unit - 1]);
    EXPECT_EQ(info.parentUnitId, 0);
    EXPECT_EQ(info.programListId, -1);
  }
  const struct {
    int index;
    int unit;
  } cases[] = {{0, 1},    {20, 1},   {21, 2},   {62, 3},   {63, 4},   {79, 4},  {78, 5},   {80, 6},
               {86, 7},   {87, 8},   {88, 9},   {93, 10},  {95, 11},  {96, 12}, {100, 13}, {120, 14},
               {121, 15}, {139, 15}, {128, 16}, {138, 17}, {140, 18}, {158, 18}};
  for (const auto& c : cases) {
    harness::ParameterInfo info;
    instance->GetParameterInfo(c.index, &info);
    EXPECT_EQ(info.unitId, c.unit) << c.index;
  }
}

TEST_F(Deliverable, ProgramsAreTheFactoryBankChosenThroughTheProgramChangeParameter) {
  const Quillfen::FactoryBank bank = Quillfen::BuildFactoryBank();
  ASSERT_EQ(instance->GetProgramCount(), 128);
  for (int p = 0; p < 128; ++p) EXPECT_EQ(instance->GetProgramName(p), bank[static_cast<size_t>(p)].name);
  EXPECT_EQ(instance->GetProgramName(0), "Basic Bass Drum 1");
  EXPECT_EQ(instance->GetCurrentProgram(), 0);
  // Every preset recalls its factory program: each parameter the program's value within the range.
  for (int p = 127; p >= 0; --p) {
    ASSERT_TRUE(instance->SelectProgram(p));
    EXPECT_EQ(instance->GetCurrentProgram(), p);
    const Quillfen::SynthProgram& program = bank[static_cast<size_t>(p)];
    for (int i = 0; i < 159; ++i) {
      // Linked and synced LFO rates follow their own rules rather than the stored value.
      if (i == kParamOscModFrequency1 || i == kParamOscModFrequency2 || i == kParamOscModFrequency3 ||
          i == kParamPhaserRate)
        continue;
      const double maximum = kParameterTable[static_cast<size_t>(i)].maximum;
      EXPECT_EQ(instance->GetParamNormalized(static_cast<v3_param_id>(i)),
                std::clamp(program.GetValue(i), 0.0, maximum) / maximum)
          << p << " " << i;
    }
  }
  // Index 128 is one past the bank, so it is refused. The current program stays at 0, which is the
  // last program the loop selected.
  EXPECT_FALSE(instance->SelectProgram(128));
  EXPECT_EQ(instance->GetCurrentProgram(), 0);
}

TEST_F(Deliverable, ComponentStateIsTheStateChunkThenTheBypassFlag) {
  ASSERT_TRUE(instance->SetParamNormalized(kParamVolume, 0.25));
  instance->SetBypass(true);
  vst3::MemoryStream saved;
  ASSERT_TRUE(instance->GetState(saved));
  // The saved state is 5376 bytes: a 5372-byte state chunk whose first int32 reads 671, followed
  // by the 4-byte bypass flag, which is 1 because of the SetBypass above.
  ASSERT_EQ(saved.Bytes().size(), 5376u);
  int32_t count = 0;
  std::memcpy(&count, saved.Bytes().data(), 4);
  EXPECT_EQ(count, 671);
  int32_t flag = 0;
  std::memcpy(&flag, saved.Bytes().data() + 5372, 4);
  EXPECT_EQ(flag, 1);

  // Into a second instance: the same state, also from a stream that hands it over 4096 bytes a call;
  // then a stream without the flag keeps the bypass, and a short one is refused and changes nothing.
  std::string error;
  auto other = harness::PluginBundle::Open(THWONK_BUNDLE_PATH, &error);
  ASSERT_NE(other, nullptr) << error;
  harness::HostedInstance& second = other->Instance();
  vst3::MemoryStream stream(saved.Bytes());
  // With at most 4096 bytes handed over per read, SetState must keep reading until it has
  // everything. The 5376 bytes arrive as 4096 and then 1280.
  stream.LimitPerCall(4096);
  ASSERT_TRUE(second.SetState(stream));
  EXPECT_TRUE(second.IsBypassed());
  EXPECT_EQ(second.GetParamNormalized(kParamVolume), 0.25);
  vst3::MemoryStream again;
  second.GetState(again);
  // Saving the restored instance must give back the same bytes it was loaded from, including the
  // bypass flag.
  EXPECT_EQ(again.Bytes(), saved.Bytes());

  std::vector<uint8_t> chunkOnly(saved.Bytes().begin(), saved.Bytes().begin() + 5372);
  second.SetBypass(false);
  vst3::MemoryStream withoutFlag(chunkOnly);
  // A stream that ends right after the chunk is still accepted. The bypass keeps its current
  // value, which is false, as set just before.
  EXPECT_TRUE(second.SetState(withoutFlag));
  EXPECT_FALSE(second.IsBypassed());
  // Cut to 1000 bytes, the stream is shorter than the chunk. SetState must fail, and the volume of
  // 0.5 set just before must survive, so a failed load applies nothing.
  chunkOnly.resize(1000);
  vst3::MemoryStream shortStream(chunkOnly);
  ASSERT_TRUE(second.SetParamNormalized(kParamVolume, 0.5));
  EXPECT_FALSE(second.SetState(shortStream));
  EXPECT_EQ(second.GetParamNormalized(kParamVolume), 0.5);
}

TEST_F(Deliverable, AnyMaximumBlockSizeIsTakenAndLongBlocksPlayInPieces) {
  // However long the host's blocks, the instance prepares for pieces of a fixed length: a block
  // of 20000 frames sounds the same whether the host announced 8192 or INT32_MAX frames.
  std::string error;
  auto other = harness::PluginBundle::Open(THWONK_BUNDLE_PATH, &error);
  ASSERT_NE(other, nullptr) << error;
  constexpr int32_t kFrames = 20000;
  std::vector<std::vector<double>> rendered;
  // The fixture's instance announces INT32_MAX frames and a second bundle announces 8192. Both
  // play the same note 36: a note on at frame 100 and a note off at 15000. Their left channels are
  // then compared sample for sample.
  for (const auto& [host, maxBlock] : {std::pair{instance, INT32_MAX}, std::pair{&other->Instance(), 8192}}) {
    ASSERT_TRUE(host->SetupProcessing(48000.0, maxBlock)) << maxBlock;
    host->SetActive(true);
    std::vector<double> left(kFrames), right(kFrames);
    double* outputs[2] = {left.data(), right.data()};
    host->RenderBlock({{100, 0x90, 36, 127}, {15000, 0x80, 36, 0}}, 120.0, 0, outputs, kFrames);
    rendered.push_back(left);
    host->SetActive(false);
  }
  EXPECT_EQ(rendered[0], rendered[1]);
  // The peak check shows the note actually sounded, so the equality above is not just two silent
  // buffers matching.
  EXPECT_GT(*std::max_element(rendered[0].begin(), rendered[0].end()), 0.01);
}

TEST_F(Deliverable, AReopenedSessionTellsTheHostNothing) {
  // A session played at 120 BPM with the tempo-synced LFOs of program 0, saved.
  std::vector<double> left(512), right(512);
  double* outputs[2] = {left.data(), right.data()};
  ASSERT_TRUE(instance->SetupProcessing(48000.0, 512));
  instance->SetActive(true);
  instance->RenderBlock({}, 120.0, 0, outputs, 512);
  // At the first block, the tempo-synced rates are reported to the host as output parameter
  // changes. These are the reports that must not come back once the saved state is reopened.
  EXPECT_FALSE(instance->LastOutputChanges().Points().empty()) << "the synced rates followed the tempo";
  vst3::MemoryStream saved;
  ASSERT_TRUE(instance->GetState(saved));

  // Reopened: nothing from restoring, preparing or activating, and nothing from the blocks.
  std::string error;
  auto other = harness::PluginBundle::Open(THWONK_BUNDLE_PATH, &error);
  ASSERT_NE(other, nullptr) << error;
  harness::HostedInstance& reopened = other->Instance();
  vst3::MemoryStream stream(saved.Bytes());
  ASSERT_TRUE(reopened.SetState(stream));
  ASSERT_TRUE(reopened.SetupProcessing(48000.0, 512));
  reopened.SetActive(true);
  // Restoring the state, SetupProcessing and activation must leave the host handler with no
  // records. Restored synced rates already match the tempo, so there is nothing to announce.
  EXPECT_TRUE(reopened.Handler().Records().empty());
  for (int block = 0; block < 3; ++block) {
    // The project position advances by 512 each block, so the three blocks play one after another
    // at the same 120 BPM.
    reopened.RenderBlock({}, 120.0, block * 512, outputs, 512);
    EXPECT_TRUE(reopened.LastOutputChanges().Points().empty()) << block;
  }
  // A new tempo is news: each synced rate once.
  reopened.RenderBlock({}, 140.0, 1536, outputs, 512);
  std::vector<v3_param_id> ids;
  for (const vst3::ParameterChanges::Point& point : reopened.LastOutputChanges().Points())
    ids.push_back(point.id);
  EXPECT_EQ(ids, (std::vector<v3_param_id>{kParamOscModFrequency1, kParamOscModFrequency2,
                                           kParamOscModFrequency3}));
  // Position 2048 follows 1536 + 512. The tempo is unchanged, so this block reports nothing, which
  // shows each change is announced a single time.
  reopened.RenderBlock({}, 140.0, 2048, outputs, 512);
  EXPECT_TRUE(reopened.LastOutputChanges().Points().empty());
  reopened.SetActive(false);
  instance->SetActive(false);
}

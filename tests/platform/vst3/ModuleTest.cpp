#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/iplug/IPlugBase.h"
#include "platform/vst3/ModuleInterface.h"
#include "tests/platform/vst3/module/FakeModuleIds.h"

namespace {

// Loads the fake deliverable as a host would.
class LoadedModule : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = dlopen(FAKE_BUNDLE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    getFactory = reinterpret_cast<vst3::GetPluginFactoryProc>(dlsym(handle, "GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
  }
  void TearDown() override {
    if (handle) dlclose(handle);
  }
  void* handle = nullptr;
  vst3::GetPluginFactoryProc getFactory = nullptr;
};

}  // namespace

TEST(ClassId, WordsAreLaidOutAsOnWindows) {
  const vst3::ClassId cid = vst3::MakeClassId(0xF2AEE70D, 0x00DE4F4E, iplug::FourCharCode('Q', 'u', 'l', 'f'),
                                              iplug::FourCharCode('z', 'e', 'r', 'k'));
  const uint8_t expected[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                'Q',  'u',  'l',  'f',  'z',  'e',  'r',  'k'};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(cid[static_cast<size_t>(i)], expected[i]) << i;
}

TEST_F(LoadedModule, ExportsOnlyTheThreeEntries) {
  auto init = reinterpret_cast<vst3::InitDllProc>(dlsym(handle, "InitDll"));
  auto exit = reinterpret_cast<vst3::ExitDllProc>(dlsym(handle, "ExitDll"));
  ASSERT_NE(init, nullptr);
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(init());
  EXPECT_TRUE(exit());
  EXPECT_EQ(dlsym(handle, "_ZN5vst312CreationLockEv"), nullptr);
}

TEST_F(LoadedModule, TwoCallsReturnOneFactoryWithOneMoreReference) {
  vst3::IPluginFactory* first = getFactory();
  vst3::IPluginFactory* second = getFactory();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->AddRef(), 3);
  EXPECT_EQ(first->Release(), 2);
  EXPECT_EQ(second->Release(), 1);
  EXPECT_EQ(first->Release(), 0);
  // Once released, the next call makes the factory anew.
  vst3::IPluginFactory* again = getFactory();
  EXPECT_EQ(again->AddRef(), 2);
  again->Release();
  again->Release();
}

TEST_F(LoadedModule, DescribesTheFactoryAndItsOneClass) {
  vst3::IPluginFactory* factory = getFactory();
  vst3::FactoryInfo info;
  ASSERT_TRUE(factory->GetFactoryInfo(&info));
  EXPECT_STREQ(info.vendor, "Tests");
  EXPECT_STREQ(info.url, "https://fake.example/synth");
  EXPECT_STREQ(info.email, "mailto:fake@fake.example");
  EXPECT_EQ(info.flags, 16);
  ASSERT_EQ(factory->CountClasses(), 1);
  vst3::ClassInfo cls;
  ASSERT_TRUE(factory->GetClassInfo(0, &cls));
  EXPECT_FALSE(factory->GetClassInfo(1, &cls));
  factory->GetClassInfo(0, &cls);
  EXPECT_EQ(cls.cid, kFakeClassId);
  EXPECT_EQ(cls.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(cls.category, "Audio Module Class");
  EXPECT_STREQ(cls.subCategories, "Instrument|Synth");
  EXPECT_EQ(cls.classFlags, 2u);
  factory->Release();
}

TEST_F(LoadedModule, CreatesIndependentInstancesThatPlay) {
  vst3::IPluginFactory* factory = getFactory();
  vst3::ClassId unknown = kFakeClassId;
  unknown[0] ^= 1;
  EXPECT_EQ(factory->CreateInstance(unknown), nullptr);

  vst3::IPluginInstance* a = factory->CreateInstance(kFakeClassId);
  vst3::IPluginInstance* b = factory->CreateInstance(kFakeClassId);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetParameterCount(), 5);

  ASSERT_TRUE(a->SetupProcessing(48000.0, 16));
  a->SetActive(true);
  std::vector<double> left(40, 1.0), right(40, 1.0);
  double* outputs[2] = {left.data(), right.data()};
  const vst3::ParamValueChange change{0, 0, 0.75};
  vst3::ProcessData data;
  data.numSamples = 40;
  data.numOutputs = 2;
  data.outputs = outputs;
  data.paramChanges = &change;
  data.numParamChanges = 1;
  a->Process(data);
  EXPECT_EQ(left, std::vector<double>(40, 0.75));
  EXPECT_EQ(b->GetParamNormalized(0), 0.5) << "instances share no parameters";

  std::vector<double> silent(8, 1.0);
  double* bOutputs[2] = {silent.data(), silent.data()};
  data.numSamples = 8;
  data.outputs = bOutputs;
  data.numParamChanges = 0;
  b->Process(data);
  EXPECT_EQ(silent, std::vector<double>(8, 0.0)) << "not prepared yet";

  a->SetActive(false);
  a->Release();
  b->Release();
  factory->Release();
}

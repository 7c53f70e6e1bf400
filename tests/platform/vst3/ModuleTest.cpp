/*
 * Loads the built plug-in module the way a host does and checks it only through its exported C
 * entry points and the interfaces they hand out. The fixture opens the library with dlopen and
 * looks up GetPluginFactory, and each test then asks that factory for descriptions, extended
 * factory interfaces and new instances. The factory is shared and reference-counted: a second
 * GetPluginFactory call returns the same object with one more reference, and once the count
 * reaches zero the next call builds a new one. Every reference a test takes it releases, so the
 * counts it checks start from a known value.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/iplug/IPlugBase.h"
#include "platform/vst3/Abi.h"
#include "platform/vst3/HostObjects.h"
#include "platform/vst3/Utf16.h"
#include "tests/platform/vst3/HostBlock.h"
#include "tests/platform/vst3/module/FakeModuleIds.h"

namespace {

// Loads the fake deliverable as a host would.
class LoadedModule : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here rather than
    // partway through a test. RTLD_LOCAL keeps the module's symbols out of the global namespace.
    handle = dlopen(FAKE_BUNDLE_PATH, RTLD_NOW | RTLD_LOCAL);
    // dlerror() text goes into the failure message, and a failed ASSERT in SetUp stops the test
    // body from running.
    ASSERT_NE(handle, nullptr) << dlerror();
    getFactory = reinterpret_cast<vst3::GetPluginFactoryProc>(dlsym(handle, "GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
  }
  void TearDown() override {
    // The handle stays null when dlopen failed, so dlclose runs only on a library that was
    // actually opened.
    if (handle) dlclose(handle);
  }
  template <class Interface>
  static Interface** Query(v3_plugin_factory** factory, const uint8_t* iid) {
    void* found = nullptr;
    EXPECT_EQ(vst3::QueryInterface(factory, iid, &found), V3_OK);
    return static_cast<Interface**>(found);
  }

  void* handle = nullptr;
  vst3::GetPluginFactoryProc getFactory = nullptr;
};

}  // namespace

TEST(ClassId, WordsAreLaidOutAsOnWindowsAndInterfaceIdsBigEndian) {
  // The first two words are stored little-endian, so 0xF2AEE70D becomes 0D E7 AE F2. The two
  // four-character codes are stored in character order.
  const vst3::ClassId cid = vst3::MakeClassId(0xF2AEE70D, 0x00DE4F4E, iplug::FourCharCode('Q', 'u', 'l', 'f'),
                                              iplug::FourCharCode('z', 'e', 'r', 'k'));
  const uint8_t expected[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                'Q',  'u',  'l',  'f',  'z',  'e',  'r',  'k'};
  EXPECT_EQ(std::memcmp(cid.data(), expected, 16), 0);
  // MakeInterfaceId stores all four words big-endian, so it must match the SDK's component IID
  // byte for byte.
  const vst3::ClassId component = vst3::MakeInterfaceId(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
  EXPECT_EQ(std::memcmp(component.data(), v3_component_iid, 16), 0);
}

TEST_F(LoadedModule, ExportsTheFactoryAndTheLinuxEntryAndExitOnly) {
  auto entry = reinterpret_cast<vst3::ModuleEntryProc>(dlsym(handle, "ModuleEntry"));
  auto exit = reinterpret_cast<vst3::ModuleExitProc>(dlsym(handle, "ModuleExit"));
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(exit, nullptr);
  // ModuleEntry takes the library handle, ModuleExit takes nothing, and each reports success as
  // true.
  EXPECT_TRUE(entry(handle));
  EXPECT_TRUE(exit());
  // None of these names may be visible from outside the library, so dlsym must return null for
  // each one.
  for (const char* hidden : {"InitDll", "ExitDll", "_ZN5vst312CreationLockEv"})
    EXPECT_EQ(dlsym(handle, hidden), nullptr) << hidden;
}

TEST_F(LoadedModule, TwoCallsReturnOneFactoryWithOneMoreReference) {
  // Each call adds one reference, so two calls leave a count of 2. One ref raises it to 3, and
  // three unrefs bring it down 2, 1, 0.
  v3_plugin_factory** first = getFactory();
  v3_plugin_factory** second = getFactory();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(v3_cpp_obj_ref(first), 3u);
  EXPECT_EQ(v3_cpp_obj_unref(first), 2u);
  EXPECT_EQ(v3_cpp_obj_unref(second), 1u);
  EXPECT_EQ(v3_cpp_obj_unref(first), 0u);
  // Once released, the next call makes the factory anew.
  v3_plugin_factory** again = getFactory();
  // After the count has reached 0, the call builds a new factory that starts at 1, so ref gives 2
  // and two unrefs release it fully.
  EXPECT_EQ(v3_cpp_obj_ref(again), 2u);
  v3_cpp_obj_unref(again);
  v3_cpp_obj_unref(again);
}

TEST_F(LoadedModule, DescribesTheFactoryAndItsOneClassInEveryForm) {
  v3_plugin_factory** factory = getFactory();
  auto* calls = v3_cpp_obj(factory);
  v3_factory_info info{};
  ASSERT_EQ(calls->get_factory_info(factory, &info), V3_OK);
  EXPECT_STREQ(info.vendor, "Tests");
  EXPECT_STREQ(info.url, "https://fake.example/synth");
  EXPECT_STREQ(info.email, "mailto:fake@fake.example");
  EXPECT_EQ(info.flags, 16);
  // A null output struct is refused rather than written through.
  EXPECT_EQ(calls->get_factory_info(factory, nullptr), V3_INVALID_ARG);
  ASSERT_EQ(calls->num_classes(factory), 1);

  v3_class_info basic{};
  ASSERT_EQ(calls->get_class_info(factory, 0, &basic), V3_OK);
  EXPECT_EQ(std::memcmp(basic.class_id, kFakeClassId.data(), 16), 0);
  EXPECT_EQ(basic.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(basic.category, "Audio Module Class");
  EXPECT_STREQ(basic.name, "Fake Synth");
  // There is only class 0, so both index 1 and index -1 are out of range.
  EXPECT_EQ(calls->get_class_info(factory, 1, &basic), V3_INVALID_ARG);
  EXPECT_EQ(calls->get_class_info(factory, -1, &basic), V3_INVALID_ARG);

  // Factories 2 and 3 are reached through the one factory object, and each query's reference is
  // released once its checks are done.
  auto** factory2 = Query<v3_plugin_factory_2>(factory, v3_plugin_factory_2_iid);
  v3_class_info_2 extended{};
  ASSERT_EQ(v3_cpp_obj(factory2)->get_class_info_2(factory2, 0, &extended), V3_OK);
  EXPECT_STREQ(extended.sub_categories, "Instrument|Synth");
  EXPECT_EQ(extended.class_flags, 2u);
  EXPECT_STREQ(extended.version, "1.0.0");
  EXPECT_EQ(v3_cpp_obj(factory2)->get_class_info_2(factory2, 1, &extended), V3_INVALID_ARG);
  v3_cpp_obj_unref(factory2);

  auto** factory3 = Query<v3_plugin_factory_3>(factory, v3_plugin_factory_3_iid);
  v3_class_info_3 wide{};
  ASSERT_EQ(v3_cpp_obj(factory3)->get_class_info_utf16(factory3, 0, &wide), V3_OK);
  // Factory 3 gives the name and version as UTF-16 of at most 64 units, while sub_categories stays
  // 8-bit.
  EXPECT_EQ(vst3::Utf16ToUtf8(wide.name, 64), "Fake Synth");
  EXPECT_EQ(vst3::Utf16ToUtf8(wide.version, 64), "1.0.0");
  EXPECT_STREQ(wide.sub_categories, "Instrument|Synth");
  EXPECT_EQ(v3_cpp_obj(factory3)->set_host_context(factory3, nullptr), V3_OK);
  v3_cpp_obj_unref(factory3);

  // none starts non-null so the test can see that a failed query clears it.
  void* none = &info;
  EXPECT_EQ(vst3::QueryInterface(factory, v3_component_iid, &none), V3_NO_INTERFACE);
  EXPECT_EQ(none, nullptr);
  v3_cpp_obj_unref(factory);
}

TEST_F(LoadedModule, CreatesIndependentComponentsThatPlay) {
  v3_plugin_factory** factory = getFactory();
  auto* calls = v3_cpp_obj(factory);
  // Flipping the low bit of the first byte gives an id one bit away from the real class, and it
  // must still not match.
  vst3::ClassId unknown = kFakeClassId;
  unknown[0] ^= 1;
  void* made = &unknown;
  EXPECT_EQ(calls->create_instance(factory, unknown.data(), v3_component_iid, &made), V3_NO_INTERFACE);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(calls->create_instance(factory, kFakeClassId.data(), vst3::kEditorFilesIid.data(), &made),
            V3_NO_INTERFACE);
  EXPECT_EQ(calls->create_instance(factory, kFakeClassId.data(), v3_component_iid, nullptr), V3_INVALID_ARG);

  void* a = nullptr;
  void* b = nullptr;
  // Two create_instance calls make two separate instances, and the second asks for the processor
  // interface directly.
  ASSERT_EQ(calls->create_instance(factory, kFakeClassId.data(), v3_component_iid, &a), V3_OK);
  // A host may ask for the processor straight away.
  ASSERT_EQ(calls->create_instance(factory, kFakeClassId.data(), v3_audio_processor_iid, &b), V3_OK);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  auto** componentA = static_cast<v3_component**>(a);
  auto** processorB = static_cast<v3_audio_processor**>(b);
  void* found = nullptr;
  ASSERT_EQ(vst3::QueryInterface(componentA, v3_audio_processor_iid, &found), V3_OK);
  auto** processorA = static_cast<v3_audio_processor**>(found);
  ASSERT_EQ(vst3::QueryInterface(componentA, v3_edit_controller_iid, &found), V3_OK);
  auto** controllerA = static_cast<v3_edit_controller**>(found);
  // Seven is FakePlugin's own parameters plus the bypass and program-change parameters the wrapper
  // appends.
  EXPECT_EQ(v3_cpp_obj(controllerA)->get_parameter_count(controllerA), 7);

  // The setup is realtime, 64-bit samples, at most 16 samples per block, at 48000 Hz. The
  // 40-sample block below is longer than that, so it is rendered in pieces, and every sample
  // follows parameter 0's new value of 0.75.
  v3_process_setup setup{V3_REALTIME, V3_SAMPLE_64, 16, 48000.0};
  ASSERT_EQ(v3_cpp_obj(processorA)->setup_processing(processorA, &setup), V3_OK);
  v3_cpp_obj(componentA)->set_active(componentA, 1);
  vst3::ParameterChanges changes;
  changes.Add(0, 0, 0.75);
  HostBlock blockA(40, 2, V3_SAMPLE_64, 1.0);
  blockA.data.input_params = changes.Interface();
  ASSERT_EQ(v3_cpp_obj(processorA)->process(processorA, &blockA.data), V3_OK);
  EXPECT_EQ(blockA.out64[0], std::vector<double>(40, 0.75));

  HostBlock blockB(8, 2, V3_SAMPLE_64, 1.0);
  ASSERT_EQ(v3_cpp_obj(processorB)->process(processorB, &blockB.data), V3_OK);
  // Instance B never got setup_processing, so it is silent, and A's parameter change did not reach
  // it.
  EXPECT_EQ(blockB.out64[0], std::vector<double>(8, 0.0)) << "not prepared yet, and no parameter shared";

  v3_cpp_obj(componentA)->set_active(componentA, 0);
  v3_cpp_obj_unref(controllerA);
  v3_cpp_obj_unref(processorA);
  // The component, processor and controller of A share one count, so the component's unref after
  // the other two returns 0.
  EXPECT_EQ(v3_cpp_obj_unref(componentA), 0u);
  EXPECT_EQ(v3_cpp_obj_unref(processorB), 0u);
  v3_cpp_obj_unref(factory);
}

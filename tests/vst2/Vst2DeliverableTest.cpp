// The VST2 deliverable as a host loads it: its two entries, its record, and the same parameters and
// programs as the VST3 deliverable.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/PluginBundle.h"
#include "harness/Vst2Module.h"

namespace {

intptr_t SilentHost(vst2::Effect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

TEST(Vst2Deliverable, BothEntriesGiveEquivalentRecords) {
  void* handle = dlopen(THWONK_VST2_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  using Entry = vst2::Effect* (*)(vst2::HostCallback);
  auto current = reinterpret_cast<Entry>(dlsym(handle, "VSTPluginMain"));
  auto older = reinterpret_cast<Entry>(dlsym(handle, "main"));
  ASSERT_NE(current, nullptr);
  ASSERT_NE(older, nullptr);
  vst2::Effect* a = current(SilentHost);
  vst2::Effect* b = older(SilentHost);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  for (vst2::Effect* effect : {a, b}) {
    EXPECT_EQ(effect->magic_number, vst2::FourCharCode('V', 's', 't', 'P'));
    EXPECT_EQ(effect->unique_id, vst2::FourCharCode('z', 'e', 'r', 'k'));
    EXPECT_EQ(effect->version, 10802);
    EXPECT_EQ(effect->num_programs, 128);
    EXPECT_EQ(effect->num_params, 159);
    EXPECT_EQ(effect->num_inputs, 0);
    EXPECT_EQ(effect->num_outputs, 2);
    EXPECT_EQ(effect->flags, vst2::kFlagHasEditor | vst2::kFlagCanReplacing | vst2::kFlagCanDoubleReplacing |
                                 vst2::kFlagProgramChunks | vst2::kFlagIsSynth);
    vst2::EditorRect* rect = nullptr;
    EXPECT_EQ(effect->control(effect, static_cast<VST_EFFECT_OPCODE>(vst2::kEffEditGetRect), 0, 0, &rect, 0),
              1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 1220);
    EXPECT_EQ(rect->bottom - rect->top, 835);
    effect->control(effect, static_cast<VST_EFFECT_OPCODE>(vst2::kEffClose), 0, 0, nullptr, 0);
  }
  dlclose(handle);
}

TEST(Vst2Deliverable, OffersTheParametersAndProgramsOfTheVst3Deliverable) {
  std::string error;
  auto vst2 = harness::Vst2Module::Open(THWONK_VST2_PLUGIN_PATH, &error);
  ASSERT_NE(vst2, nullptr) << error;
  auto vst3 = harness::PluginBundle::Open(THWONK_BUNDLE_PATH, &error);
  ASSERT_NE(vst3, nullptr) << error;
  harness::HostedInstance& other = vst3->Instance();
  ASSERT_EQ(vst2->PluginParameterCount(), other.PluginParameterCount());
  for (int32_t i = 0; i < vst2->PluginParameterCount(); ++i) {
    EXPECT_EQ(vst2->ParameterName(i), other.ParameterName(i)) << i;
    EXPECT_EQ(vst2->ParameterLabel(i), other.ParameterLabel(i).substr(0, 7)) << i;
    const float value = vst2->Effect()->get_parameter(vst2->Effect(), static_cast<uint32_t>(i));
    EXPECT_EQ(value, static_cast<float>(other.GetParamNormalized(static_cast<v3_param_id>(i)))) << i;
    EXPECT_EQ(vst2->ParameterText(i, 0.5), other.ParameterText(i, 0.5).substr(0, 7)) << i;
  }
  // The factory programs, none "Empty"; names within the format's 23 characters.
  ASSERT_EQ(vst2->GetProgramCount(), 128);
  for (int32_t p = 0; p < 128; ++p)
    EXPECT_EQ(vst2->GetProgramName(p), other.GetProgramName(p).substr(0, 23)) << p;
  EXPECT_TRUE(vst2->HasEditorFiles());
  EXPECT_NE(vst2->EditorView(), nullptr);
}

TEST(Vst2Deliverable, FileButtonsWriteAndReadFxpProgramFiles) {
  std::string error;
  auto vst2 = harness::Vst2Module::Open(THWONK_VST2_PLUGIN_PATH, &error);
  ASSERT_NE(vst2, nullptr) << error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vst2-deliverable-fxp";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "kick.FXP").string();
  ASSERT_TRUE(vst2->SelectProgram(3));
  std::vector<uint8_t> program;
  ASSERT_TRUE(vst2->GetStateBytes(program));
  ASSERT_EQ(program.size(), 5380u);
  ASSERT_TRUE(vst2->SaveProgramFile(path.c_str()));
  EXPECT_EQ(std::filesystem::file_size(path), 5440u);
  // A second save keeps the first file as a backup.
  ASSERT_TRUE(vst2->SaveProgramFile(path.c_str()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            2);
  ASSERT_TRUE(vst2->SelectProgram(0));
  ASSERT_TRUE(vst2->LoadProgramFile(path.c_str()));
  std::vector<uint8_t> loaded;
  ASSERT_TRUE(vst2->GetStateBytes(loaded));
  EXPECT_EQ(loaded, program);
  EXPECT_EQ(vst2->GetProgramName(0), vst2->GetProgramName(3));
  std::filesystem::remove_all(folder);
}

}  // namespace

// The VST2 deliverable as a host loads it: its two entries, its record, and the same parameters and
// programs as the VST3 deliverable.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "harness/MidiFileReader.h"
#include "harness/OfflineRenderer.h"
#include "harness/PluginBundle.h"
#include "harness/Vst2Module.h"

namespace {

// Answers 0 to every opcode, for tests that only read the effect record.
intptr_t SilentHost(vst2::Effect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

// A host that fails the test when the plug-in calls it back from inside a call that hosts are not
// ready for (construction, activation, stream set-up, a chunk the host sets) and records the automate
// calls of the others.
struct StrictHost {
  // The plug-in call in progress, or null while callbacks from the plug-in are allowed.
  const char* inside = nullptr;
  // Index and value of each automate callback, in arrival order.
  std::vector<std::pair<int32_t, float>> automated;
  // Handed out by pointer for the get-time opcode, so the test sets tempo and flags here and the
  // plug-in reads them.
  vst2::TimeInfo time{};
};
// Global because the callback has no user pointer; while it is null every callback answers 0.
StrictHost* gStrict = nullptr;

intptr_t StrictHostCall(vst2::Effect*, int32_t opcode, int32_t index, intptr_t, void*, float opt) {
  if (gStrict == nullptr) return 0;
  if (gStrict->inside != nullptr)
    ADD_FAILURE() << "host call " << opcode << " from inside " << gStrict->inside;
  if (opcode == vst2::kHostAutomate) gStrict->automated.emplace_back(index, opt);
  if (opcode == vst2::kHostGetTime) return reinterpret_cast<intptr_t>(&gStrict->time);
  return 0;
}

TEST(Vst2Deliverable, BothEntriesGiveEquivalentRecords) {
  // RTLD_NOW resolves every symbol at load, so a missing one fails here; RTLD_LOCAL keeps the
  // module's symbols out of the global namespace.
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
  // Each entry must build its own instance rather than hand back a shared one.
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
    // The get-rect opcode stores a pointer to the plug-in's rectangle in rect and returns 1.
    EXPECT_EQ(effect->control(effect, static_cast<VST_EFFECT_OPCODE>(vst2::kEffEditGetRect), 0, 0, &rect, 0),
              1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 1220);
    EXPECT_EQ(rect->bottom - rect->top, 835);
    // Each instance is closed before dlclose, so none outlives the code that runs it.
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
  // The loop uses the same integer as the VST2 index and the VST3 parameter id.
  ASSERT_EQ(vst2->PluginParameterCount(), other.PluginParameterCount());
  for (int32_t i = 0; i < vst2->PluginParameterCount(); ++i) {
    EXPECT_EQ(vst2->ParameterName(i), other.ParameterName(i)) << i;
    // Labels and value texts are compared with the VST3 strings cut to their first 7 characters.
    EXPECT_EQ(vst2->ParameterLabel(i), other.ParameterLabel(i).substr(0, 7)) << i;
    const float value = vst2->Effect()->get_parameter(vst2->Effect(), static_cast<uint32_t>(i));
    // Default values must match exactly once the VST3 value is cast to float.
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

TEST(Vst2Deliverable, HostsListingNamesReadEveryParameterNameWholeAndDistinct) {
  std::string error;
  auto vst2 = harness::Vst2Module::Open(THWONK_VST2_PLUGIN_PATH, &error);
  ASSERT_NE(vst2, nullptr) << error;
  auto vst3 = harness::PluginBundle::Open(THWONK_BUNDLE_PATH, &error);
  ASSERT_NE(vst3, nullptr) << error;
  std::set<std::string> names;
  for (int32_t i = 0; i < vst2->PluginParameterCount(); ++i) {
    char text[256];
    // Prefilling with '#' shows how far the plug-in wrote: a name of at most 31 characters plus
    // its terminator leaves index 32 untouched.
    std::memset(text, '#', sizeof text);
    ASSERT_EQ(vst2->Dispatch(vst2::kEffGetParamName, i, 0, text), 1) << i;
    const size_t length = strnlen(text, sizeof text);
    ASSERT_LE(length, 31u) << i;
    EXPECT_EQ(text[32], '#') << i;
    EXPECT_EQ(std::string(text), vst3->Instance().ParameterName(i)) << i;
    // The set drops duplicates, so a size of 159 means every name is distinct.
    names.insert(text);
  }
  EXPECT_EQ(names.size(), 159u);
}

TEST(Vst2Deliverable, FileButtonsWriteAndReadFxpProgramFiles) {
  std::string error;
  auto vst2 = harness::Vst2Module::Open(THWONK_VST2_PLUGIN_PATH, &error);
  ASSERT_NE(vst2, nullptr) << error;
  // A fixed folder under the system temp directory; it is removed only when every assertion before
  // the end passes.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vst2-deliverable-fxp";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "kick.FXP").string();
  ASSERT_TRUE(vst2->SelectProgram(3));
  std::vector<uint8_t> program;
  ASSERT_TRUE(vst2->GetStateBytes(program));
  // One program's state; the file written below is 60 bytes longer than it.
  ASSERT_EQ(program.size(), 5380u);
  ASSERT_TRUE(vst2->SaveProgramFile(path.c_str()));
  EXPECT_EQ(std::filesystem::file_size(path), 5440u);
  // A second save keeps the first file as a backup.
  ASSERT_TRUE(vst2->SaveProgramFile(path.c_str()));
  // Counting every entry relies on the folder holding nothing but this file and its backup.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            2);
  // Switching to program 0 first means state that matches after the load was set by the file, not
  // by the selection.
  ASSERT_TRUE(vst2->SelectProgram(0));
  ASSERT_TRUE(vst2->LoadProgramFile(path.c_str()));
  std::vector<uint8_t> loaded;
  ASSERT_TRUE(vst2->GetStateBytes(loaded));
  EXPECT_EQ(loaded, program);
  // Loading the file also brings program 3's name into the current slot.
  EXPECT_EQ(vst2->GetProgramName(0), vst2->GetProgramName(3));
  std::filesystem::remove_all(folder);
}

// A one-track MIDI file at 120 BPM (480 ticks a beat): a note from the start for a beat, with a
// pitch bend a quarter beat in when bend is set.
std::string WriteMidiFile(const std::filesystem::path& path, bool bend) {
  std::vector<uint8_t> track = {0x00, 0x90, 45, 100};
  if (bend)
    track.insert(track.end(), {0x78, 0xE0, 0x00, 0x7F, 0x83, 0x60, 0x80, 45, 0});
  else
    track.insert(track.end(), {0x83, 0x60, 0x80, 45, 0});
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> file = {
      'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
      1,   0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(track.size())};
  file.insert(file.end(), track.begin(), track.end());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return path.string();
}

// Reads the MIDI file at 44.1 kHz and renders 44100 samples in blocks of 512; the callback keeps
// each block's left channel and returns true.
std::vector<double> Render(harness::PluginHost& host, const std::string& midi) {
  harness::Score score;
  std::string error;
  EXPECT_TRUE(harness::ReadMidiFile(midi, 44100.0, &score, &error)) << error;
  harness::OfflineRenderer renderer(host);
  EXPECT_TRUE(renderer.Prepare(44100.0, 512));
  std::vector<double> left;
  renderer.Render(score, 44100, 120.0, [&](const double* l, const double*, int n) {
    left.insert(left.end(), l, l + n);
    return true;
  });
  return left;
}

TEST(Vst2Deliverable, NotesPlayAsInVst3AndOnlyVst2Bends) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vst2-deliverable-bend";
  std::filesystem::create_directories(folder);
  const std::string plain = WriteMidiFile(folder / "plain.mid", false);
  const std::string bent = WriteMidiFile(folder / "bent.mid", true);
  std::string error;
  // Each render opens a fresh module, so no state carries over from an earlier render; a failed
  // open returns an empty vector and leaves the message in error.
  auto render = [&](bool vst2, const std::string& midi) {
    if (vst2) {
      auto module = harness::Vst2Module::Open(THWONK_VST2_PLUGIN_PATH, &error);
      return module ? Render(*module, midi) : std::vector<double>();
    }
    auto bundle = harness::PluginBundle::Open(THWONK_BUNDLE_PATH, &error);
    return bundle ? Render(bundle->Instance(), midi) : std::vector<double>();
  };
  const std::vector<double> vst3Plain = render(false, plain);
  // Only the VST3 length is asserted; an empty VST2 result fails the equality checks below.
  ASSERT_EQ(vst3Plain.size(), 44100u) << error;
  EXPECT_EQ(render(true, plain), vst3Plain);
  // The VST3 deliverable must render the bent file exactly as the plain one, while the VST2 one
  // must respond to the bend.
  EXPECT_EQ(render(false, bent), vst3Plain);
  EXPECT_NE(render(true, bent), vst3Plain);
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

TEST(Vst2Deliverable, NoHostCallsFromInsideSetUpAndAReopenedSessionIsNotModified) {
  void* handle = dlopen(THWONK_VST2_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto entry = reinterpret_cast<vst2::Effect* (*)(vst2::HostCallback)>(dlsym(handle, "VSTPluginMain"));
  ASSERT_NE(entry, nullptr);
  StrictHost host;
  // The tempo is flagged valid so the plug-in can sync its LFO rates to it.
  host.time.tempo = 120.0;
  host.time.flags = vst2::kTimeTempoValid;
  host.time.sampleRate = 48000.0;
  // Installed before the entry is called, since construction itself is watched.
  gStrict = &host;
  // Unlike control(), value comes before ptr, opt and index, so most calls pass only an opcode and
  // a value.
  auto call = [](vst2::Effect* effect, int32_t opcode, intptr_t value = 0, void* ptr = nullptr,
                 float opt = 0.0f, int32_t index = 0) {
    return effect->control(effect, static_cast<VST_EFFECT_OPCODE>(opcode), index, value, ptr, opt);
  };
  std::vector<float> left(512), right(512);
  float* outputs[2] = {left.data(), right.data()};
  // Opens an instance as a host does, every step watched; chunk, when given, is set before activation.
  auto open = [&](const std::vector<uint8_t>* chunk) {
    host.inside = "construction";
    vst2::Effect* effect = entry(StrictHostCall);
    host.inside = "effOpen";
    call(effect, vst2::kEffOpen);
    host.inside = "effSetSampleRate";
    call(effect, vst2::kEffSetSampleRate, 0, nullptr, 48000.0f);
    host.inside = "effSetBlockSize";
    call(effect, vst2::kEffSetBlockSize, 512);
    if (chunk != nullptr) {
      // A copy keeps the saved chunk unchanged, whatever the plug-in does with the buffer it is
      // given.
      std::vector<uint8_t> copy(*chunk);
      host.inside = "effSetChunk";
      // Index 1, the same index the chunk is read with below.
      EXPECT_EQ(call(effect, vst2::kEffSetChunk, static_cast<intptr_t>(copy.size()), copy.data(), 0.0f, 1),
                1);
    }
    host.inside = "effMainsChanged";
    call(effect, vst2::kEffMainsChanged, 1);
    // Null again, so callbacks from processing and idle calls are allowed and only recorded.
    host.inside = nullptr;
    return effect;
  };

  // A first session: the synced LFO rates of program 0 follow the tempo in the first block.
  vst2::Effect* first = open(nullptr);
  // No input buffers, since the record declares no inputs.
  first->process_float(first, nullptr, outputs, 512);
  // Following the host tempo in the first block reports the changed rates as automation.
  EXPECT_FALSE(host.automated.empty());
  void* data = nullptr;
  // The get-chunk opcode points data at a buffer the plug-in holds and returns its size; the bytes
  // are copied at once, since the instance is closed below.
  const intptr_t size = call(first, vst2::kEffGetChunk, 0, &data, 0.0f, 1);
  ASSERT_GT(size, 0);
  const std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  host.inside = "effMainsChanged";
  call(first, vst2::kEffMainsChanged, 0);
  host.inside = nullptr;
  call(first, vst2::kEffClose);

  // Reopened from its chunk: nothing reported, in blocks or idle calls, until something changes.
  host.automated.clear();
  vst2::Effect* reopened = open(&chunk);
  for (int block = 0; block < 3; ++block) reopened->process_float(reopened, nullptr, outputs, 512);
  call(reopened, vst2::kEffEditIdle);
  // The tempo is unchanged, so the rates restored from the chunk already match it and must not be
  // reported.
  EXPECT_TRUE(host.automated.empty());
  host.time.tempo = 140.0;
  reopened->process_float(reopened, nullptr, outputs, 512);
  reopened->process_float(reopened, nullptr, outputs, 512);
  std::vector<int32_t> indices;
  for (const auto& [index, value] : host.automated) indices.push_back(index);
  // The two blocks at the new tempo must report exactly these three indices, in this order, with
  // no repeat from the second block.
  EXPECT_EQ(indices, (std::vector<int32_t>{13, 34, 55})) << "each synced rate once";
  host.inside = "effMainsChanged";
  call(reopened, vst2::kEffMainsChanged, 0);
  // Deactivating and activating again is watched for callbacks as well.
  call(reopened, vst2::kEffMainsChanged, 1);
  host.inside = nullptr;
  call(reopened, vst2::kEffClose);
  // Cleared before the module is unloaded, so no later callback reaches a host that has gone out
  // of scope.
  gStrict = nullptr;
  dlclose(handle);
}

}  // namespace

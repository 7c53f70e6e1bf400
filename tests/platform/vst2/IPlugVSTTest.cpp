// The VST2 wrapper around a small plug-in: the effect record, MIDI intake, activation, texts within
// their limits, chunks checked whole before use, FXP program files and bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/vst2/IPlugVST.h"
#include "platform/vst2/ProgramFile.h"
#include "tests/platform/fake/FakePlugin.h"

namespace {

// Records what the wrapper asks of the host: automation as index and value pairs, display-update
// requests, and the transport record that time queries return.
struct HostLog {
  std::vector<std::pair<int32_t, float>> automated;
  int displayUpdates = 0;
  vst2::TimeInfo time{};
};
// Points at the running fixture's log; while null, the host callback answers 0 to everything.
HostLog* gHost = nullptr;

// Only automate, update-display and get-time are acted on. Get-time returns the address of the
// log's TimeInfo, so the wrapper reads whatever tempo and flags a test wrote there.
intptr_t Host(vst2::Effect*, int32_t opcode, int32_t index, intptr_t, void*, float opt) {
  if (gHost == nullptr) return 0;
  if (opcode == vst2::kHostAutomate) gHost->automated.emplace_back(index, opt);
  if (opcode == vst2::kHostUpdateDisplay) ++gHost->displayUpdates;
  if (opcode == vst2::kHostGetTime) return reinterpret_cast<intptr_t>(&gHost->time);
  return 0;
}

// Copies a chunk buffer's bytes so two states can be compared with ==.
std::vector<uint8_t> Bytes(const iplug::ChunkBuffer& chunk) {
  return std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Size());
}

class Vst2Wrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    gHost = &host;
    // The fixture keeps a raw pointer to the plug-in before the wrapper takes ownership, so tests
    // can inspect and drive it directly.
    auto owned = std::make_unique<FakePlugin>();
    plug = owned.get();
    // No delete follows anywhere in the fixture; TearDown only sends the close opcode through the
    // effect.
    wrapper = new vst2::IPlugVST(std::move(owned), Host);
    effect = wrapper->GetEffect();
  }
  void TearDown() override {
    // Close is sent before gHost is cleared, so any host calls made while closing still land in
    // this test's log.
    if (effect != nullptr) Call(vst2::kEffClose);
    gHost = nullptr;
  }
  // Passes an opcode with its index, value, pointer and float to the effect's control entry,
  // casting the plain integer to the opcode type.
  intptr_t Call(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                float opt = 0.0f) {
    return effect->control(effect, static_cast<VST_EFFECT_OPCODE>(opcode), index, value, ptr, opt);
  }
  // Index 1 asks for the program chunk and 0 for the bank chunk. The wrapper returns the size and
  // sets data to its own bytes, which are copied here. A size of 0 or less gives an empty vector.
  std::vector<uint8_t> Chunk(bool program) {
    void* data = nullptr;
    const intptr_t size = Call(vst2::kEffGetChunk, program ? 1 : 0, 0, &data);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return size > 0 ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
  }
  // The byte count goes in as value, and a nonzero answer means the chunk was taken. Taking bytes
  // by value keeps data() valid for the call.
  bool SetChunk(bool program, std::vector<uint8_t> bytes) {
    return Call(vst2::kEffSetChunk, program ? 1 : 0, static_cast<intptr_t>(bytes.size()), bytes.data()) != 0;
  }
  // Everything a refused input must leave alone: the live state and every preset.
  std::vector<uint8_t> Snapshot() {
    // Packs the live state, then each preset's name bytes, initialised flag and chunk, then the
    // current preset index. Any change in any of them makes two snapshots differ.
    iplug::ChunkBuffer all;
    plug->SaveState(all);
    for (int i = 0; i < plug->NPresets(); ++i) {
      const iplug::Preset* preset = plug->GetPreset(i);
      all.PutBytes(preset->name.data(), static_cast<int>(preset->name.size()));
      all.PutInt32(preset->initialized);
      all.PutChunk(preset->chunk);
    }
    all.PutInt32(plug->GetCurrentPresetIdx());
    return Bytes(all);
  }

  HostLog host;
  FakePlugin* plug = nullptr;
  vst2::IPlugVST* wrapper = nullptr;
  vst2::Effect* effect = nullptr;
};

TEST_F(Vst2Wrapper, RecordCarriesThePluginsConstants) {
  // Both codes are built from four characters. The version, counts and channels match the fake
  // plug-in: no inputs and two outputs.
  EXPECT_EQ(effect->magic_number, vst2::FourCharCode('V', 's', 't', 'P'));
  EXPECT_EQ(effect->unique_id, vst2::FourCharCode('f', 'a', 'k', 'e'));
  EXPECT_EQ(effect->version, 10000);
  EXPECT_EQ(effect->num_programs, FakePlugin::kPresets);
  EXPECT_EQ(effect->num_params, FakePlugin::kParams);
  EXPECT_EQ(effect->num_inputs, 0);
  EXPECT_EQ(effect->num_outputs, 2);
  // Without an editor the has-editor flag stays off.
  EXPECT_EQ(effect->flags, vst2::kFlagCanReplacing | vst2::kFlagCanDoubleReplacing |
                               vst2::kFlagProgramChunks | vst2::kFlagIsSynth);
  EXPECT_EQ(Call(vst2::kEffGetPlugCategory), vst2::kPlugCategorySynth);
  // The can-do query answers 1 for receiving MIDI and 0 for sending it.
  EXPECT_EQ(Call(vst2::kEffCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent")), 1);
  EXPECT_EQ(Call(vst2::kEffCanDo, 0, 0, const_cast<char*>("sendVstMidiEvent")), 0);
  // With no editor, asking for its rectangle gives 0.
  EXPECT_EQ(Call(vst2::kEffEditGetRect), 0);
}

TEST_F(Vst2Wrapper, MidiReachesThePluginAtItsOffsetsThroughTheIntakeRules) {
  // Rate and block size must each be accepted, answering 1, before the effect is switched on with
  // value 1.
  ASSERT_EQ(Call(vst2::kEffSetSampleRate, 0, 0, nullptr, 48000.0f), 1);
  ASSERT_EQ(Call(vst2::kEffSetBlockSize, 0, 64), 1);
  Call(vst2::kEffMainsChanged, 0, 1);
  struct Case {
    int32_t type, offset;
    uint8_t status, data1, data2;
  };
  // Pitch bend and control change pass; a data byte above 127 and a system-exclusive event do not.
  const Case cases[] = {{vst2::kMidiEventType, 5, 0x90, 60, 100}, {vst2::kMidiEventType, -3, 0xE0, 0, 80},
                        {vst2::kMidiEventType, 10, 0xB1, 7, 127}, {vst2::kMidiEventType, 12, 0x90, 200, 1},
                        {vst2::kSysExEventType, 13, 0xF0, 1, 2},  {vst2::kMidiEventType, 99, 0x80, 60, 0}};
  // The list lives in a raw byte buffer so its event array can hold one pointer per case and the
  // extra slot. numEvents counts one more than the cases so that the null slot is reached.
  std::vector<vst2::MidiEvent> midi(std::size(cases));
  std::vector<uint8_t> list(sizeof(vst2::Events) + midi.size() * sizeof(void*));
  auto* events = reinterpret_cast<vst2::Events*>(list.data());
  events->numEvents = static_cast<int32_t>(midi.size()) + 1;
  auto** slots = events->events;
  for (size_t i = 0; i < midi.size(); ++i) {
    // Only the type, 32, the offset and the three MIDI bytes are set; every other field is zero.
    midi[i] = vst2::MidiEvent{cases[i].type, 32, cases[i].offset, 0, 0, 0, {}, 0, 0, 0, 0};
    midi[i].midiData[0] = static_cast<char>(cases[i].status);
    midi[i].midiData[1] = static_cast<char>(cases[i].data1);
    midi[i].midiData[2] = static_cast<char>(cases[i].data2);
    slots[i] = reinterpret_cast<vst2::Event*>(&midi[i]);
  }
  slots[midi.size()] = nullptr;  // a null entry is skipped
  // The answer is 1, but the plug-in's midi list is only checked after a block has been rendered.
  ASSERT_EQ(Call(vst2::kEffProcessEvents, 0, 0, events), 1);
  std::vector<float> left(64), right(64);
  float* outputs[2] = {left.data(), right.data()};
  // Renders one 64-frame block with no inputs, which delivers the queued messages.
  effect->process_float(effect, nullptr, outputs, 64);

  // Four of the six cases get through: the note at 5, the bend, the control change and the
  // note-off. The data byte of 200 and the system-exclusive event are dropped.
  ASSERT_EQ(plug->midi.size(), 4u);
  EXPECT_EQ(plug->midi[0].offset, 5);
  EXPECT_EQ(plug->midi[1].status, 0xE0);
  // The bend's offset of -3 arrives as 0.
  EXPECT_EQ(plug->midi[1].offset, 0);
  EXPECT_EQ(plug->midi[2].status, 0xB1);
  EXPECT_EQ(plug->midi[2].data2, 127);
  // An offset past the block arrives with the block, as the framework hands it on.
  EXPECT_EQ(plug->midi[3].status, 0x80);
  EXPECT_EQ(plug->midi[3].offset, 99);
  // The float32 block is the float64 block rounded once.
  EXPECT_EQ(left[0], static_cast<float>(plug->GetParam(0)->Value()));
  EXPECT_EQ(right[63], static_cast<float>(-plug->GetParam(0)->Value()));
}

TEST_F(Vst2Wrapper, TempoAndActivationFollowTheHost) {
  Call(vst2::kEffSetSampleRate, 0, 0, nullptr, 44100.0f);
  Call(vst2::kEffSetBlockSize, 0, 32);
  // Records the count of stream preparations so far; activation and the three blocks below must
  // not add to it.
  const int prepared = plug->prepareCount;
  Call(vst2::kEffMainsChanged, 0, 1);
  std::vector<double> left(32), right(32);
  double* outputs[2] = {left.data(), right.data()};
  // Each case sets the host's tempo and flags and gives the tempo the plug-in should see in the
  // block. A tempo of 140 with the valid flag passes, 140 without the flag reads as 0, and a
  // negative tempo reads as 0 even when flagged valid.
  for (const auto& [tempo, flags, seen] :
       {std::tuple{140.0, vst2::kTimeTempoValid, 140.0}, std::tuple{140.0, 0, 0.0},
        std::tuple{-5.0, vst2::kTimeTempoValid, 0.0}}) {
    host.time.tempo = tempo;
    host.time.flags = flags;
    effect->process_double(effect, nullptr, outputs, 32);
    EXPECT_EQ(plug->tempoInBlock, seen) << tempo << " " << flags;
  }
  EXPECT_EQ(plug->prepareCount, prepared);
  // Deactivation prepares the stream again.
  Call(vst2::kEffMainsChanged, 0, 0);
  EXPECT_EQ(plug->prepareCount, prepared + 1);
  // The plug-in saw switching on, then switching off, in that order.
  EXPECT_EQ(plug->activations, (std::vector<bool>{true, false}));
  // Rates and sizes the framework refuses: no, and the last good rate stays.
  for (const float rate : {-1.0f, 0.5f, 7999.0f, 1e9f}) {
    EXPECT_EQ(Call(vst2::kEffSetSampleRate, 0, 0, nullptr, rate), 0) << rate;
    EXPECT_EQ(Call(vst2::kEffSetBlockSizeAndSampleRate, 0, 64, nullptr, rate), 1) << rate;
    EXPECT_EQ(plug->GetSampleRate(), 44100.0) << rate;
  }
  // A block size of zero is refused.
  EXPECT_EQ(Call(vst2::kEffSetBlockSize, 0, 0), 0);
}

TEST_F(Vst2Wrapper, TextsStayWithinThePublishedLimits) {
  struct Case {
    int32_t opcode, index;
    const char* expected;
    size_t limit;
  };
  // The name is longer than the 24-byte program-name limit, so the getter must cut it to 23
  // characters plus a terminator.
  plug->ModifyCurrentPreset("A preset name far longer than twenty-four");
  // Each case pairs an opcode and index with the expected text and the byte limit that the text,
  // with its terminator, must stay within.
  const Case cases[] = {{vst2::kEffGetParamName, 0, "Gain", 32},
                        {vst2::kEffGetParamLabel, 0, "dB", 8},
                        {vst2::kEffGetParamDisplay, 0, "0.500", 8},
                        {vst2::kEffGetProgramName, 0, "A preset name far longe", 24},
                        {vst2::kEffGetProgramNameIndexed, 1, "Loud", 24},
                        {vst2::kEffGetEffectName, 0, "Fake Synth", 32},
                        {vst2::kEffGetVendorString, 0, "Tests", 64}};
  for (const Case& c : cases) {
    char buffer[80];
    // The # fill shows any byte written past the limit, and EXPECT_STREQ needs the terminator to
    // fall inside the buffer.
    std::memset(buffer, '#', sizeof buffer);
    Call(c.opcode, c.index, 0, buffer);
    EXPECT_STREQ(buffer, c.expected) << c.opcode;
    for (size_t i = c.limit; i < sizeof buffer; ++i)
      ASSERT_EQ(buffer[i], '#') << c.opcode << " wrote past its limit";
  }
  // A parameter name goes whole (up to the 31 characters a parameter holds), and the properties
  // call carries it too.
  for (const char* longName : {"Fine Tuning Amount", "Osc1 Filter Type Right Channel1"}) {
    // The longer name is 31 characters, so with its terminator it fills exactly the 32 bytes
    // allowed.
    plug->GetParam(4)->DefineDouble(longName, 0.0, 0.0, 1.0, 0.1);
    char name[80];
    std::memset(name, '#', sizeof name);
    Call(vst2::kEffGetParamName, 4, 0, name);
    EXPECT_STREQ(name, longName);
    for (size_t i = 32; i < sizeof name; ++i) ASSERT_EQ(name[i], '#') << "wrote past 32 bytes";
    vst2::ParameterProperties properties{};
    // The properties opcode answers 1 and puts the same full name in its label field.
    ASSERT_EQ(Call(vst2::kEffGetParameterProperties, 4, 0, &properties), 1);
    EXPECT_STREQ(properties.label, longName);
  }
}

TEST_F(Vst2Wrapper, BadInputGetsNo) {
  char text[64];
  // An unknown opcode gets 0.
  EXPECT_EQ(Call(9999), 0);
  // Parameter indexes out of range on either side, and a null text buffer, all get 0.
  EXPECT_EQ(Call(vst2::kEffGetParamName, 99, 0, text), 0);
  EXPECT_EQ(Call(vst2::kEffGetParamName, -1, 0, text), 0);
  EXPECT_EQ(Call(vst2::kEffGetParamName, 0, 0, nullptr), 0);
  // Program 17 is out of range, as is the indexed name at -2.
  EXPECT_EQ(Call(vst2::kEffSetProgram, 0, 17), 0);
  EXPECT_EQ(Call(vst2::kEffGetProgramNameIndexed, -2, 0, text), 0);
  // Chunk calls with a null pointer get 0 even with a size given.
  EXPECT_EQ(Call(vst2::kEffGetChunk, 1, 0, nullptr), 0);
  EXPECT_EQ(Call(vst2::kEffSetChunk, 1, 10, nullptr), 0);
  // A null event list still answers 1.
  EXPECT_EQ(Call(vst2::kEffProcessEvents, 0, 0, nullptr), 1);
  const double before = plug->GetParam(0)->Value();
  // A set to parameter 77, which is out of range, and a NaN for parameter 0 both leave parameter 0
  // as it was.
  effect->set_parameter(effect, 77, 0.3f);
  effect->set_parameter(effect, 0, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(plug->GetParam(0)->Value(), before);
  // Reading an out-of-range parameter gives 0.
  EXPECT_EQ(effect->get_parameter(effect, 77), 0.0f);
  // Blocks before preparation are silent.
  std::vector<float> left(16, 1.0f), right(16, 1.0f);
  float* outputs[2] = {left.data(), right.data()};
  // No rate, block size or activation was set, so the block comes out zeroed and the 1.0 fill
  // becomes 0.
  effect->process_float(effect, nullptr, outputs, 16);
  EXPECT_EQ(left[15], 0.0f);
  // A call with no output array is accepted without anything to check.
  effect->process_float(effect, nullptr, nullptr, 16);
}

TEST_F(Vst2Wrapper, ProgramChunkRoundTripsAndABareStateIsReadFromItsStart) {
  // Gain, parameter 0, is set to 0.25 so the chunk taken next holds it.
  effect->set_parameter(effect, 0, 0.25f);
  const std::vector<uint8_t> chunk = Chunk(true);
  // A program chunk is an 8-byte header followed by the 44-byte state.
  ASSERT_EQ(chunk.size(), 8u + 44u);
  EXPECT_EQ(std::vector<uint8_t>(chunk.begin(), chunk.begin() + 8),
            (std::vector<uint8_t>{0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00}));
  // The chunk is set back twice: whole as a program, and as the bare 44-byte state through index
  // 0, a bank request.
  for (const bool withHeader : {true, false}) {
    effect->set_parameter(effect, 0, 0.75f);
    std::vector<uint8_t> bytes = withHeader ? chunk : std::vector<uint8_t>(chunk.begin() + 8, chunk.end());
    // A bare state is a program whatever the host asked for.
    ASSERT_TRUE(SetChunk(withHeader, bytes));
    // After gain was moved to 0.75, it returns to 0.25 from either form.
    EXPECT_DOUBLE_EQ(plug->GetParam(0)->Value(), 0.25) << withHeader;
    // The current preset stores what was set.
    EXPECT_EQ(Bytes(plug->GetPreset(0)->chunk), std::vector<uint8_t>(chunk.begin() + 8, chunk.end()));
  }
}

TEST_F(Vst2Wrapper, BankChunkListsEveryPresetStoresTheLiveStateFirstAndRoundTrips) {
  // Makes program 1, named Loud, current and sets its gain to 0.125.
  Call(vst2::kEffSetProgram, 0, 1);
  effect->set_parameter(effect, 0, 0.125f);
  const std::vector<uint8_t> bank = Chunk(false);
  // Header, then per preset: name length, name, flag, and the state of an initialised one.
  const size_t expected = 8 + (4 + 8 + 1 + 44) + (4 + 4 + 1 + 44) + (4 + 5 + 1);
  ASSERT_EQ(bank.size(), expected);
  // The bank goes into a ChunkBuffer only so a double can be read at a chosen byte position.
  iplug::ChunkBuffer parsed;
  parsed.PutBytes(bank.data(), static_cast<int>(bank.size()));
  double gain = 0.0;
  // The current preset ("Loud") took the live state before the bank was written.
  parsed.GetDouble(&gain, 8 + 57 + 4 + 4 + 1 + 4);
  EXPECT_DOUBLE_EQ(gain, 0.125);

  // Changing the current program, its gain and its name gives the bank set next something to undo.
  Call(vst2::kEffSetProgram, 0, 0);
  effect->set_parameter(effect, 0, 0.9f);
  plug->ModifyCurrentPreset("Changed");
  ASSERT_TRUE(SetChunk(false, bank));
  // Preset 0's name comes back from the bank, and preset 2 stays uninitialised.
  EXPECT_STREQ(plug->GetPresetName(0), "Defaults");
  EXPECT_FALSE(plug->GetPreset(2)->initialized);
  // The preset current when the bank was set is switched to again: program 0 with its stored state.
  EXPECT_EQ(Call(vst2::kEffGetProgram), 0);
  EXPECT_DOUBLE_EQ(plug->GetParam(0)->Value(), 0.5);
  // Reading the bank back gives exactly the bytes that were set.
  EXPECT_EQ(Chunk(false), bank);
}

TEST_F(Vst2Wrapper, ChunksThatFailTheCheckChangeNothing) {
  const std::vector<uint8_t> program = Chunk(true);
  const std::vector<uint8_t> bank = Chunk(false);
  // Copies the bank and overwrites the four bytes just after the header, where preset 0's name
  // length sits, with the given value in host byte order.
  auto withLength = [&](int32_t length) {
    std::vector<uint8_t> bytes = bank;
    std::memcpy(bytes.data() + 8, &length, 4);
    return bytes;
  };
  struct Case {
    const char* what;
    bool program;
    std::vector<uint8_t> bytes;
  };
  // Every case fails the whole-chunk check. They are cuts at several points, an empty chunk, and a
  // name length that is negative or reaches past the end.
  const Case cases[] = {
      {"short program", true, std::vector<uint8_t>(program.begin(), program.end() - 1)},
      {"bare state cut short", true, std::vector<uint8_t>(program.begin() + 8, program.end() - 8)},
      {"empty", true, {}},
      {"bank without its last preset", false, std::vector<uint8_t>(bank.begin(), bank.end() - 1)},
      {"bank cut inside a state", false, std::vector<uint8_t>(bank.begin(), bank.begin() + 40)},
      {"name length negative", false, withLength(-1)},
      {"name length past the end", false, withLength(static_cast<int32_t>(bank.size()))},
  };
  // A parameter and the preset name are edited first, so a refused chunk that still reset anything
  // would show in the snapshot.
  effect->set_parameter(effect, 2, 0.3f);
  plug->ModifyCurrentPreset("Edited");
  const std::vector<uint8_t> before = Snapshot();
  for (const Case& c : cases) {
    // Each bad chunk answers 0 and leaves the snapshot byte for byte the same.
    EXPECT_FALSE(SetChunk(c.program, c.bytes)) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
}

TEST_F(Vst2Wrapper, FxpFilesWriteReadAndRefuseWhatDoesNotFit) {
  // Works in a folder under the system temp directory, which is removed at the end.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vst2-fxp-test";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "p.fxp").string();
  effect->set_parameter(effect, 0, 0.25f);
  // The name field starts at byte 28 and ends where the 4-byte chunk size begins at 56. That
  // leaves room for 27 characters and a terminator, so this name is cut to "Program with a long
  // name of".
  plug->ModifyCurrentPreset("Program with a long name of 34 ch");
  ASSERT_TRUE(wrapper->WriteProgramFile(path.c_str()));
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is a 60-byte header followed by the 52-byte program chunk.
  ASSERT_EQ(file.size(), 60u + 52u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "CcnK");
  EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 12), "FPCh");
  EXPECT_EQ(std::string(file.begin() + 16, file.begin() + 20), "fake");
  // Byte 7 is the low byte of the size stored at byte 4, which counts everything after the first 8
  // bytes: 112 - 8 = 104.
  EXPECT_EQ(file[7], 60 + 52 - 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 28)), "Program with a long name of");
  EXPECT_EQ(file[60], 0x74);

  // A file counts as refused only if TakeProgramFile says no and the snapshot of live state and
  // presets is unchanged.
  auto refused = [&](std::vector<uint8_t> bytes) {
    const std::vector<uint8_t> before = Snapshot();
    const bool taken = wrapper->TakeProgramFile(bytes.data(), static_cast<int64_t>(bytes.size()));
    return !taken && Snapshot() == before;
  };
  // Each copy has one fault: the first magic byte, the last byte of the plug-in id at 16, the low
  // byte of the overall size, or the low byte of the chunk size at 56.
  std::vector<uint8_t> badMagic = file, otherId = file, wrongSize = file, wrongChunkSize = file;
  badMagic[0] = 'X';
  otherId[19] = 'X';
  wrongSize[7] += 1;
  wrongChunkSize[59] -= 1;
  EXPECT_TRUE(refused(badMagic));
  EXPECT_TRUE(refused(otherId));
  EXPECT_TRUE(refused(wrongSize));
  EXPECT_TRUE(refused(wrongChunkSize));
  // Also refused are a file one byte short and one cut off inside the header at 59 bytes.
  EXPECT_TRUE(refused(std::vector<uint8_t>(file.begin(), file.end() - 1)));
  EXPECT_TRUE(refused(std::vector<uint8_t>(file.begin(), file.begin() + 59)));

  effect->set_parameter(effect, 0, 0.75f);
  // Program 1 is current when the file is read, so it takes the file's name and state.
  Call(vst2::kEffSetProgram, 0, 1);
  ASSERT_TRUE(wrapper->ReadProgramFile(path.c_str()));
  EXPECT_DOUBLE_EQ(plug->GetParam(0)->Value(), 0.25);
  EXPECT_STREQ(plug->GetPresetName(1), "Program with a long name of");
  // The host learns of the program change on its next idle call.
  EXPECT_TRUE(plug->TakeProgramChange());
  // A missing file gets false.
  EXPECT_FALSE(wrapper->ReadProgramFile((folder / "missing.fxp").string().c_str()));
  std::filesystem::remove_all(folder);
}

TEST_F(Vst2Wrapper, ChangesThePluginMakesReachTheHost) {
  Call(vst2::kEffSetSampleRate, 0, 0, nullptr, 44100.0f);
  Call(vst2::kEffSetBlockSize, 0, 16);
  plug->SetParameterFromEditor(1, 1.0);  // also switches "Link" on
  std::vector<double> left(16), right(16);
  double* outputs[2] = {left.data(), right.data()};
  // The editor change reaches the host as automate calls during the next block, one for parameter
  // 1 and one for parameter 3, each at 1.0.
  effect->process_double(effect, nullptr, outputs, 16);
  EXPECT_EQ(host.automated, (std::vector<std::pair<int32_t, float>>{{1, 1.0f}, {3, 1.0f}}));
  // A program the host sets is not reported back to it.
  Call(vst2::kEffSetProgram, 0, 1);
  EXPECT_FALSE(plug->TakeProgramChange());
  // No display update was asked for either.
  EXPECT_EQ(host.displayUpdates, 0);
}

}  // namespace

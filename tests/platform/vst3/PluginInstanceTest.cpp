#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/iplug/ChunkBuffer.h"
#include "platform/vst3/MemoryStream.h"
#include "platform/vst3/PluginInstance.h"
#include "tests/platform/fake/FakePlugin.h"

namespace {

// The wrapper around a fresh fake plug-in, released at the end of the test.
struct Wrapped {
  Wrapped() {
    auto owned = std::make_unique<FakePlugin>();
    plug = owned.get();
    instance = new vst3::PluginInstance(std::move(owned));
  }
  ~Wrapped() { instance->Release(); }
  void Process(int frames, const std::vector<vst3::NoteEvent>& events = {},
               const std::vector<vst3::ParamValueChange>& changes = {}, bool tempoValid = false,
               double tempo = 0.0) {
    left.assign(static_cast<size_t>(frames), 0.0);
    right.assign(static_cast<size_t>(frames), 0.0);
    double* outputs[2] = {left.data(), right.data()};
    vst3::ProcessData data;
    data.numSamples = frames;
    data.numOutputs = 2;
    data.outputs = outputs;
    data.events = events.data();
    data.numEvents = static_cast<int32_t>(events.size());
    data.paramChanges = changes.data();
    data.numParamChanges = static_cast<int32_t>(changes.size());
    data.tempoValid = tempoValid;
    data.tempo = tempo;
    instance->Process(data);
  }
  FakePlugin* plug;
  vst3::PluginInstance* instance;
  std::vector<double> left, right;
};

vst3::NoteEvent Note(vst3::NoteEvent::Type type, int offset, int channel, int pitch, float velocity) {
  vst3::NoteEvent event;
  event.type = type;
  event.sampleOffset = offset;
  event.channel = static_cast<int16_t>(channel);
  event.pitch = static_cast<int16_t>(pitch);
  event.velocity = velocity;
  return event;
}

}  // namespace

TEST(PluginInstance, AppliesEveryParameterOnceWhenWrapped) {
  Wrapped w;
  EXPECT_EQ(w.plug->changed, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(PluginInstance, GroupsBecomeUnitsInOrderOfFirstOccurrence) {
  Wrapped w;
  ASSERT_EQ(w.instance->GetUnitCount(), 3);
  const char* names[] = {"Root", "Main", "Extra"};
  for (int u = 0; u < 3; ++u) {
    vst3::UnitInfo unit;
    ASSERT_TRUE(w.instance->GetUnitInfo(u, &unit));
    EXPECT_EQ(unit.id, u);
    EXPECT_STREQ(unit.name, names[u]);
    EXPECT_EQ(unit.parentUnitId, u == 0 ? -1 : 0);
  }
  EXPECT_FALSE(w.instance->GetUnitInfo(3, nullptr));

  const int expectedUnits[] = {1, 1, 2, 0, 1};
  for (int i = 0; i < FakePlugin::kParams; ++i) {
    vst3::ParameterInfo info;
    ASSERT_TRUE(w.instance->GetParameterInfo(i, &info));
    EXPECT_EQ(info.unitId, expectedUnits[i]) << i;
  }
}

TEST(PluginInstance, DescribesParametersForTheHost) {
  Wrapped w;
  EXPECT_EQ(w.instance->GetParameterCount(), FakePlugin::kParams);
  vst3::ParameterInfo info;
  ASSERT_TRUE(w.instance->GetParameterInfo(2, &info));
  EXPECT_EQ(info.id, 2);
  EXPECT_STREQ(info.title, "Range");
  EXPECT_EQ(info.stepCount, 0);
  EXPECT_EQ(info.defaultNormalizedValue, 0.75);
  EXPECT_EQ(info.precision, 1);
  EXPECT_EQ(info.flags, vst3::ParameterInfo::kCanAutomate);
  ASSERT_TRUE(w.instance->GetParameterInfo(0, &info));
  EXPECT_STREQ(info.units, "dB");
  EXPECT_EQ(info.precision, 3);
  EXPECT_FALSE(w.instance->GetParameterInfo(FakePlugin::kParams, &info));

  EXPECT_EQ(w.instance->GetParamNormalized(2), 0.75);
  char text[16];
  ASSERT_TRUE(w.instance->GetParamStringByValue(2, 0.5, text, sizeof text));
  EXPECT_STREQ(text, "1.0");
  ASSERT_TRUE(w.instance->GetParamStringByValue(4, 1.0 / 3.0, text, sizeof text));
  EXPECT_STREQ(text, "0.333333");
}

TEST(PluginInstance, NoteEventsBecomeMidiMessages) {
  Wrapped w;
  w.instance->SetupProcessing(44100.0, 64);
  using vst3::NoteEvent;
  w.Process(64,
            {Note(NoteEvent::kNoteOn, 3, 0, 60, 100.0f / 127.0f), Note(NoteEvent::kNoteOff, 10, 9, 60, 0.7f),
             Note(NoteEvent::kNoteOn, -4, 2, 36, 0.001f), Note(NoteEvent::kNoteOn, 5, 0, 128, 1.0f),
             Note(NoteEvent::kNoteOn, 5, 16, 40, 1.0f), Note(NoteEvent::kNoteOn, 5, 0, -1, 1.0f)});
  ASSERT_EQ(w.plug->midi.size(), 3u);
  const struct {
    int offset, status, data1, data2;
  } expected[] = {{3, 0x90, 60, 100}, {10, 0x89, 60, 0}, {0, 0x92, 36, 1}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(w.plug->midi[i].offset, expected[i].offset) << i;
    EXPECT_EQ(w.plug->midi[i].status, expected[i].status) << i;
    EXPECT_EQ(w.plug->midi[i].data1, expected[i].data1) << i;
    EXPECT_EQ(w.plug->midi[i].data2, expected[i].data2) << i;
  }
}

TEST(PluginInstance, ParameterChangesAndTempoArriveBeforeTheBlock) {
  Wrapped w;
  w.instance->SetupProcessing(44100.0, 32);
  w.plug->changed.clear();
  w.Process(32, {}, {{0, 5, 0.25}, {2, 0, 0.5}, {7, 0, 1.0}}, true, 140.0);
  EXPECT_EQ(w.plug->changed, (std::vector<int>{0, 2}));
  EXPECT_EQ(w.left, std::vector<double>(32, 0.25));
  EXPECT_EQ(w.plug->tempoInBlock, 140.0);
  int32_t id = 0;
  EXPECT_FALSE(w.instance->PopParameterChange(&id, nullptr)) << "host changes are not echoed";

  w.Process(32, {}, {}, true, -60.0);
  EXPECT_EQ(w.plug->tempoInBlock, 0.0);
  w.Process(32, {}, {}, false, 100.0);
  EXPECT_EQ(w.plug->tempoInBlock, 0.0);
  w.Process(32, {}, {}, true, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(w.plug->tempoInBlock, 0.0);
}

TEST(PluginInstance, ReportsChangesThePlugInMadeItself) {
  Wrapped w;
  w.plug->SetParameterFromEditor(2, 0.25);
  int32_t id = -1;
  double value = -1.0;
  ASSERT_TRUE(w.instance->PopParameterChange(&id, &value));
  EXPECT_EQ(id, 2);
  EXPECT_EQ(value, 0.25);
  EXPECT_FALSE(w.instance->PopParameterChange(&id, &value));
  w.plug->AfterProgramChange();
  EXPECT_TRUE(w.instance->PopProgramChange());
}

TEST(PluginInstance, ComponentStateIsTheStateChunkFollowedByTheBypassFlag) {
  Wrapped w;
  w.plug->GetParam(0)->Set(0.125);
  w.instance->SetBypass(true);
  vst3::MemoryStream saved;
  ASSERT_TRUE(w.instance->GetState(saved));
  iplug::ChunkBuffer expected;
  w.plug->SaveState(expected);
  expected.PutInt32(1);
  ASSERT_EQ(saved.Bytes().size(), static_cast<size_t>(expected.Size()));
  EXPECT_EQ(saved.Bytes(), std::vector<uint8_t>(expected.Data(), expected.Data() + expected.Size()));

  Wrapped other;
  vst3::MemoryStream stream(saved.Bytes());
  EXPECT_TRUE(other.instance->SetState(stream));
  EXPECT_EQ(other.plug->GetParam(0)->Value(), 0.125);
  EXPECT_TRUE(other.instance->IsBypassed());
}

TEST(PluginInstance, TheBypassFlagIsReadOnlyWhenPresent) {
  Wrapped w;
  vst3::MemoryStream saved;
  w.instance->GetState(saved);
  std::vector<uint8_t> bytes = saved.Bytes();
  bytes.resize(bytes.size() - 4);  // no flag

  Wrapped other;
  other.instance->SetBypass(true);
  vst3::MemoryStream stream(bytes);
  EXPECT_TRUE(other.instance->SetState(stream));
  EXPECT_TRUE(other.instance->IsBypassed());

  bytes.resize(4 + 8 * 2);  // tag and two values: a short chunk
  vst3::MemoryStream shortStream(bytes);
  EXPECT_FALSE(other.instance->SetState(shortStream));
  EXPECT_EQ(other.plug->GetParam(2)->Value(), 0.0) << "the first missing value drops to its minimum";
}

TEST(PluginInstance, ProgramsAreTheFrameworkPresets) {
  Wrapped w;
  EXPECT_EQ(w.instance->GetProgramCount(), FakePlugin::kPresets);
  char name[64];
  ASSERT_TRUE(w.instance->GetProgramName(1, name, sizeof name));
  EXPECT_STREQ(name, "Loud");
  EXPECT_FALSE(w.instance->GetProgramName(3, name, sizeof name));
  EXPECT_TRUE(w.instance->SelectProgram(1));
  EXPECT_EQ(w.instance->GetCurrentProgram(), 1);
  EXPECT_EQ(w.instance->GetParamNormalized(2), 1.0);
  EXPECT_FALSE(w.instance->SelectProgram(5));
  EXPECT_EQ(w.instance->GetCurrentProgram(), 1);
}

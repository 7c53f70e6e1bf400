/*
 * Drives one FakePlugin through its VST3 interfaces as a host would, using HostedFake to hold the
 * component, processor, controller and units interfaces. HostedFake also owns the host-side event
 * list, parameter change queues, process context and output queue that its Setup and Process
 * helpers pass into each block. The tests cover interface queries and reference counts, buses,
 * units and programs, and parameter text conversion. They also cover how notes and automation land
 * within a block, and how the plug-in's own changes reach the host either through the output queue
 * or through the component handler. State streaming, limits on host-claimed counts and the refusal
 * of bad arguments are checked as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/iplug/ChunkBuffer.h"
#include "platform/vst3/HostObjects.h"
#include "platform/vst3/PluginInstance.h"
#include "platform/vst3/Utf16.h"
#include "tests/platform/vst3/HostedFake.h"

namespace {

// Hosts can send NaN, so it is used as an input that each tested call must refuse or ignore.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reads a UTF-16 string field of up to 128 units, the length of v3_str_128, as UTF-8 for
// comparison.
std::string Text(const int16_t* field) { return vst3::Utf16ToUtf8(field, 128); }

// Writes the component state into a fresh memory stream and returns the bytes. A failed get_state
// is only a non-fatal expectation, so the bytes may then be partial.
std::vector<uint8_t> SavedState(HostedFake& h) {
  vst3::MemoryStream stream;
  EXPECT_EQ(v3_cpp_obj(h.component)->get_state(h.component, stream.Interface()), V3_OK);
  return stream.Bytes();
}

// Returns set_state's own result so tests can check refusals as well as successes.
v3_result Restore(HostedFake& h, const std::vector<uint8_t>& bytes) {
  vst3::MemoryStream stream(bytes);
  return v3_cpp_obj(h.component)->set_state(h.component, stream.Interface());
}

}  // namespace

TEST(PluginInstance, AppliesEveryParameterOnceWhenWrapped) {
  HostedFake h;
  // Wrapping the plug-in applies each of its five parameters exactly once, in index order, as
  // recorded in changed.
  EXPECT_EQ(h.plug->changed, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(PluginInstance, OneObjectIsComponentProcessorAndControllerWithUnits) {
  HostedFake h;
  ASSERT_NE(h.processor, nullptr);
  ASSERT_NE(h.controller, nullptr);
  ASSERT_NE(h.units, nullptr);
  // From any of them back to the component, and the controller names no class of its own.
  for (const uint8_t* iid : {v3_funknown_iid, v3_plugin_base_iid, v3_component_iid}) {
    void* found = nullptr;
    ASSERT_EQ(vst3::QueryInterface(h.controller, iid, &found), V3_OK);
    EXPECT_EQ(found, h.component);
    v3_cpp_obj_unref(static_cast<v3_component**>(found));
  }
  v3_tuid controllerClass;
  // The component is its own controller, so asking it for a separate controller class must fail.
  EXPECT_NE(v3_cpp_obj(h.component)->get_controller_class_id(h.component, controllerClass), V3_OK);
  EXPECT_EQ(v3_cpp_obj_initialize(h.component, nullptr), V3_OK);
  // A host may initialise both the component and the controller, and the second initialisation of
  // the same object must not fail.
  EXPECT_EQ(v3_cpp_obj_initialize(h.controller, nullptr), V3_OK) << "a host may initialise it twice";

  // Unknown interfaces, our own one where the plug-in has no files, and a missing result.
  const vst3::ClassId unknown = vst3::MakeInterfaceId(1, 2, 3, 4);
  for (const uint8_t* iid : {unknown.data(), vst3::kEditorFilesIid.data(), v3_plugin_view_iid}) {
    // found is preset to a non-null value so the test can see that a refused query clears it.
    void* found = &h;
    EXPECT_EQ(vst3::QueryInterface(h.component, iid, &found), V3_NO_INTERFACE);
    EXPECT_EQ(found, nullptr);
  }
  EXPECT_EQ(vst3::QueryInterface(h.component, v3_component_iid, nullptr), V3_INVALID_ARG);
  // Each query holds one reference.
  EXPECT_EQ(v3_cpp_obj_ref(h.component), 5u);
  EXPECT_EQ(v3_cpp_obj_unref(h.component), 4u);
}

TEST(PluginInstance, BusesAreOneStereoOutputAndOneEventInput) {
  HostedFake h;
  // Each row gives a media type and direction with the expected bus count and channel count. The
  // last row uses a type with no buses at all.
  const struct {
    int32_t type, direction, count, channels;
  } buses[] = {{V3_AUDIO, V3_INPUT, 0, 0},
               {V3_AUDIO, V3_OUTPUT, 1, 2},
               {V3_EVENT, V3_INPUT, 1, 16},
               {V3_EVENT, V3_OUTPUT, 0, 0},
               {7, V3_INPUT, 0, 0}};
  auto* component = v3_cpp_obj(h.component);
  for (const auto& bus : buses) {
    EXPECT_EQ(component->get_bus_count(h.component, bus.type, bus.direction), bus.count);
    v3_bus_info info{};
    // An index equal to the count is one past the end and is refused in every row, including empty
    // rows where index 0 is already out of range.
    EXPECT_EQ(component->get_bus_info(h.component, bus.type, bus.direction, bus.count, &info),
              V3_INVALID_ARG);
    // Rows with no buses stop here, because they have no bus 0 to describe or activate.
    if (bus.count == 0) continue;
    ASSERT_EQ(component->get_bus_info(h.component, bus.type, bus.direction, 0, &info), V3_OK);
    EXPECT_EQ(info.channel_count, bus.channels);
    EXPECT_EQ(info.bus_type, V3_MAIN);
    EXPECT_EQ(info.flags, static_cast<uint32_t>(V3_DEFAULT_ACTIVE));
    EXPECT_EQ(component->get_bus_info(h.component, bus.type, bus.direction, 0, nullptr), V3_INVALID_ARG);
    EXPECT_EQ(component->activate_bus(h.component, bus.type, bus.direction, 0, 1), V3_OK);
  }
  EXPECT_EQ(component->get_bus_info(h.component, V3_AUDIO, V3_OUTPUT, -1, nullptr), V3_INVALID_ARG);

  auto* processor = v3_cpp_obj(h.processor);
  v3_speaker_arrangement stereo = V3_SPEAKER_L | V3_SPEAKER_R, mono = V3_SPEAKER_C;
  // Only no inputs with one stereo output is accepted. A mono output or an extra input gives
  // V3_FALSE, and an input count of 1 with a null array is an invalid argument.
  EXPECT_EQ(processor->set_bus_arrangements(h.processor, nullptr, 0, &stereo, 1), V3_OK);
  EXPECT_EQ(processor->set_bus_arrangements(h.processor, nullptr, 0, &mono, 1), V3_FALSE);
  EXPECT_EQ(processor->set_bus_arrangements(h.processor, &stereo, 1, &stereo, 1), V3_FALSE);
  EXPECT_EQ(processor->set_bus_arrangements(h.processor, nullptr, 1, &stereo, 1), V3_INVALID_ARG);
  v3_speaker_arrangement got = 0;
  EXPECT_EQ(processor->get_bus_arrangement(h.processor, V3_OUTPUT, 0, &got), V3_OK);
  EXPECT_EQ(got, stereo);
  // No input bus exists, so asking for its arrangement is an invalid argument.
  EXPECT_EQ(processor->get_bus_arrangement(h.processor, V3_INPUT, 0, &got), V3_INVALID_ARG);
  EXPECT_EQ(processor->can_process_sample_size(h.processor, V3_SAMPLE_32), V3_OK);
  EXPECT_EQ(processor->can_process_sample_size(h.processor, V3_SAMPLE_64), V3_OK);
  // Only the 32-bit and 64-bit sample sizes are accepted, and any other value is refused with
  // V3_FALSE.
  EXPECT_EQ(processor->can_process_sample_size(h.processor, 2), V3_FALSE);
}

TEST(PluginInstance, GroupsBecomeUnitsAndThePresetsOneProgramListOfTheRoot) {
  HostedFake h;
  auto* units = v3_cpp_obj(h.units);
  // There are three units: the root and one unit per parameter group. Each unit's id equals its
  // index, the root's parent is -1 and the others' parent is the root. Only the root owns a
  // program list.
  ASSERT_EQ(units->get_unit_count(h.units), 3);
  const char* names[] = {"Root", "Main", "Extra"};
  for (int u = 0; u < 3; ++u) {
    v3_unit_info unit{};
    ASSERT_EQ(units->get_unit_info(h.units, u, &unit), V3_OK);
    EXPECT_EQ(unit.id, u);
    EXPECT_EQ(Text(unit.name), names[u]);
    EXPECT_EQ(unit.parent_unit_id, u == 0 ? -1 : 0);
    EXPECT_EQ(unit.program_list_id, u == 0 ? vst3::kProgramListId : -1);
  }
  v3_unit_info unit{};
  EXPECT_EQ(units->get_unit_info(h.units, 3, &unit), V3_INVALID_ARG);
  EXPECT_EQ(units->get_unit_info(h.units, 0, nullptr), V3_INVALID_ARG);

  // One program list holds the presets. Program index 3 is past the last preset, and list id 7
  // does not exist, so both are refused.
  ASSERT_EQ(units->get_program_list_count(h.units), 1);
  v3_program_list_info list{};
  ASSERT_EQ(units->get_program_list_info(h.units, 0, &list), V3_OK);
  EXPECT_EQ(list.id, vst3::kProgramListId);
  EXPECT_EQ(list.programCount, FakePlugin::kPresets);
  EXPECT_EQ(units->get_program_list_info(h.units, 1, &list), V3_INVALID_ARG);
  v3_str_128 name{};
  ASSERT_EQ(units->get_program_name(h.units, vst3::kProgramListId, 1, name), V3_OK);
  EXPECT_EQ(Text(name), "Loud");
  EXPECT_EQ(units->get_program_name(h.units, vst3::kProgramListId, 3, name), V3_INVALID_ARG);
  EXPECT_EQ(units->get_program_name(h.units, 7, 1, name), V3_INVALID_ARG);

  // Each parameter's unit comes from its group, and a unit id of 0 places the parameter on the
  // root.
  const int expectedUnits[] = {1, 1, 2, 0, 1};
  auto* controller = v3_cpp_obj(h.controller);
  for (int i = 0; i < FakePlugin::kParams; ++i) {
    v3_param_info info{};
    ASSERT_EQ(controller->get_parameter_info(h.controller, i, &info), V3_OK);
    EXPECT_EQ(info.unit_id, expectedUnits[i]) << i;
  }
}

TEST(PluginInstance, DescribesParametersAndTheFormatsTwo) {
  HostedFake h;
  auto* controller = v3_cpp_obj(h.controller);
  // The wrapper appends the bypass and program-change parameters after the plug-in's own
  // parameters, so the count is kParams + 2.
  ASSERT_EQ(controller->get_parameter_count(h.controller), FakePlugin::kParams + 2);
  v3_param_info info{};
  // Parameter 2 is continuous (a step count of 0), automatable, and has a normalized default of
  // 0.75.
  ASSERT_EQ(controller->get_parameter_info(h.controller, 2, &info), V3_OK);
  EXPECT_EQ(info.param_id, 2u);
  EXPECT_EQ(Text(info.title), "Range");
  EXPECT_EQ(info.step_count, 0);
  EXPECT_EQ(info.default_normalised_value, 0.75);
  EXPECT_EQ(info.flags, V3_PARAM_CAN_AUTOMATE);
  ASSERT_EQ(controller->get_parameter_info(h.controller, 0, &info), V3_OK);
  EXPECT_EQ(Text(info.units), "dB");

  // Bypass sits at index kParams and program change at kParams + 1, both on the root unit. Program
  // change has presets minus one steps, so each preset is one normalized step.
  ASSERT_EQ(controller->get_parameter_info(h.controller, FakePlugin::kParams, &info), V3_OK);
  EXPECT_EQ(info.param_id, vst3::kBypassParamId);
  EXPECT_NE(info.flags & V3_PARAM_IS_BYPASS, 0);
  EXPECT_EQ(info.unit_id, 0);
  ASSERT_EQ(controller->get_parameter_info(h.controller, FakePlugin::kParams + 1, &info), V3_OK);
  EXPECT_EQ(info.param_id, vst3::kProgramChangeParamId);
  EXPECT_NE(info.flags & V3_PARAM_PROGRAM_CHANGE, 0);
  EXPECT_EQ(info.step_count, FakePlugin::kPresets - 1);
  EXPECT_EQ(info.unit_id, 0);
  EXPECT_EQ(controller->get_parameter_info(h.controller, FakePlugin::kParams + 2, &info), V3_INVALID_ARG);
  EXPECT_EQ(controller->get_parameter_info(h.controller, -1, &info), V3_INVALID_ARG);
  EXPECT_EQ(controller->get_parameter_info(h.controller, 0, nullptr), V3_INVALID_ARG);

  // Texts for values, values for texts.
  const struct {
    v3_param_id id;
    double normalized;
    const char* text;
  } texts[] = {
      {2, 0.5, "1.0"},    {4, 1.0 / 3.0, "0.333333"},        {2, 7.0, "2.0"},
      {0, -1.0, "0.000"}, {vst3::kBypassParamId, 1.0, "On"}, {vst3::kProgramChangeParamId, 0.5, "Loud"}};
  for (const auto& t : texts) {
    v3_str_128 text{};
    ASSERT_EQ(controller->get_parameter_string_for_value(h.controller, t.id, t.normalized, text), V3_OK)
        << t.text;
    EXPECT_EQ(Text(text), t.text);
  }
  v3_str_128 text{};
  // An unknown id and a NaN value are refused instead of being formatted.
  EXPECT_EQ(controller->get_parameter_string_for_value(h.controller, 99, 0.5, text), V3_INVALID_ARG);
  EXPECT_EQ(controller->get_parameter_string_for_value(h.controller, 2, kNaN, text), V3_INVALID_ARG);

  const struct {
    v3_param_id id;
    const char* text;
    v3_result result;
    double normalized;
  } values[] = {{2, "1.5", V3_OK, 0.75},
                {2, "9", V3_OK, 1.0},
                {2, "loud", V3_FALSE, 0.0},
                {vst3::kBypassParamId, "On", V3_OK, 1.0},
                {vst3::kProgramChangeParamId, "Loud", V3_OK, 0.5},
                {vst3::kProgramChangeParamId, "2", V3_OK, 1.0},
                {99, "1", V3_INVALID_ARG, 0.0}};
  for (const auto& v : values) {
    v3_str_128 typed{};
    vst3::CopyUtf16(typed, v.text);
    // normalized starts at -1 so an untouched output would fail the check. It is compared only
    // when the call succeeded.
    double normalized = -1.0;
    EXPECT_EQ(controller->get_parameter_value_for_string(h.controller, v.id, typed, &normalized), v.result)
        << v.text;
    if (v.result == V3_OK) {
      EXPECT_EQ(normalized, v.normalized) << v.text;
    }
  }

  // Parameter 2 maps linearly between normalized and 0 to 2, so 0.25 gives 0.5. NaN maps to 0, and
  // plain 5 clamps to normalized 1. For program change, normalized 1.0 is preset index 2.
  EXPECT_EQ(controller->normalised_parameter_to_plain(h.controller, 2, 0.25), 0.5);
  EXPECT_EQ(controller->plain_parameter_to_normalised(h.controller, 2, 0.5), 0.25);
  EXPECT_EQ(controller->normalised_parameter_to_plain(h.controller, 2, kNaN), 0.0);
  EXPECT_EQ(controller->plain_parameter_to_normalised(h.controller, 2, 5.0), 1.0);
  EXPECT_EQ(controller->normalised_parameter_to_plain(h.controller, vst3::kProgramChangeParamId, 1.0), 2.0);
}

TEST(PluginInstance, NoteEventsBecomeMidiMessagesAndVelocitiesComeBackWhole) {
  HostedFake h;
  ASSERT_EQ(h.Setup(44100.0, 64), V3_OK);
  using vst3::EventList;
  // The arguments are offset, channel, pitch and velocity. The notes with pitch 128, channel 16
  // and pitch -1 are out of MIDI range and are dropped. The poly-pressure event below is dropped
  // as well, which leaves three messages.
  for (const v3_event& event : {EventList::NoteOn(3, 0, 60, 100.0f / 127.0f), EventList::NoteOff(10, 9, 60),
                                EventList::NoteOn(-4, 2, 36, 0.001f), EventList::NoteOn(5, 0, 128, 1.0f),
                                EventList::NoteOn(5, 16, 40, 1.0f), EventList::NoteOn(5, 0, -1, 1.0f)})
    h.events.Add(event);
  v3_event other{};
  other.type = V3_EVENT_POLY_PRESSURE;
  h.events.Add(other);
  ASSERT_EQ(h.Process(64), V3_OK);
  ASSERT_EQ(h.plug->midi.size(), 3u);
  const struct {
    int offset, status, data1, data2;
  } expected[] = {{3, 0x90, 60, 100}, {10, 0x89, 60, 0}, {0, 0x92, 36, 1}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(h.plug->midi[i].offset, expected[i].offset) << i;
    EXPECT_EQ(h.plug->midi[i].status, expected[i].status) << i;
    EXPECT_EQ(h.plug->midi[i].data1, expected[i].data1) << i;
    EXPECT_EQ(h.plug->midi[i].data2, expected[i].data2) << i;
  }

  h.plug->midi.clear();
  // Velocity k/127 must come back as exactly k for every k from 0 to 127. Float k/127 times 127
  // can fall just below k, so the conversion has to round to nearest rather than truncate.
  for (int k = 0; k <= 127; ++k) h.events.Add(EventList::NoteOn(0, 0, 60, static_cast<float>(k / 127.0)));
  ASSERT_EQ(h.Process(8), V3_OK);
  ASSERT_EQ(h.plug->midi.size(), 128u);
  for (int k = 0; k <= 127; ++k) EXPECT_EQ(h.plug->midi[static_cast<size_t>(k)].data2, k);
}

TEST(PluginInstance, QueuePointsApplyAtTheirOffsetsWithTheTempo) {
  for (int32_t sampleSize : {V3_SAMPLE_64, V3_SAMPLE_32}) {
    HostedFake h;
    ASSERT_EQ(h.Setup(44100.0, 32, sampleSize), V3_OK);
    h.plug->changed.clear();
    // Parameter 2 changes at offset 0, and parameter 0 changes at offsets 5 and 20. The NaN point
    // is skipped, 7.0 on parameter 4 is clamped, and id 77 is ignored. The block is cut at 5 and
    // 20, giving pieces of 5, 15 and 12, and the changes at offset 0 are applied first.
    h.changes.Add(2, 0, 0.5);
    h.changes.Add(0, 5, 0.75);
    h.changes.Add(0, 20, 0.25);
    h.changes.Add(2, 9, kNaN);  // ignored
    h.changes.Add(4, 0, 7.0);   // limited to the range
    h.changes.Add(77, 0, 1.0);  // no such parameter
    ASSERT_EQ(h.Process(32, sampleSize), V3_OK);
    // In offset order, the block cut where a value changes.
    EXPECT_EQ(h.plug->changed, (std::vector<int>{2, 4, 0, 0})) << sampleSize;
    EXPECT_EQ(h.plug->pieces, (std::vector<int>{5, 15, 12})) << sampleSize;
    for (int i = 0; i < 32; ++i) {
      // The left channel follows parameter 0's value piece by piece, so each sample shows which
      // piece it was rendered in.
      const double expected = i < 5 ? 0.5 : i < 20 ? 0.75 : 0.25;
      if (sampleSize == V3_SAMPLE_64) {
        ASSERT_EQ(h.left[static_cast<size_t>(i)], expected) << i;
      } else {
        ASSERT_EQ(h.left32[static_cast<size_t>(i)], static_cast<float>(expected)) << i;
      }
    }
  }
}

TEST(PluginInstance, TheTempoReachesTheBlock) {
  HostedFake h;
  ASSERT_EQ(h.Setup(44100.0, 32), V3_OK);
  h.changes.Add(2, 0, 0.5);
  h.changes.Add(4, 0, 7.0);
  h.context.state = V3_PROCESS_CTX_TEMPO_VALID;
  h.context.bpm = 140.0;
  ASSERT_EQ(h.Process(32), V3_OK);
  // 0.5 on parameter 2 is plain 1.0, and 7.0 on parameter 4 clamps to 1.0. A tempo is passed to
  // the block only when the valid flag is set.
  EXPECT_EQ(h.plug->GetParam(2)->Value(), 1.0);
  EXPECT_EQ(h.plug->GetParam(4)->Value(), 1.0);
  EXPECT_EQ(h.plug->tempoInBlock, 140.0);
  EXPECT_TRUE(h.outputChanges.Points().empty()) << "host changes are not echoed";

  const struct {
    uint32_t state;
    double bpm, heard;
  } tempos[] = {{V3_PROCESS_CTX_TEMPO_VALID, -60.0, 0.0},
                {0, 100.0, 0.0},
                {V3_PROCESS_CTX_TEMPO_VALID, kNaN, 0.0},
                {V3_PROCESS_CTX_TEMPO_VALID | V3_PROCESS_CTX_PLAYING, 90.0, 90.0}};
  for (const auto& t : tempos) {
    h.context.state = t.state;
    h.context.bpm = t.bpm;
    // The result is not checked, because only the tempo the block saw matters here.
    h.Process(32);
    EXPECT_EQ(h.plug->tempoInBlock, t.heard) << t.bpm;
  }
}

TEST(PluginInstance, ChangesThePlugInMakesLeaveByTheBlockOrTheComponentHandler) {
  HostedFake h;
  ASSERT_EQ(h.Setup(44100.0, 32), V3_OK);
  vst3::ComponentHandler handler;
  ASSERT_EQ(v3_cpp_obj(h.controller)->set_component_handler(h.controller, handler.Interface()), V3_OK);
  // The controller takes one reference on the handler, and setting null at the end gives that
  // reference back.
  EXPECT_EQ(handler.References(), 1);

  // Inside a block: turning "Mode" to 1 switches "Link" on.
  h.changes.Add(1, 0, 1.0);
  ASSERT_EQ(h.Process(32), V3_OK);
  const std::vector<vst3::ParameterChanges::Point> points = h.outputChanges.Points();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].id, 3u);
  EXPECT_EQ(points[0].value, 1.0);
  EXPECT_TRUE(handler.Records().empty()) << "never from the audio block";

  // Outside a block, from the host's UI thread (the editor's tick), never from inside a host call;
  // only values the host does not know.
  vst3::MemoryStream state;
  // The state round trip, the editor edits, the program change and activation are all host calls
  // or plug-in actions that must not call the handler. Their changes wait until NotifyHost, which
  // the editor's tick triggers.
  v3_cpp_obj(h.component)->get_state(h.component, state.Interface());
  v3_cpp_obj(h.component)->set_state(h.component, state.Interface());
  h.plug->SetParameterFromEditor(2, 0.25);
  // Setting parameter 4 to the value it already has is not a change, so the host receives no
  // record for it.
  h.plug->SetParameterFromEditor(4, h.plug->GetParam(4)->GetNormalized());  // unchanged
  h.plug->AfterProgramChange();
  v3_cpp_obj(h.component)->set_active(h.component, 1);
  EXPECT_TRUE(handler.Records().empty()) << "nothing from inside activation or a state restore";
  h.object->NotifyHost();
  using Call = vst3::ComponentHandler::Call;
  const std::vector<vst3::ComponentHandler::Record>& records = handler.Records();
  // Only parameter 2 changed, so there is one begin, perform and end for it. A restart with
  // values-changed follows, covering the program change and the state restore.
  ASSERT_EQ(records.size(), 4u) << "the one changed parameter, then the restart";
  EXPECT_EQ(records[0].call, Call::kBegin);
  EXPECT_EQ(records[0].id, 2u);
  EXPECT_EQ(records[1].call, Call::kPerform);
  EXPECT_EQ(records[1].value, 0.25);
  EXPECT_EQ(records[2].call, Call::kEnd);
  EXPECT_EQ(records.back().call, Call::kRestart);
  EXPECT_EQ(records.back().id, static_cast<v3_param_id>(V3_RESTART_PARAM_VALUES_CHANGED));
  // Changes already sent are cleared, so a second NotifyHost sends nothing.
  h.object->NotifyHost();
  EXPECT_EQ(records.size(), 4u) << "each change once";

  v3_cpp_obj(h.controller)->set_component_handler(h.controller, nullptr);
  EXPECT_EQ(handler.References(), 0);
}

TEST(PluginInstance, BypassAndProgramChangeAreParameters) {
  HostedFake h;
  ASSERT_EQ(h.Setup(44100.0, 16), V3_OK);
  vst3::ComponentHandler handler;
  auto* controller = v3_cpp_obj(h.controller);
  controller->set_component_handler(h.controller, handler.Interface());

  h.changes.Add(vst3::kBypassParamId, 0, 1.0);
  ASSERT_EQ(h.Process(16), V3_OK);
  EXPECT_EQ(h.left, std::vector<double>(16, 0.0)) << "bypassed, an instrument is silent";
  EXPECT_EQ(controller->get_parameter_normalised(h.controller, vst3::kBypassParamId), 1.0);
  // The state ends with the bypass flag as a 4-byte little-endian 1, so the byte four from the end
  // is 1 and the last byte is 0.
  EXPECT_EQ(SavedState(h).back(), 0) << "the flag is little-endian";
  EXPECT_EQ(SavedState(h)[SavedState(h).size() - 4], 1);
  h.changes.Add(vst3::kBypassParamId, 0, 0.0);
  ASSERT_EQ(h.Process(16), V3_OK);
  // With bypass off again, the output returns to parameter 0's current value of 0.5.
  EXPECT_EQ(h.left, std::vector<double>(16, 0.5));

  // A program change switches once per change of the parameter's value.
  h.changes.Add(vst3::kProgramChangeParamId, 0, 0.5);
  ASSERT_EQ(h.Process(16), V3_OK);
  EXPECT_EQ(h.plug->GetCurrentPresetIdx(), 1);
  EXPECT_EQ(h.left, std::vector<double>(16, 1.0));
  h.changes.Add(0, 0, 0.25);
  ASSERT_EQ(h.Process(16), V3_OK);
  h.changes.Add(vst3::kProgramChangeParamId, 0, 0.5);
  ASSERT_EQ(h.Process(16), V3_OK);
  EXPECT_EQ(h.left, std::vector<double>(16, 0.25)) << "the same program again keeps the edit";
  EXPECT_TRUE(handler.Records().empty());

  // From the controller: the switch, and the program's values leave with the next block, never
  // from inside the host's call.
  ASSERT_EQ(controller->set_parameter_normalised(h.controller, vst3::kProgramChangeParamId, 0.0), V3_OK);
  EXPECT_EQ(h.plug->GetCurrentPresetIdx(), 0);
  EXPECT_EQ(controller->get_parameter_normalised(h.controller, 0), 0.5);
  EXPECT_TRUE(handler.Records().empty());
  ASSERT_EQ(h.Process(16), V3_OK);
  EXPECT_EQ(h.outputChanges.Points().size(), static_cast<size_t>(FakePlugin::kParams));
  // NaN and an unknown id are refused, and parameter 0 keeps its value.
  EXPECT_EQ(controller->set_parameter_normalised(h.controller, 0, kNaN), V3_INVALID_ARG);
  EXPECT_EQ(controller->set_parameter_normalised(h.controller, 99, 0.5), V3_INVALID_ARG);
  EXPECT_EQ(controller->get_parameter_normalised(h.controller, 0), 0.5);
  controller->set_component_handler(h.controller, nullptr);
}

TEST(PluginInstance, ComponentStateIsTheStateChunkFollowedByTheBypassFlag) {
  HostedFake h;
  h.plug->GetParam(0)->Set(0.125);
  h.plug->SetBypassed(true);
  // The expected bytes are the plug-in's own SaveState chunk with the 32-bit bypass flag appended.
  iplug::ChunkBuffer expected;
  h.plug->SaveState(expected);
  expected.PutInt32(1);
  const std::vector<uint8_t> saved = SavedState(h);
  EXPECT_EQ(saved, std::vector<uint8_t>(expected.Data(), expected.Data() + expected.Size()));

  HostedFake other;
  EXPECT_EQ(Restore(other, saved), V3_OK);
  EXPECT_EQ(other.plug->GetParam(0)->Value(), 0.125);
  EXPECT_TRUE(other.plug->IsBypassed());
  // A host that also hands the controller the component state restores nothing twice.
  other.plug->changed.clear();
  vst3::MemoryStream again(saved);
  // The controller is the same object that has already restored this state, so set_component_state
  // applies no parameter again.
  EXPECT_EQ(v3_cpp_obj(other.controller)->set_component_state(other.controller, again.Interface()), V3_OK);
  EXPECT_TRUE(other.plug->changed.empty());
}

TEST(PluginInstance, StreamsInPiecesCarryTheWholeStateAndShortOnesChangeNothing) {
  HostedFake h;
  h.plug->GetParam(0)->Set(0.125);
  h.plug->GetParam(2)->Set(0.5);
  // A stream that moves three bytes a call: the state goes out and comes back whole.
  vst3::MemoryStream out;
  // The stream moves at most three bytes per call, so get_state and set_state must loop until the
  // whole state has passed through.
  out.LimitPerCall(3);
  ASSERT_EQ(v3_cpp_obj(h.component)->get_state(h.component, out.Interface()), V3_OK);
  EXPECT_EQ(out.Bytes(), SavedState(h));
  HostedFake other;
  vst3::MemoryStream in(out.Bytes());
  in.LimitPerCall(3);
  ASSERT_EQ(v3_cpp_obj(other.component)->set_state(other.component, in.Interface()), V3_OK);
  EXPECT_EQ(other.plug->GetParam(0)->Value(), 0.125);
  EXPECT_EQ(other.plug->GetParam(2)->Value(), 0.5);

  // Without the flag the bypass stays as it is.
  std::vector<uint8_t> bytes = SavedState(h);
  // Cutting off the last four bytes removes only the bypass flag, and restoring such a state
  // leaves bypass as it was.
  bytes.resize(bytes.size() - 4);
  other.plug->SetBypassed(true);
  EXPECT_EQ(Restore(other, bytes), V3_OK);
  EXPECT_TRUE(other.plug->IsBypassed());

  // A stream that ends before the state is whole is refused and changes nothing.
  other.plug->GetParam(2)->Set(1.25);
  other.plug->changed.clear();
  // The cuts are after 20 bytes, at 0 bytes, and one byte short of the flagless state. Each is
  // refused with V3_FALSE before anything is applied, so parameter 2 keeps 1.25 and no change is
  // recorded.
  for (const size_t size : {size_t{4 + 8 * 2}, size_t{0}, bytes.size() - 1}) {
    EXPECT_EQ(Restore(other, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(size))),
              V3_FALSE)
        << size;
    EXPECT_EQ(other.plug->GetParam(2)->Value(), 1.25) << size;
    EXPECT_TRUE(other.plug->changed.empty()) << size;
  }

  // A stream that takes fewer bytes than the state has not stored it.
  vst3::MemoryStream full;
  // A stream that accepts only 10 bytes cannot hold the state, so get_state reports V3_FALSE. A
  // null stream is an invalid argument for both calls.
  full.LimitSize(10);
  EXPECT_EQ(v3_cpp_obj(h.component)->get_state(h.component, full.Interface()), V3_FALSE);
  EXPECT_EQ(v3_cpp_obj(h.component)->get_state(h.component, nullptr), V3_INVALID_ARG);
  EXPECT_EQ(v3_cpp_obj(h.component)->set_state(h.component, nullptr), V3_INVALID_ARG);
}

TEST(PluginInstance, ClaimedCountsCostBoundedWork) {
  HostedFake h;
  ASSERT_EQ(h.Setup(44100.0, 64), V3_OK);
  // A list claiming 2^30 events: no more is read than the framework queues in one block.
  h.events.Add(vst3::EventList::NoteOn(3, 0, 60, 0.5f));
  // The list holds one real event but reports 2^30. Reading stops at kMaxEventsPerBlock, and the
  // MIDI count shows the cap was reached.
  h.events.Claim(1u << 30);
  h.plug->midi.clear();
  ASSERT_EQ(h.Process(64), V3_OK);
  EXPECT_LE(h.events.Reads(), static_cast<uint64_t>(iplug::IPlugBase::kMaxEventsPerBlock));
  EXPECT_EQ(h.plug->midi.size(), static_cast<size_t>(iplug::IPlugBase::kMaxEventsPerBlock));

  // Queues claiming 100,000 points each: a few points of each, the last (the value the host ends
  // on) among them.
  vst3::ParameterChanges changes(FakePlugin::kParams, 2);
  for (v3_param_id id = 0; id < FakePlugin::kParams; ++id) {
    changes.Add(id, 0, 0.0);
    // Each parameter has points at 0 and 10, and each queue claims 100000 points. Reads per
    // parameter stay within kMaxPointsPerParameter, yet the last point, 1.0, is still applied.
    // Only one cut results, at offset 10, giving pieces of 10 and 54.
    changes.Add(id, 10, 1.0);
  }
  changes.ClaimPoints(100000);
  h.plug->changed.clear();
  h.plug->pieces.clear();
  std::vector<double> left(64), right(64);
  double* channels[2] = {left.data(), right.data()};
  v3_audio_bus_buffers bus;
  // Builds a 64-sample stereo 64-bit block over the local buffers so this block can use the
  // claimed-count queue instead of h.changes.
  v3_process_data data = harness::OutputBlock(bus, 64, 2, V3_SAMPLE_64, channels, nullptr, V3_REALTIME);
  ASSERT_EQ(
      harness::ProcessWithHostObjects(h.processor, data, changes, h.events, &h.context, h.outputChanges),
      V3_OK);
  EXPECT_LE(changes.PointReads(),
            static_cast<uint64_t>(FakePlugin::kParams * iplug::IPlugBase::kMaxPointsPerParameter));
  EXPECT_LE(h.plug->changed.size(),
            static_cast<size_t>(FakePlugin::kParams * (iplug::IPlugBase::kMaxPointsPerParameter + 1)));
  for (int i = 0; i < FakePlugin::kParams; ++i) EXPECT_EQ(h.plug->GetParam(i)->GetNormalized(), 1.0) << i;
  EXPECT_EQ(h.plug->pieces, (std::vector<int>{10, 54}));
}

TEST(PluginInstance, ThirtyTwoBitSamplesAreTheFloat64BlockRoundedOnce) {
  // The same blocks, one of them longer than prepared, through both sample sizes.
  HostedFake wide, narrow;
  ASSERT_EQ(wide.Setup(44100.0, 64, V3_SAMPLE_64), V3_OK);
  ASSERT_EQ(narrow.Setup(44100.0, 64, V3_SAMPLE_32), V3_OK);
  for (HostedFake* h : {&wide, &narrow}) {
    h->changes.Add(0, 0, 0.1);
    h->events.Add(vst3::EventList::NoteOn(70, 0, 60, 0.5f));
    h->events.Add(vst3::EventList::NoteOff(150, 0, 60));
  }
  // Both blocks are 150 samples, longer than the 64 prepared, so both are rendered in the same
  // pieces.
  ASSERT_EQ(wide.Process(150, V3_SAMPLE_64), V3_OK);
  ASSERT_EQ(narrow.Process(150, V3_SAMPLE_32), V3_OK);
  ASSERT_EQ(narrow.left32.size(), wide.left.size());
  for (size_t i = 0; i < wide.left.size(); ++i) {
    // Each 32-bit sample equals the 64-bit result cast to float once, so the 32-bit path renders
    // in double and rounds only at the end.
    ASSERT_EQ(narrow.left32[i], static_cast<float>(wide.left[i])) << i;
    ASSERT_EQ(narrow.right32[i], static_cast<float>(wide.right[i])) << i;
  }
  // 0.1 has no exact float form, so the first sample shows the rounding took place.
  EXPECT_NE(static_cast<double>(narrow.left32[0]), wide.left[0]) << "0.1 is rounded";
  EXPECT_EQ(narrow.plug->pieces, wide.plug->pieces);
  ASSERT_EQ(narrow.plug->midi.size(), wide.plug->midi.size());
  for (size_t i = 0; i < wide.plug->midi.size(); ++i) {
    EXPECT_EQ(narrow.plug->midi[i].offset, wide.plug->midi[i].offset) << i;
    // Each MIDI message lands in the same piece at either sample size.
    EXPECT_EQ(narrow.plug->midiPiece[i], wide.plug->midiPiece[i]) << i;
  }
}

TEST(PluginInstance, RefusesWhatItCannotTakeAndStaysWhole) {
  HostedFake h;
  auto* processor = v3_cpp_obj(h.processor);
  // Before set-up a block is silent in either size.
  EXPECT_EQ(h.Process(8), V3_OK);
  EXPECT_EQ(h.left, std::vector<double>(8, 0.0));
  EXPECT_EQ(h.Process(8, V3_SAMPLE_32), V3_OK);
  EXPECT_EQ(h.left32, std::vector<float>(8, 0.0f));

  EXPECT_EQ(processor->setup_processing(h.processor, nullptr), V3_INVALID_ARG);
  // Sample size 7 is not a known size and is refused.
  EXPECT_EQ(h.Setup(44100.0, 32, 7), V3_FALSE);
  // These tested rates, from 0 up to 7999 and from 384001 up, are refused, while 44100 is
  // accepted. NaN and a maximum block size of 0 are refused as well.
  for (const double rate : {0.0, 1.0, 7999.0, 384001.0, 1e9}) EXPECT_EQ(h.Setup(rate, 32), V3_FALSE) << rate;
  EXPECT_EQ(h.Setup(kNaN, 32), V3_FALSE);
  EXPECT_EQ(h.Setup(44100.0, 0), V3_FALSE);
  ASSERT_EQ(h.Setup(44100.0, 32), V3_OK);

  EXPECT_EQ(processor->process(h.processor, nullptr), V3_INVALID_ARG);
  // A negative sample count and an unknown sample size are invalid arguments.
  EXPECT_EQ(h.Process(-1), V3_INVALID_ARG);
  EXPECT_EQ(h.Process(8, 5), V3_INVALID_ARG);
  // A block without outputs still takes its parameter changes.
  h.changes.Add(0, 0, 0.75);
  // Data with no outputs still has its parameter changes applied, so parameter 0 becomes 0.75.
  v3_process_data empty{};
  empty.input_params = h.changes.Interface();
  EXPECT_EQ(processor->process(h.processor, &empty), V3_OK);
  EXPECT_EQ(h.plug->GetParam(0)->Value(), 0.75);
  // One output channel where two are needed.
  HostBlock mono(4, 1);
  EXPECT_EQ(processor->process(h.processor, &mono.data), V3_INVALID_ARG);
  // More samples than prepared are rendered in pieces.
  EXPECT_EQ(h.Process(100), V3_OK);
  EXPECT_EQ(h.left, std::vector<double>(100, 0.75));
}

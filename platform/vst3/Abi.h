#pragma once

// The VST3 binary interface as Linux hosts speak it: the C declarations that Debian's dpf-source
// package installs (found by the build under its include folder), plus the few of our own that
// they lack. Every record handed across the module boundary is checked here against the published
// layout for Linux x86_64.
#include <travesty/audio_processor.h>
#include <travesty/base.h>
#include <travesty/bstream.h>
#include <travesty/component.h>
#include <travesty/edit_controller.h>
#include <travesty/events.h>
#include <travesty/factory.h>
#include <travesty/host.h>
#include <travesty/unit.h>
#include <travesty/view.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace iplug {
class IEditorView;
}

namespace vst3 {

// 16 bytes in the order in which the class id is stored and compared.
using ClassId = std::array<uint8_t, 16>;

// The class id from its four 32-bit words, laid out as on Windows: the first word and the two
// halves of the second little-endian, the third and fourth big-endian. Hosts compare the bytes only,
// so the deliverable keeps the same id on every platform.
constexpr ClassId MakeClassId(uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4) {
  return ClassId{
      static_cast<uint8_t>(l1),       static_cast<uint8_t>(l1 >> 8),  static_cast<uint8_t>(l1 >> 16),
      static_cast<uint8_t>(l1 >> 24), static_cast<uint8_t>(l2 >> 16), static_cast<uint8_t>(l2 >> 24),
      static_cast<uint8_t>(l2),       static_cast<uint8_t>(l2 >> 8),  static_cast<uint8_t>(l3 >> 24),
      static_cast<uint8_t>(l3 >> 16), static_cast<uint8_t>(l3 >> 8),  static_cast<uint8_t>(l3),
      static_cast<uint8_t>(l4 >> 24), static_cast<uint8_t>(l4 >> 16), static_cast<uint8_t>(l4 >> 8),
      static_cast<uint8_t>(l4)};
}

// An interface id as Linux hosts lay it out: each word big-endian.
constexpr ClassId MakeInterfaceId(uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4) {
  return ClassId{
      static_cast<uint8_t>(l1 >> 24), static_cast<uint8_t>(l1 >> 16), static_cast<uint8_t>(l1 >> 8),
      static_cast<uint8_t>(l1),       static_cast<uint8_t>(l2 >> 24), static_cast<uint8_t>(l2 >> 16),
      static_cast<uint8_t>(l2 >> 8),  static_cast<uint8_t>(l2),       static_cast<uint8_t>(l3 >> 24),
      static_cast<uint8_t>(l3 >> 16), static_cast<uint8_t>(l3 >> 8),  static_cast<uint8_t>(l3),
      static_cast<uint8_t>(l4 >> 24), static_cast<uint8_t>(l4 >> 16), static_cast<uint8_t>(l4 >> 8),
      static_cast<uint8_t>(l4)};
}

inline bool SameId(const uint8_t* a, const uint8_t* b) {
  return a != nullptr && b != nullptr && v3_tuid_match(a, b);
}

// Asks any object for another of its interfaces.
template <class Interface>
v3_result QueryInterface(Interface** object, const uint8_t* iid, void** result) {
  return static_cast<v3_funknown*>(static_cast<void*>(*object))->query_interface(object, iid, result);
}

// The module's exports.
using GetPluginFactoryProc = v3_plugin_factory** (*)();
using ModuleEntryProc = bool (*)(void* moduleHandle);
using ModuleExitProc = bool (*)();

// The factory description and the class description that a deliverable registers.
using FactoryInfo = v3_factory_info;
using ClassInfo = v3_class_info_2;
inline constexpr int32_t kFactoryUnicode = 16;
inline constexpr int32_t kManyInstances = 0x7FFFFFFF;

// Interfaces of our own, never asked for by real hosts. The program-file and curve-file calls of
// the plug-in's editor, for a host that stands in for the editor; paths are file names as the
// platform takes them. Each call returns V3_OK when it did the whole job.
struct editor_files {
  // Saves the current sound as a program file, after copying a file it overwrites to a
  // time-stamped backup.
  v3_result (*save_program_file)(void* self, const char* path);
  // Loads a program file as the current sound and program; no change when it cannot be opened.
  v3_result (*load_program_file)(void* self, const char* path);
  // Writes the drawn distortion curve as a curve CSV file.
  v3_result (*export_curve_csv)(void* self, const char* path);
};
struct editor_files_cpp : v3_funknown {
  editor_files files;
};
inline constexpr ClassId kEditorFilesIid = MakeInterfaceId(0x51756C66, 0x45644669, 0x6C657301, 0x7A65726B);

// The plug-in's editor for a host or tool built with this code: the editor's own interface
// (iplug::IEditorView, platform/iplug/EditorView.h), null when the plug-in has none.
struct editor_view {
  iplug::IEditorView* (*get_view)(void* self);
};
struct editor_view_cpp : v3_funknown {
  editor_view view;
};
inline constexpr ClassId kEditorViewIid = MakeInterfaceId(0x51756C66, 0x45645669, 0x65770001, 0x7A65726B);

// The records handed across the boundary, against their published sizes and offsets.
static_assert(sizeof(v3_factory_info) == 452);
static_assert(offsetof(v3_factory_info, url) == 64 && offsetof(v3_factory_info, email) == 320 &&
              offsetof(v3_factory_info, flags) == 448);
static_assert(sizeof(v3_class_info) == 116);
static_assert(offsetof(v3_class_info, cardinality) == 16 && offsetof(v3_class_info, category) == 20 &&
              offsetof(v3_class_info, name) == 52);
static_assert(sizeof(v3_class_info_2) == 440);
static_assert(offsetof(v3_class_info_2, class_flags) == 116 &&
              offsetof(v3_class_info_2, sub_categories) == 120 && offsetof(v3_class_info_2, vendor) == 248 &&
              offsetof(v3_class_info_2, version) == 312 && offsetof(v3_class_info_2, sdk_version) == 376);
static_assert(sizeof(v3_class_info_3) == 696);
static_assert(offsetof(v3_class_info_3, class_flags) == 180 &&
              offsetof(v3_class_info_3, sub_categories) == 184 && offsetof(v3_class_info_3, vendor) == 312 &&
              offsetof(v3_class_info_3, version) == 440 && offsetof(v3_class_info_3, sdk_version) == 568);
static_assert(sizeof(v3_bus_info) == 276);
static_assert(offsetof(v3_bus_info, bus_name) == 12 && offsetof(v3_bus_info, bus_type) == 268 &&
              offsetof(v3_bus_info, flags) == 272);
static_assert(sizeof(v3_param_info) == 792);
static_assert(offsetof(v3_param_info, title) == 4 && offsetof(v3_param_info, short_title) == 260 &&
              offsetof(v3_param_info, units) == 516 && offsetof(v3_param_info, step_count) == 772 &&
              offsetof(v3_param_info, default_normalised_value) == 776 &&
              offsetof(v3_param_info, unit_id) == 784 && offsetof(v3_param_info, flags) == 788);
static_assert(sizeof(v3_unit_info) == 268);
static_assert(offsetof(v3_unit_info, parent_unit_id) == 4 && offsetof(v3_unit_info, name) == 8 &&
              offsetof(v3_unit_info, program_list_id) == 264);
static_assert(sizeof(v3_program_list_info) == 264);
static_assert(offsetof(v3_program_list_info, name) == 4 &&
              offsetof(v3_program_list_info, programCount) == 260);
static_assert(sizeof(v3_process_setup) == 24);
static_assert(offsetof(v3_process_setup, max_block_size) == 8 &&
              offsetof(v3_process_setup, sample_rate) == 16);
static_assert(sizeof(v3_audio_bus_buffers) == 24);
static_assert(offsetof(v3_audio_bus_buffers, channel_silence_bitset) == 8 &&
              offsetof(v3_audio_bus_buffers, channel_buffers_64) == 16);
static_assert(sizeof(v3_process_data) == 80);
static_assert(offsetof(v3_process_data, nframes) == 8 && offsetof(v3_process_data, num_output_buses) == 16 &&
              offsetof(v3_process_data, inputs) == 24 && offsetof(v3_process_data, outputs) == 32 &&
              offsetof(v3_process_data, input_params) == 40 &&
              offsetof(v3_process_data, output_params) == 48 &&
              offsetof(v3_process_data, input_events) == 56 &&
              offsetof(v3_process_data, output_events) == 64 && offsetof(v3_process_data, ctx) == 72);
static_assert(sizeof(v3_process_context) == 112);
static_assert(offsetof(v3_process_context, sample_rate) == 8 && offsetof(v3_process_context, bpm) == 72 &&
              offsetof(v3_process_context, time_sig_numerator) == 80 &&
              offsetof(v3_process_context, chord) == 88 && offsetof(v3_process_context, frame_rate) == 96 &&
              offsetof(v3_process_context, samples_to_next_clock) == 104);
static_assert(sizeof(v3_event) == 48);
static_assert(offsetof(v3_event, sample_offset) == 4 && offsetof(v3_event, ppq_position) == 8 &&
              offsetof(v3_event, flags) == 16 && offsetof(v3_event, type) == 18 &&
              offsetof(v3_event, note_on) == 24);
static_assert(sizeof(v3_event_note_on) == 20 && offsetof(v3_event_note_on, velocity) == 8);
static_assert(sizeof(v3_event_note_off) == 16 && offsetof(v3_event_note_off, velocity) == 4);
static_assert(sizeof(v3_view_rect) == 16);

}  // namespace vst3

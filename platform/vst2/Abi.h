#pragma once

// The VST2 binary interface as hosts speak it on x86_64 Linux and on 64- and 32-bit Windows. The effect
// record and the editor rectangle come from the C declarations that Debian's dpf-source package installs
// (found by the build under its include folder); what they lack or declare otherwise (the host callback,
// whose last argument is a float; events; time information; parameter properties, which miss a field; pin
// properties; the operation numbers) is declared here from the published interface. Every record handed
// across the module boundary is checked against the published layout.
#include <stddef.h>  // the declarations use size_t unqualified

#include <cstdint>

// The calling-convention word of the declarations: the compiler's own on Windows; elsewhere it names
// the one convention of the platform.
#ifndef __cdecl
#define __cdecl
#define THWONK_CDECL_DEFINED
#endif
#include <xaymar-vst2/vst.h>
#ifdef THWONK_CDECL_DEFINED
#undef __cdecl
#undef THWONK_CDECL_DEFINED
#endif

namespace vst2 {

using Effect = vst_effect;
using EditorRect = vst_rect;

// The host's callback: effect, operation, index, value, pointer, float option.
using HostCallback = intptr_t (*)(Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt);
using Dispatcher = decltype(Effect::control);

constexpr int32_t FourCharCode(char a, char b, char c, char d) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

inline constexpr int32_t kEffectMagic = FourCharCode('V', 's', 't', 'P');

// Effect flags.
inline constexpr int32_t kFlagHasEditor = 1 << 0;
inline constexpr int32_t kFlagCanReplacing = 1 << 4;
inline constexpr int32_t kFlagProgramChunks = 1 << 5;
inline constexpr int32_t kFlagIsSynth = 1 << 8;
inline constexpr int32_t kFlagCanDoubleReplacing = 1 << 12;

// Operations the host asks of the effect through its dispatcher.
enum EffectOpcode : int32_t {
  kEffOpen = 0,
  kEffClose = 1,
  kEffSetProgram = 2,
  kEffGetProgram = 3,
  kEffSetProgramName = 4,
  kEffGetProgramName = 5,
  kEffGetParamLabel = 6,
  kEffGetParamDisplay = 7,
  kEffGetParamName = 8,
  kEffSetSampleRate = 10,
  kEffSetBlockSize = 11,
  kEffMainsChanged = 12,
  kEffEditGetRect = 13,
  kEffEditOpen = 14,
  kEffEditClose = 15,
  kEffEditIdle = 19,
  kEffGetChunk = 23,
  kEffSetChunk = 24,
  kEffProcessEvents = 25,
  kEffCanBeAutomated = 26,
  kEffGetProgramNameIndexed = 29,
  kEffGetInputProperties = 33,
  kEffGetOutputProperties = 34,
  kEffGetPlugCategory = 35,
  kEffSetBlockSizeAndSampleRate = 43,
  kEffGetEffectName = 45,
  kEffGetVendorString = 47,
  kEffGetProductString = 48,
  kEffGetVendorVersion = 49,
  kEffVendorSpecific = 50,
  kEffCanDo = 51,
  kEffGetTailSize = 52,
  kEffGetParameterProperties = 56,
  kEffGetVstVersion = 58,
  kEffStartProcess = 71,
  kEffStopProcess = 72,
  kEffSetProcessPrecision = 77,
  kEffGetNumMidiInputChannels = 78,
  kEffGetNumMidiOutputChannels = 79,
};

// Operations the effect asks of the host through its callback.
enum HostOpcode : int32_t {
  kHostAutomate = 0,
  kHostVersion = 1,
  kHostGetTime = 7,
  kHostUpdateDisplay = 42,
};

// Text limits of the calls that hand a buffer without its size, terminator included.
inline constexpr int kMaxProgramNameLength = 24;
inline constexpr int kMaxParamStringLength = 8;
// Parameter names: hosts pass far larger buffers than the historic 8 bytes, and plug-ins in wide
// use write names of up to 31 characters and the terminator.
inline constexpr int kMaxParamNameLength = 32;
inline constexpr int kMaxEffectNameLength = 32;
inline constexpr int kMaxVendorStringLength = 64;
inline constexpr int kMaxProductStringLength = 64;

inline constexpr int32_t kPlugCategorySynth = 2;
inline constexpr intptr_t kInterfaceVersion = 2400;

// Events handed to the effect before a block.
inline constexpr int32_t kMidiEventType = 1;
inline constexpr int32_t kSysExEventType = 6;

struct Event {
  int32_t type;
  int32_t byteSize;
  int32_t deltaFrames;
  int32_t flags;
  char data[16];
};

struct MidiEvent {
  int32_t type;
  int32_t byteSize;
  int32_t deltaFrames;
  int32_t flags;
  int32_t noteLength;
  int32_t noteOffset;
  char midiData[4];
  char detune;
  char noteOffVelocity;
  char reserved1;
  char reserved2;
};

struct Events {
  int32_t numEvents;
  intptr_t reserved;
  Event* events[2];  // numEvents entries in truth
};

// The host's transport and tempo, asked for with the validity flags wanted.
inline constexpr int32_t kTimeTempoValid = 1 << 10;

struct TimeInfo {
  double samplePos;
  double sampleRate;
  double nanoSeconds;
  double ppqPos;
  double tempo;
  double barStartPos;
  double cycleStartPos;
  double cycleEndPos;
  int32_t timeSigNumerator;
  int32_t timeSigDenominator;
  int32_t smpteOffset;
  int32_t smpteFrameRate;
  int32_t samplesToNextClock;
  int32_t flags;
};

struct ParameterProperties {
  float stepFloat;
  float smallStepFloat;
  float largeStepFloat;
  char label[64];
  int32_t flags;
  int32_t minInteger;
  int32_t maxInteger;
  int32_t stepInteger;
  int32_t largeStepInteger;
  char shortLabel[8];
  int16_t displayIndex;
  int16_t category;
  int16_t numParametersInCategory;
  int16_t reserved;
  char categoryLabel[24];
  char future[16];
};

inline constexpr int32_t kPinIsActive = 1 << 0;
inline constexpr int32_t kPinIsStereo = 1 << 1;
inline constexpr int32_t kSpeakerArrangementStereo = 1;

struct PinProperties {
  char label[64];
  int32_t flags;
  int32_t arrangementType;
  char shortLabel[8];
  char future[48];
};

// The published layout for Linux x86_64.
// The layouts of 64-bit hosts and of 32-bit ones (the 32-bit Windows DLL): where a record holds a
// pointer, the two differ.
constexpr size_t ByPointerSize(size_t bytes32, size_t bytes64) {
  return sizeof(void*) == 4 ? bytes32 : bytes64;
}
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8);
static_assert(sizeof(Effect) == ByPointerSize(144, 192));
static_assert(offsetof(Effect, magic_number) == 0);
static_assert(offsetof(Effect, control) == ByPointerSize(4, 8));
static_assert(offsetof(Effect, process) == ByPointerSize(8, 16));
static_assert(offsetof(Effect, set_parameter) == ByPointerSize(12, 24));
static_assert(offsetof(Effect, get_parameter) == ByPointerSize(16, 32));
static_assert(offsetof(Effect, num_programs) == ByPointerSize(20, 40));
static_assert(offsetof(Effect, num_params) == ByPointerSize(24, 44));
static_assert(offsetof(Effect, num_inputs) == ByPointerSize(28, 48));
static_assert(offsetof(Effect, num_outputs) == ByPointerSize(32, 52));
static_assert(offsetof(Effect, flags) == ByPointerSize(36, 56));
static_assert(offsetof(Effect, delay) == ByPointerSize(48, 80));
static_assert(offsetof(Effect, _unknown_float_00) == ByPointerSize(60, 92));
static_assert(offsetof(Effect, effect_internal) == ByPointerSize(64, 96));
static_assert(offsetof(Effect, host_internal) == ByPointerSize(68, 104));
static_assert(offsetof(Effect, unique_id) == ByPointerSize(72, 112));
static_assert(offsetof(Effect, version) == ByPointerSize(76, 116));
static_assert(offsetof(Effect, process_float) == ByPointerSize(80, 120));
static_assert(offsetof(Effect, process_double) == ByPointerSize(84, 128));
static_assert(sizeof(EditorRect) == 8 && offsetof(EditorRect, top) == 0 && offsetof(EditorRect, left) == 2 &&
              offsetof(EditorRect, bottom) == 4 && offsetof(EditorRect, right) == 6);
static_assert(sizeof(Event) == 32 && offsetof(Event, deltaFrames) == 8 && offsetof(Event, data) == 16);
static_assert(sizeof(MidiEvent) == 32 && offsetof(MidiEvent, deltaFrames) == 8 &&
              offsetof(MidiEvent, midiData) == 24 && offsetof(MidiEvent, reserved2) == 31);
static_assert(offsetof(Events, numEvents) == 0 && offsetof(Events, reserved) == ByPointerSize(4, 8) &&
              offsetof(Events, events) == ByPointerSize(8, 16));
static_assert(sizeof(TimeInfo) == 88 && offsetof(TimeInfo, tempo) == 32 &&
              offsetof(TimeInfo, timeSigNumerator) == 64 && offsetof(TimeInfo, flags) == 84);
static_assert(sizeof(ParameterProperties) == 152 && offsetof(ParameterProperties, label) == 12 &&
              offsetof(ParameterProperties, flags) == 76 &&
              offsetof(ParameterProperties, largeStepInteger) == 92 &&
              offsetof(ParameterProperties, shortLabel) == 96 &&
              offsetof(ParameterProperties, displayIndex) == 104 &&
              offsetof(ParameterProperties, categoryLabel) == 112 &&
              offsetof(ParameterProperties, future) == 136);
// The package's parameter-properties record lacks the large integer step: ours is the one exchanged.
static_assert(sizeof(vst_parameter_properties) != sizeof(ParameterProperties));
static_assert(sizeof(PinProperties) == 128 && offsetof(PinProperties, flags) == 64 &&
              offsetof(PinProperties, shortLabel) == 72 && offsetof(PinProperties, future) == 80);

}  // namespace vst2

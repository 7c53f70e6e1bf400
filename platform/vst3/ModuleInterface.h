#pragma once

#include <array>
#include <cstdint>

// The module interface between a host and a plug-in deliverable: plain records and abstract
// interfaces only, so that a host that loads the module with dlopen needs nothing but this header.
namespace vst3 {

// 16 bytes in the order in which the class id is stored and compared.
using ClassId = std::array<uint8_t, 16>;

// The class id from its four 32-bit words, laid out as on Windows: the first word and the two
// halves of the second little-endian, the third and fourth big-endian.
constexpr ClassId MakeClassId(uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4) {
  return ClassId{
      static_cast<uint8_t>(l1),       static_cast<uint8_t>(l1 >> 8),  static_cast<uint8_t>(l1 >> 16),
      static_cast<uint8_t>(l1 >> 24), static_cast<uint8_t>(l2 >> 16), static_cast<uint8_t>(l2 >> 24),
      static_cast<uint8_t>(l2),       static_cast<uint8_t>(l2 >> 8),  static_cast<uint8_t>(l3 >> 24),
      static_cast<uint8_t>(l3 >> 16), static_cast<uint8_t>(l3 >> 8),  static_cast<uint8_t>(l3),
      static_cast<uint8_t>(l4 >> 24), static_cast<uint8_t>(l4 >> 16), static_cast<uint8_t>(l4 >> 8),
      static_cast<uint8_t>(l4)};
}

struct FactoryInfo {
  static constexpr int32_t kUnicode = 16;  // texts are Unicode
  char vendor[64] = {};
  char url[256] = {};
  char email[128] = {};
  int32_t flags = 0;
};

struct ClassInfo {
  static constexpr int32_t kManyInstances = 0x7FFFFFFF;
  static constexpr uint32_t kSimpleModeSupported = 2;
  ClassId cid{};
  int32_t cardinality = 0;
  char category[32] = {};
  char name[64] = {};
  uint32_t classFlags = 0;
  char subCategories[128] = {};
  char vendor[64] = {};
  char version[64] = {};
  char sdkVersion[64] = {};
};

struct ParameterInfo {
  static constexpr int32_t kCanAutomate = 1;
  int32_t id = 0;
  char title[128] = {};
  char units[128] = {};
  int32_t stepCount = 0;  // 0: continuous
  double defaultNormalizedValue = 0.0;
  int32_t unitId = 0;
  int32_t precision = 0;
  int32_t flags = 0;
};

// A node of the host's parameter tree; unit 0 is the root.
struct UnitInfo {
  static constexpr int32_t kRootUnitId = 0;
  static constexpr int32_t kNoParentUnitId = -1;
  int32_t id = 0;
  int32_t parentUnitId = kNoParentUnitId;
  char name[128] = {};
};

struct NoteEvent {
  enum Type : int32_t { kNoteOn = 0, kNoteOff = 1 };
  int32_t type = kNoteOn;
  int32_t sampleOffset = 0;
  int16_t channel = 0;
  int16_t pitch = 0;
  float velocity = 0.0f;  // 0..1
};

struct ParamValueChange {
  int32_t id = 0;
  int32_t sampleOffset = 0;
  double value = 0.0;  // normalised
};

// One block: the outputs to fill, the block's note events and parameter changes, and the tempo.
struct ProcessData {
  int32_t numSamples = 0;
  int32_t numOutputs = 0;
  double** outputs = nullptr;
  const NoteEvent* events = nullptr;
  int32_t numEvents = 0;
  const ParamValueChange* paramChanges = nullptr;
  int32_t numParamChanges = 0;
  bool tempoValid = false;
  double tempo = 0.0;  // beats per minute
};

// A byte stream of the host: each call moves as many bytes as it can and returns that count.
class IByteStream {
 public:
  virtual int32_t Read(void* buffer, int32_t size) = 0;
  virtual int32_t Write(const void* buffer, int32_t size) = 0;

 protected:
  ~IByteStream() = default;
};

// The file operations of the plug-in's editor (its program-file buttons and curve menu), for a host
// that stands in for the editor. Paths are file names as the platform takes them.
class IEditorFiles {
 public:
  // Saves the current sound as a program file, after copying a file it overwrites to a time-stamped
  // backup; false when the program file was not written in full.
  virtual bool SaveProgramFile(const char* path) = 0;
  // Loads a program file as the current sound and program; false, and no change, when it cannot be
  // opened.
  virtual bool LoadProgramFile(const char* path) = 0;
  // Writes the drawn distortion curve as a curve CSV file; false when nothing was written in full.
  virtual bool ExportCurveCsv(const char* path) = 0;

 protected:
  ~IEditorFiles() = default;
};

// One plug-in instance as the host drives it.
class IPluginInstance {
 public:
  // Destroys the instance.
  virtual void Release() = 0;

  virtual bool SetupProcessing(double sampleRate, int32_t maxBlockSize) = 0;
  virtual void SetActive(bool active) = 0;
  virtual void Process(ProcessData& data) = 0;

  virtual int32_t GetParameterCount() = 0;
  virtual bool GetParameterInfo(int32_t index, ParameterInfo* info) = 0;
  virtual double GetParamNormalized(int32_t id) = 0;
  // The value as the plug-in shows it: its plain value with the parameter's precision.
  virtual bool GetParamStringByValue(int32_t id, double normalized, char* text, int32_t size) = 0;
  virtual int32_t GetUnitCount() = 0;
  virtual bool GetUnitInfo(int32_t index, UnitInfo* info) = 0;
  // Parameters the plug-in changed by itself since the last call, one per call.
  virtual bool PopParameterChange(int32_t* id, double* normalized) = 0;
  // True once after the plug-in changed its program by itself.
  virtual bool PopProgramChange() = 0;

  virtual int32_t GetProgramCount() = 0;
  virtual bool GetProgramName(int32_t index, char* name, int32_t size) = 0;
  virtual int32_t GetCurrentProgram() = 0;
  virtual bool SelectProgram(int32_t index) = 0;

  // The component state: the plug-in's state chunk followed by the int32 bypass flag.
  virtual bool GetState(IByteStream& stream) = 0;
  virtual bool SetState(IByteStream& stream) = 0;
  virtual void SetBypass(bool bypass) = 0;
  virtual bool IsBypassed() = 0;

  // The editor's file operations; null for a plug-in without them.
  virtual IEditorFiles* GetEditorFiles() = 0;

 protected:
  ~IPluginInstance() = default;
};

class IPluginFactory {
 public:
  // Both return the new reference count; the factory deletes itself at 0.
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;
  virtual bool GetFactoryInfo(FactoryInfo* info) = 0;
  virtual int32_t CountClasses() = 0;
  virtual bool GetClassInfo(int32_t index, ClassInfo* info) = 0;
  // A new instance of the class, or null for an unknown class or a failed creation.
  virtual IPluginInstance* CreateInstance(const ClassId& cid) = 0;

 protected:
  ~IPluginFactory() = default;
};

// The deliverable's exports.
using GetPluginFactoryProc = IPluginFactory* (*)();
using InitDllProc = bool (*)();
using ExitDllProc = bool (*)();

}  // namespace vst3

#pragma once

#include <cstdint>

#include "platform/iplug/IEditor.h"

// The plug-in editor as a tool, a test or a format's wrapper drives it: the editor's window
// operations of IEditor, and besides them open offscreen, mouse and key calls, request hooks, the
// surface's pixels, the control list, the log and the images, and close. VST3 hosts show it through
// the "editor" view, VST2 hosts through the tool interfaces. Plain records and an abstract interface.
namespace iplug {

// Mouse buttons and modifier keys of a mouse call.
enum EditorMouseFlags : int32_t {
  kEditorMouseLeft = 1,
  kEditorMouseRight = 2,
  kEditorMouseShift = 4,
  kEditorMouseControl = 8,
  kEditorMouseAlt = 16,
};

// Keys of a key call: a printing key is kEditorKeyText with its text; flags are EditorMouseFlags
// modifier bits.
enum EditorKey : int32_t {
  kEditorKeyText = 0,
  kEditorKeyEscape,
  kEditorKeyEnter,
  kEditorKeyTab,
  kEditorKeyBackspace,
  kEditorKeyDelete,
  kEditorKeyLeft,
  kEditorKeyRight,
  kEditorKeyUp,
  kEditorKeyDown,
  kEditorKeyHome,
  kEditorKeyEnd,
  kEditorKeyPageUp,
  kEditorKeyPageDown,
};

// A popup hook's answer that leaves the menu to the editor, which shows it over its controls.
constexpr int32_t kEditorPopupInEditor = -2;

// A popup menu as the editor would show it: the entries' texts as shown (numbered where the menu
// numbers them), their flags (4 check mark, 8 separator) and the anchor rectangle.
struct EditorPopupRequest {
  const char* const* entries = nullptr;
  const int32_t* flags = nullptr;
  int32_t count = 0;
  int32_t anchorLeft = 0;
  int32_t anchorTop = 0;
  int32_t anchorRight = 0;
  int32_t anchorBottom = 0;
};

// Answers to the editor's requests, set by a host, a tool or a test; they take the place of the
// window's own answers. A null function leaves that request to the window (declined without one).
struct EditorHooks {
  void* context = nullptr;
  // The chosen entry's index counted from 0 with separators, -1 for none, or kEditorPopupInEditor.
  int32_t (*popup)(void* context, const EditorPopupRequest* request) = nullptr;
  // The entered text into out (size bytes); false for none. The editor cuts it to its entry limit.
  bool (*text)(void* context, const char* initial, int32_t limit, char* out, int32_t size) = nullptr;
  // action 0 open, 1 save; extensions space-separated. The chosen full path into out; false for none.
  bool (*file)(void* context, int32_t action, const char* folder, const char* extensions, char* out,
               int32_t size) = nullptr;
  // Whether the address was opened.
  bool (*web)(void* context, const char* address) = nullptr;
};

// One control of the editor's list, for tools that list them.
struct EditorControlInfo {
  int32_t index = 0;
  char className[64] = {};
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t parameter = -1;
  char page[16] = {};  // "synth", "scope", "about", or empty for every page
  bool hidden = false;
  bool greyed = false;
  double value = 0.0;
  char text[256] = {};
  char tooltip[128] = {};
};

// One image the editor can draw, as the deliverable registered it; the PNG bytes stay in the
// deliverable's module and are valid while it is loaded.
struct EditorImageInfo {
  int32_t id = 0;
  char fileName[256] = {};
  int32_t frames = 1;
  const unsigned char* png = nullptr;
  uint64_t pngSize = 0;
};

class IEditorView : public IEditor {
 public:
  using IEditor::IEditor;

  int32_t GetWidth() const { return Width(); }
  int32_t GetHeight() const { return Height(); }

  // Opens the editor offscreen with a full paint; from then on ticks and mouse calls reach it.
  virtual bool Open() = 0;
  // Removes any window the editor shows in.
  virtual void Close() = 0;

  // Paints every visible control.
  virtual void PaintAll() = 0;

  // Mouse calls in editor coordinates with EditorMouseFlags. A move with a button held drags the
  // control that took the press; without one it only moves the pointer.
  virtual void MouseDown(int32_t x, int32_t y, int32_t flags) = 0;
  virtual void MouseUp(int32_t x, int32_t y, int32_t flags) = 0;
  virtual void MouseMove(int32_t x, int32_t y, int32_t flags) = 0;
  virtual void MouseDoubleClick(int32_t x, int32_t y, int32_t flags) = 0;
  virtual void MouseWheel(int32_t x, int32_t y, int32_t flags, double delta) = 0;
  // A key press (EditorKey; text is the UTF-8 a printing key types), false when nothing used it.
  virtual bool KeyDown(int32_t key, const char* text, int32_t flags) = 0;

  // Copied; null clears the hooks.
  virtual void SetHooks(const EditorHooks* hooks) = 0;

  // Width x height pixels 0xAARRGGBB, row after row.
  virtual const uint32_t* GetPixels() = 0;

  // The index of the control that shows the named page ("synth", "scope", "about"), or -1.
  virtual int32_t GetPageTab(const char* page) = 0;
  virtual int32_t GetControlCount() = 0;
  virtual bool GetControlInfo(int32_t index, EditorControlInfo* info) = 0;
  // Every request the editor made and how it was answered, every failed file operation and every
  // image that could not be loaded, oldest first.
  virtual int32_t GetLogCount() = 0;
  virtual bool GetLogLine(int32_t index, char* text, int32_t size) = 0;

  // The images registered for the editor, in id order.
  virtual int32_t GetImageCount() = 0;
  virtual bool GetImageInfo(int32_t index, EditorImageInfo* info) = 0;

 protected:
  ~IEditorView() = default;
};

}  // namespace iplug

#pragma once

#include <cstdint>

namespace iplug {

class IPlugBase;

// The editor as the plug-in's framework base and the formats' host interfaces know it (IEditorView
// adds what tools drive). The framework base owns the editor once it is attached and deletes it in
// its own destructor; the editor library implements this base and never the reverse, so the
// framework base links no drawing code.
class IEditor {
 public:
  IEditor(IPlugBase* plug, int width, int height, int framesPerSecond)
      : plug_(plug), width_(width), height_(height), framesPerSecond_(framesPerSecond) {}
  virtual ~IEditor() = default;
  IEditor(const IEditor&) = delete;
  IEditor& operator=(const IEditor&) = delete;

  // Every control bound to parameter index takes the value (normalised when normalized is true).
  virtual void PushParameterToControls(int index, double value, bool normalized) = 0;
  // The current preset was switched, renamed or stored.
  virtual void PresetChanged() {}
  // From now on no tick, paint or event reaches a control: the plug-in calls it before it tears down
  // the members that the controls point to.
  virtual void CloseToTicksAndEvents() = 0;

  // The editor's window on the host's display, all on the host's UI thread. Attach shows the editor
  // as a child of the platform's window parent (an X11 window id or an HWND; 0: a top-level window of
  // its own, for tools), fully painted;
  // false when there is no display, parent is not a window or the editor is closed.
  virtual bool Attach(uint64_t parent) = 0;
  // Removes the window; the editor and its controls stay as they are.
  virtual void Detach() = 0;
  // The window's own id (X11 window or HWND), 0 while there is none (never attached, detached, or lost).
  virtual uint64_t GetWindow() = 0;
  // The X connection's descriptor while attached, else -1: call ReadEvents when it is readable.
  virtual int32_t GetXDescriptor() = 0;
  // Handles every event that arrived on the connection (mouse, exposure); drops a lost window.
  virtual void ReadEvents() = 0;
  // One timer tick (FramesPerSecond a second): the controls' idle ticks, then a repaint of the
  // changed controls, shown in the window when there is one.
  virtual void Tick() = 0;
  // Whether the platform's windows tick the editor on a timer of their own (Windows, whose hosts
  // offer no run loop); the host's idle calls then only read events.
  virtual bool WindowTicksItself() { return false; }
  // What such a window's timer calls for each tick instead of Tick itself (null: Tick), so that the
  // one who attached the editor hears of every tick.
  using TickCall = void (*)(void* context);
  virtual void SetWindowTickCall(TickCall call, void* context) { (void)call, (void)context; }

  IPlugBase* Plug() const { return plug_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int FramesPerSecond() const { return framesPerSecond_; }

 private:
  IPlugBase* plug_;
  int width_;
  int height_;
  int framesPerSecond_;
};

}  // namespace iplug

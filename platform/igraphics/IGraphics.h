#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/igraphics/EditorLayer.h"
#include "platform/igraphics/EditorWindow.h"
#include "platform/igraphics/FileDialog.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/Images.h"
#include "platform/igraphics/PopupMenuModel.h"
#include "platform/igraphics/Types.h"
#include "platform/iplug/EditorView.h"
#include "platform/lice/Surface.h"

namespace igraphics {

class PopupMenuLayer;

// The editor: its control list (which it owns), the drawing surface, the drawing calls the controls
// use, mouse and key dispatch, the timer tick, the layers drawn over the controls (an open popup
// menu, a notice) and the requests (popup menu, text editor, file dialog, web page) that hooks set
// by a host or a tool, a window, or the editor itself answer. Offscreen until attached to a window;
// it starts no thread: the host calls the tick and the event reading.
class IGraphics : public iplug::IEditorView {
 public:
  static constexpr int kDoubleClickMilliseconds = 400;
  static constexpr int kDoubleClickPixels = 4;
  static constexpr int kTooltipMilliseconds = 500;
  static constexpr const char* kWebPageNotice = "This web page could not be opened: ";

  IGraphics(iplug::IPlugBase* plug, int width, int height, int framesPerSecond);
  ~IGraphics() override;

  // The control list. AddControl appends and returns the index; InsertControlAtFront puts the
  // control at index 0, painted first.
  int AddControl(IControl* control);
  int InsertControlAtFront(IControl* control);
  int NControls() const { return static_cast<int>(controls_.size()); }
  IControl* GetControl(int index) const;
  int IndexOf(const IControl* control) const;
  // Lets the parameter's values reach the control (a control added before it named the parameter).
  void IndexParameter(IControl* control, int index);

  // The image registered under id, its size read from the header; an unknown or unreadable id gives
  // an empty image (drawn as nothing) and is recorded in the log.
  BitmapHandle LoadBitmapResource(int id, const char* fileName, int frames = 1);

  // Controls bound to the parameter take the value; unbound ones that show it are marked.
  void PushParameterToControls(int index, double value, bool normalized) override;
  // Marks the controls that show the current preset.
  void PresetChanged() override;
  void CloseToTicksAndEvents() override;
  bool IsClosed() const { return closed_.load(std::memory_order_acquire); }

  // Drawing, for the controls' Paint: every call keeps to the surface's clip and blends by the rule
  // of the drawing library, at a quarter while a greyed control paints.
  lice::Surface* GetDrawBitmap() { return &Surface(); }
  // The factor the painting control's drawing is weighted by (0.25 greyed, else 1).
  double PaintFactor() const { return paintFactor_; }
  // Frame (1..frames) of bitmap with its top-left corner at dest's; opaque blends copy.
  bool DrawBitmap(const BitmapHandle& bitmap, const PixelRect& dest, int frame, const DrawBlend* blend);
  // The part of the image that fits dest, taken from (srcX, srcY), blended by the image's alpha.
  bool DrawBitmapRegion(const BitmapHandle& bitmap, const PixelRect& dest, int srcX, int srcY,
                        const DrawBlend* blend);
  // Fills rect by the colour's alpha: an all-zero colour changes nothing.
  bool FillArea(const ArgbColor& colour, const PixelRect& rect);
  bool DrawTextInRect(const TextStyle& style, const char* text, const PixelRect& rect, bool measure = false);
  bool PaintTriangle(const ArgbColor& colour, int x1, int y1, int x2, int y2, int x3, int y3,
                     const DrawBlend* blend);

  // Requests. Hooks answer first, then the window; with neither the request is declined. Every one is
  // logged with its answer.
  // Shows the menu anchored at anchor (it opens below, above or beside it). The answer reaches
  // caller's PopupMenuClosed: at once when a hook or the window answers, else once the menu the
  // editor draws over its controls is chosen from or dismissed; meanwhile events keep coming.
  void ShowPopupMenu(const PopupMenuModel& menu, const PixelRect& anchor, IControl* caller);
  // The popup menu open in the editor, or null.
  PopupMenuLayer* OpenPopupMenu() const;
  // A one-line editor over rect; the entered text, cut to the control's entry limit, goes to the
  // control's TextEntered: at once when a hook or the window answers, else once the box the editor
  // draws over its controls is accepted with Enter (Escape or a press outside cancels).
  void ShowTextEditor(IControl* control, const TextStyle& style, const PixelRect& rect, const char* initial,
                      int paramIdx = -1);
  // A file to open or save: a hook answers at once, then a window whose dialogs are the platform's
  // own; otherwise the editor's own dialog opens as a layer over the controls (offscreen too) and
  // answers once the user chose or cancelled, while the host's events and ticks go on. chosen gets
  // the full path ("" when cancelled, or when a dialog is open already); the message it returns for
  // a file it could not read or write is logged, and the editor's dialog shows it and stays open
  // (after the platform's dialog a notice shows it).
  void ChooseFile(const FileRequest& request, FileChosen chosen);
  // A place the file dialog offers after "Home" and "Last folder".
  void AddFilePlace(const std::string& name, const std::string& path);
  // The file dialog open in the editor, or null.
  FileDialog* OpenFileDialog() const;
  // The folder of the last file chosen through the editor, kept for the editor's life.
  const std::string& LastFolder() const { return lastFolder_; }
  // Asks the window for the clipboard's text, which reaches the top modal layer (a paste); nothing
  // offscreen.
  void RequestClipboardText();
  void OnClipboardText(const std::string& text);
  // False when the page did not open; the editor then shows a notice saying so.
  bool OpenWebPage(const char* address);
  // The window's opener failed later on: logged and told in a notice.
  void WebPageFailed(const std::string& address);
  // A short notice along the editor's bottom for a few seconds (replacing one shown).
  void ShowNotice(const std::string& text);
  // The notice shown, or empty.
  std::string NoticeText() const;
  void CloseNotice();
  // Adds a line to the log (failed saves and loads, missing images).
  void Log(const std::string& line);
  std::vector<std::string> LogLines() const;

  // Mouse-over handling and tooltips (shown in a window only).
  void EnableTooltips(bool enable) { tooltips_ = enable; }
  bool TooltipsEnabled() const { return tooltips_; }
  // Every control bound to a parameter gets the parameter's name as its tooltip.
  void AssignParamNameToolTips();
  // The control under (x, y) whose tooltip shows, or -1.
  int TooltipControlAt(int x, int y) const;

  // Layers over the controls, painted after them in the order opened. The topmost modal layer takes
  // every mouse event and key; opening one ends the gesture of the control that took the press.
  void OpenLayer(std::unique_ptr<EditorLayer> layer);
  // Takes the layer away at once; it is destroyed once the event in hand is done.
  void CloseLayer(EditorLayer* layer);
  int NLayers() const { return static_cast<int>(layers_.size()); }
  EditorLayer* GetLayer(int index) const;
  EditorLayer* TopModalLayer() const;
  // Schedules a repaint of area (a layer that changed); a window shows it once the events read are
  // handled, offscreen the next tick paints it.
  void InvalidateArea(const PixelRect& area);

  // Mouse events in editor coordinates; outside the editor they are ignored unless a layer takes
  // them.
  void OnMouseDown(int x, int y, const MouseModifiers& mod);
  void OnMouseUp(int x, int y, const MouseModifiers& mod);
  void OnMouseDrag(int x, int y, const MouseModifiers& mod);
  void OnMouseDblClick(int x, int y, const MouseModifiers& mod);
  void OnMouseWheel(int x, int y, const MouseModifiers& mod, double delta);
  // The pointer moved with no button held.
  void OnMouseOver(int x, int y);
  // A key press; false when nothing used it.
  bool OnKeyDown(const KeyEvent& key);
  // The topmost visible, not greyed control at (x, y) that takes the mouse, or -1.
  int ControlAt(int x, int y) const;
  int CapturedControl() const { return capture_; }

  // The window: a child of a host's window or, for parent 0, a top-level window.
  bool Attach(uint64_t parent) override;
  void Detach() override;
  uint64_t GetWindow() override;
  int32_t GetXDescriptor() override;
  void ReadEvents() override;
  void Tick() override;
  bool WindowTicksItself() override { return EditorWindowsTickThemselves(); }
  void SetWindowTickCall(TickCall call, void* context) override {
    tickCall_ = call;
    tickContext_ = context;
  }
  // The window's own timer: the tick call when one is set, else a plain tick.
  void OnWindowTimer();

  // What tools drive (iplug::IEditorView).
  bool Open() override;
  void Close() override;
  void PaintAll() override;
  void MouseDown(int32_t x, int32_t y, int32_t flags) override;
  void MouseUp(int32_t x, int32_t y, int32_t flags) override;
  void MouseMove(int32_t x, int32_t y, int32_t flags) override;
  void MouseDoubleClick(int32_t x, int32_t y, int32_t flags) override;
  void MouseWheel(int32_t x, int32_t y, int32_t flags, double delta) override;
  bool KeyDown(int32_t key, const char* text, int32_t flags) override;
  void SetHooks(const iplug::EditorHooks* hooks) override;
  const uint32_t* GetPixels() override { return Surface().Pixels(); }
  int32_t GetPageTab(const char* page) override;
  int32_t GetControlCount() override { return NControls(); }
  bool GetControlInfo(int32_t index, iplug::EditorControlInfo* info) override;
  int32_t GetLogCount() override;
  bool GetLogLine(int32_t index, char* text, int32_t size) override;
  int32_t GetImageCount() override;
  bool GetImageInfo(int32_t index, iplug::EditorImageInfo* info) override;

  bool HasWindow() const { return window_ != nullptr; }

  // Repaints area: cleared to black, then every visible control meeting it paints in list order,
  // each clipped to its own area within area.
  void PaintRegion(const PixelRect& area);

 private:
  static MouseModifiers ModifiersOf(int32_t flags);
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }
  void DropLostWindow();
  // Paints and shows what the layers changed while events were handled.
  void ShowLayerChanges();
  void ReleaseClosedLayers() { closedLayers_.clear(); }
  // Gives every modal layer its answer of nothing and drops every layer.
  void DismissLayers();
  // Whether a modal layer is open, and so whether the window should take the keys.
  void UpdateKeyFocus();
  lice::Surface& Surface();
  void IndexParameters(IControl* control);

  lice::Surface surface_;
  std::vector<std::unique_ptr<IControl>> controls_;
  // The controls each parameter's value reaches, bound to it or showing it, so pushing a value to
  // the editor looks at a handful of controls, not the whole list.
  std::vector<std::vector<IControl*>> parameterControls_;
  std::atomic<bool> closed_{false};
  double paintFactor_ = 1.0;
  int capture_ = -1;
  bool pressing_ = false;
  std::vector<std::unique_ptr<EditorLayer>> layers_;
  std::vector<std::unique_ptr<EditorLayer>> closedLayers_;
  PixelRect layerDirty_;
  int lastX_ = 0;
  int lastY_ = 0;
  bool tooltips_ = false;
  iplug::EditorHooks hooks_{};
  mutable std::mutex logMutex_;
  std::vector<std::string> log_;
  std::unique_ptr<EditorWindow> window_;
  TickCall tickCall_ = nullptr;
  void* tickContext_ = nullptr;
  std::string lastFolder_;
  std::vector<FilePlace> filePlaces_;
};

}  // namespace igraphics

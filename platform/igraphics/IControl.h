#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/igraphics/Types.h"

namespace iplug {
class IPlugBase;
}

namespace igraphics {

class IGraphics;
class PopupMenuModel;

// One control of the editor: a rectangle, an optional parameter, a value 0..1 and the flags the
// editor reads on every tick. The value and the flags are atomic words, so any thread (the audio
// block's included) may set a value, mark a control changed, hide or grey it; the editor thread
// paints it and hands it the mouse.
class IControl {
 public:
  static constexpr int kDefaultTextEntryLength = 7;

  IControl(iplug::IPlugBase* plug, const PixelRect& rect, int paramIdx = -1, const DrawBlend& blend = {});
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // Draws the control; called on the editor thread with the surface clipped to what is repainted.
  virtual bool Paint(IGraphics* graphics) {
    (void)graphics;
    return true;
  }
  virtual void MouseDown(int x, int y, const MouseModifiers* mod) { (void)x, (void)y, (void)mod; }
  virtual void MouseUp(int x, int y, const MouseModifiers* mod) { (void)x, (void)y, (void)mod; }
  virtual void MouseDrag(int x, int y, int dX, int dY, const MouseModifiers* mod) {
    (void)x, (void)y, (void)dX, (void)dY, (void)mod;
  }
  // A second press within the double-click time; by default one more press.
  virtual void MouseDoubleClick(int x, int y, const MouseModifiers* mod) { MouseDown(x, y, mod); }
  virtual void MouseWheel(int x, int y, const MouseModifiers* mod, double delta) {
    (void)x, (void)y, (void)mod, (void)delta;
  }
  // Every editor timer tick, before the repaint.
  virtual void IdleTick() {}
  // The popup menu that the control asked for closed: the model with the chosen entry, or null when
  // nothing was chosen.
  virtual void PopupMenuClosed(PopupMenuModel* menu) { (void)menu; }
  // The text of the one-line editor that the control opened.
  virtual void TextEntered(const char* text) { (void)text; }
  // Whether a press, a wheel turn or a double click may go to this control.
  virtual bool TakesMouse() const { return true; }

  // The parameter's value reaches the control (normalised) without going back to the plug-in.
  virtual void SetValueFromPlug(double value);
  // Limits the value to 0..1 and schedules a repaint; with push on a control bound to a parameter it
  // also sets the parameter through the plug-in (which applies it before returning).
  void MarkChanged(bool push = false);
  // Whether the control waits for a repaint; asking clears the mark.
  virtual bool TakeDirty() { return dirty_.exchange(false, std::memory_order_acq_rel); }
  bool IsDirty() const { return dirty_.load(std::memory_order_acquire); }

  // The area the control paints and repaints: its rectangle unless it draws beyond it.
  virtual PixelRect DrawArea() const { return rect_; }

  double GetValue() const { return value_.load(std::memory_order_relaxed); }
  void SetValue(double value) { value_.store(value, std::memory_order_relaxed); }
  int ParamIdx() const { return paramIdx_; }
  const PixelRect& GetRECT() const { return rect_; }
  void SetRECT(const PixelRect& rect) { rect_ = rect; }
  const DrawBlend& Blend() const { return blend_; }

  // Hides or shows the control and marks it for repainting.
  void SetHidden(bool hidden);
  bool IsHidden() const { return hidden_.load(std::memory_order_relaxed); }
  // A greyed control paints at a quarter and takes no mouse.
  void GrayOut(bool greyed);
  bool IsGrayed() const { return greyed_.load(std::memory_order_relaxed); }

  void SetTooltip(const char* text) { tooltip_ = text != nullptr ? text : ""; }
  const std::string& GetTooltip() const { return tooltip_; }
  void SetTextEntryLength(int length) { textEntryLength_ = length; }
  int GetTextEntryLength() const { return textEntryLength_; }
  // The text a tool lists for the control; empty for controls without one.
  virtual std::string DescribeText() const { return {}; }

  // An unbound control that shows a parameter's value, or the current preset, names it here; the
  // editor then marks it when that value reaches the controls or a preset is switched.
  void ShowParameter(int index);
  bool ShowsParameter(int index) const;
  const std::vector<int>& ShownParameters() const { return shownParams_; }
  void ShowPreset() { showsPreset_ = true; }
  bool ShowsPreset() const { return showsPreset_; }

  iplug::IPlugBase* GetPlug() const { return plug_; }
  IGraphics* GetGUI() const { return graphics_; }
  // Set once the editor took the control.
  void SetGUI(IGraphics* graphics) { graphics_ = graphics; }

 protected:
  iplug::IPlugBase* plug_;
  IGraphics* graphics_ = nullptr;
  PixelRect rect_;
  int paramIdx_;
  DrawBlend blend_;
  std::atomic<double> value_{0.0};

 private:
  std::atomic<bool> dirty_{true};
  std::atomic<bool> hidden_{false};
  std::atomic<bool> greyed_{false};
  std::string tooltip_;
  std::vector<int> shownParams_;
  bool showsPreset_ = false;
  int textEntryLength_ = kDefaultTextEntryLength;
};

}  // namespace igraphics

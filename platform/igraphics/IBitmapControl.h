#pragma once

#include "platform/igraphics/IControl.h"
#include "platform/igraphics/Images.h"

namespace igraphics {

// Paints one frame of its image at (x, y): frame 1 + round((frames - 1) x value), frames stacked
// from top to bottom. An opaque blend copies the pixels; every other blend uses their alpha.
class IBitmapControl : public IControl {
 public:
  IBitmapControl(iplug::IPlugBase* plug, int x, int y, int paramIdx, const BitmapHandle& bitmap,
                 const DrawBlend& blend = {});
  IBitmapControl(iplug::IPlugBase* plug, int x, int y, const BitmapHandle& bitmap,
                 const DrawBlend& blend = {})
      : IBitmapControl(plug, x, y, -1, bitmap, blend) {}

  bool Paint(IGraphics* graphics) override;
  // A plain image takes the mouse only when bound to a parameter.
  bool TakesMouse() const override { return paramIdx_ >= 0; }

  const BitmapHandle& Bitmap() const { return bitmap_; }
  // The frame (1..frames) that the value shows.
  int FrameOfValue() const;

 protected:
  BitmapHandle bitmap_;
};

// An image whose press advances the value by 1 / (frames - 1), back to 0 after 1; a double click is
// one more press.
class ISwitchControl : public IBitmapControl {
 public:
  using IBitmapControl::IBitmapControl;

  void MouseDown(int x, int y, const MouseModifiers* mod) override;
  bool TakesMouse() const override { return true; }
};

// A momentary switch: the press shows the pressed frame (value 1) and the release returns to 0.
class IContactControl : public ISwitchControl {
 public:
  using ISwitchControl::ISwitchControl;

  void MouseDown(int x, int y, const MouseModifiers* mod) override;
  void MouseUp(int x, int y, const MouseModifiers* mod) override;
};

}  // namespace igraphics

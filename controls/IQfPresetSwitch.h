#pragma once

#include "platform/igraphics/IBitmapControl.h"

// Steps the current program by one (ten with the right button); a step beyond the list loads
// nothing, and the host is told all the same.
class IQfPresetSwitch : public igraphics::IContactControl {
 public:
  enum Direction { kPrevious = 0, kNext = 1 };

  IQfPresetSwitch(iplug::IPlugBase* plug, int x, int y, const igraphics::BitmapHandle& bitmap, int direction);

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;

 private:
  int direction;
};

#pragma once

#include "platform/igraphics/IBitmapControl.h"

// A stepper of a choice parameter: each press sets the next or previous of its N states (a right
// click ten states on, stopping at either end); at the last or first state it wraps or stays.
class IQfModeSwitch : public igraphics::IContactControl {
 public:
  enum Direction { kPrevious = 0, kNext = 1 };

  // liveSlot is the parameter's field in the plug-in's live record, read at every press.
  IQfModeSwitch(iplug::IPlugBase* plug, int x, int y, const igraphics::BitmapHandle& bitmap, int parameter,
                int stateCount, const double* liveSlot, bool wraps, int direction);

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;

  // The value a press sets from the live value v.
  double NextValue(double v, bool rightButton) const;

 private:
  int parameter;
  int stateCount;
  const double* liveSlot;
  bool wraps;
  int direction;
};

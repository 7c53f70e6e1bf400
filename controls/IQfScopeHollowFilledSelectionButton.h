#pragma once

#include "controls/IQfWaveDrawer.h"
#include "platform/igraphics/IBitmapControl.h"

// Steps the oscilloscope through its draw modes: lines, filled, bars, lines, ...; its three frames
// show the mode.
class IQfScopeHollowFilledSelectionButton : public igraphics::ISwitchControl {
 public:
  IQfScopeHollowFilledSelectionButton(iplug::IPlugBase* plug, IQfWaveDrawer* waveDrawer, int x, int y,
                                      const igraphics::BitmapHandle& bitmap);

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;

 private:
  IQfWaveDrawer* waveDrawer;
};

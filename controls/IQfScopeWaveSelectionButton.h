#pragma once

#include "controls/IQfWaveDrawer.h"
#include "platform/igraphics/IBitmapControl.h"

// Shows or hides one trace of the oscilloscope; starts in the trace's state.
class IQfScopeWaveSelectionButton : public igraphics::ISwitchControl {
 public:
  IQfScopeWaveSelectionButton(iplug::IPlugBase* plug, IQfWaveDrawer* waveDrawer, int x, int y,
                              const igraphics::BitmapHandle& bitmap, int trace);

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;

  bool Shown() const { return shown; }

 private:
  IQfWaveDrawer* waveDrawer;
  int trace;
  bool shown;
};

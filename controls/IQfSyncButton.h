#pragma once

#include "controls/PluginOperations.h"
#include "platform/igraphics/IBitmapControl.h"

// Syncs an LFO to the host's tempo, or tunes the ring modulator to the last note times a factor that
// doubles with every press: 1, 2, 4, ... 32, then 1 again. The factor is the button's own.
class IQfSyncButton : public igraphics::ISwitchControl {
 public:
  enum Target { kRingModulator = 0, kLfo1 = 1, kLfo2 = 2, kLfo3 = 3 };
  static constexpr double kMaxFactor = 32.0;

  IQfSyncButton(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
                const igraphics::BitmapHandle& bitmap, int target);

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;
  void MouseUp(int x, int y, const igraphics::MouseModifiers* mod) override;

  double Factor() const { return factor; }

 private:
  PluginOperations* plugin;
  double factor = 1.0;
  int target;
};

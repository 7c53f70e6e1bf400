#pragma once

#include "controls/PluginOperations.h"
#include "platform/igraphics/IBitmapControl.h"

// Copies the volume envelope's attack, decay, sustain, release and duration to the filter envelope
// or back; velocity and amount stay.
class IQfArrowActionButton : public igraphics::IContactControl {
 public:
  enum Direction { kVolumeToFilter = 0, kFilterToVolume = 1 };
  static constexpr int kVolumeEnvelopeFirst = 63;  // EnvAttack .. EnvDuration
  static constexpr int kFilterEnvelopeFirst = 70;  // FilterAttack .. FilterDuration
  static constexpr int kCopiedCount = 5;

  IQfArrowActionButton(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
                       const igraphics::BitmapHandle& bitmap, int direction);

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;

 private:
  PluginOperations* plugin;
  int direction;
};

#pragma once

#include "controls/PluginOperations.h"
#include "platform/igraphics/IBitmapControl.h"

// Restores the current distortion type's own curve in both distortion units.
class IQfRestoreCurveButton : public igraphics::IContactControl {
 public:
  // The command that restores the distortion type's own curve.
  static constexpr int32_t kRestoreCurve = 0;

  IQfRestoreCurveButton(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
                        const igraphics::BitmapHandle& bitmap);

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;

 private:
  PluginOperations* plugin;
};

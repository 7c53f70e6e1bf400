/*
 * Declares a press button that keeps the plug-in pointer it is given and uses it on each press to
 * clear the peaks shown as the maximum level.
 */
#pragma once

#include "controls/PluginOperations.h"
#include "platform/igraphics/IBitmapControl.h"

// Sets the maximum output level back to nothing.
class IQfResetButton : public igraphics::IContactControl {
 public:
  IQfResetButton(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
                 const igraphics::BitmapHandle& bitmap);

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;

 private:
  PluginOperations* plugin;
};

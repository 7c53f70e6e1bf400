#pragma once

#include "controls/PluginOperations.h"
#include "platform/igraphics/IBitmapControl.h"

// Zooms the scope in or out by one step (four with the right button).
class IQfZoomSwitch : public igraphics::IContactControl {
 public:
  IQfZoomSwitch(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
                const igraphics::BitmapHandle& bitmap, bool minus);

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;

 private:
  PluginOperations* plugin;
  bool minus;
};

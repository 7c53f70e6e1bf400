/*
 * Declares a switch that holds its own frozen flag, false at construction; each press flips the
 * flag and forwards it to the plug-in, and Frozen reads it back.
 */
#pragma once

#include "controls/PluginOperations.h"
#include "platform/igraphics/IBitmapControl.h"

// Freezes the scope's history or lets it run on.
class IQfFreezeButton : public igraphics::ISwitchControl {
 public:
  IQfFreezeButton(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
                  const igraphics::BitmapHandle& bitmap);

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;

  bool Frozen() const { return frozen; }

 private:
  PluginOperations* plugin;
  bool frozen = false;
};

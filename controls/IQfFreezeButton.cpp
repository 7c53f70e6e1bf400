/*
 * A two-state switch that flips its own frozen flag on each press, passes it to the plug-in's
 * scope freeze when there is one, and shows the matching frame.
 */
#include "controls/IQfFreezeButton.h"

IQfFreezeButton::IQfFreezeButton(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
                                 const igraphics::BitmapHandle& bitmap)
    : igraphics::ISwitchControl(plug, x, y, bitmap), plugin(plugin) {}

void IQfFreezeButton::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  frozen = !frozen;
  if (plugin != nullptr) plugin->SetScopeFrozen(frozen);
  SetValue(frozen ? 1.0 : 0.0);
  MarkChanged(true);
}

/*
 * A contact switch whose every press asks the plug-in to zoom the scope, in unless minus is set;
 * the control keeps no zoom state of its own.
 */
#include "controls/IQfZoomSwitch.h"

IQfZoomSwitch::IQfZoomSwitch(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
                             const igraphics::BitmapHandle& bitmap, bool minus)
    : igraphics::IContactControl(plug, x, y, bitmap), plugin(plugin), minus(minus) {}

void IQfZoomSwitch::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y;
  SetValue(1.0);
  const double steps = mod != nullptr && mod->right ? 4.0 : 1.0;
  if (plugin != nullptr) plugin->ZoomScope(!minus, steps);
  MarkChanged(true);
}

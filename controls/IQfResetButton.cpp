/*
 * A press shows the pressed frame, marks the control for redraw and, when a plug-in is given, asks
 * it to clear its recorded peaks.
 */
#include "controls/IQfResetButton.h"

IQfResetButton::IQfResetButton(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
                               const igraphics::BitmapHandle& bitmap)
    : igraphics::IContactControl(plug, x, y, bitmap), plugin(plugin) {}

void IQfResetButton::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  SetValue(1.0);
  MarkChanged(true);
  if (plugin != nullptr) plugin->ResetPeaks();
}

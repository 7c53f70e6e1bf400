/*
 * A text label that passes wheel turns on to the plug-in's scope zoom.
 */
#include "controls/IZoomTextControl.h"

#include <cmath>

IZoomTextControl::IZoomTextControl(iplug::IPlugBase* plug, PluginOperations* plugin,
                                   const igraphics::PixelRect& rect, const igraphics::TextStyle& style,
                                   const char* text)
    : igraphics::ITextControl(plug, rect, style, text), plugin(plugin) {}

void IZoomTextControl::MouseWheel(int x, int y, const igraphics::MouseModifiers* mod, double delta) {
  (void)x, (void)y, (void)mod;
  // The sign of delta picks the direction and its size the number of steps; without a plug-in the
  // wheel does nothing.
  if (plugin != nullptr) plugin->ZoomScope(delta > 0.0, std::fabs(delta));
}

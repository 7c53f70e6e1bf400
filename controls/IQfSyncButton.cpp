/*
 * A momentary switch. A press sends the target and the current factor to the plug-in, then doubles
 * the factor for the next press; the release restores the unpressed frame.
 */
#include "controls/IQfSyncButton.h"

IQfSyncButton::IQfSyncButton(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
                             const igraphics::BitmapHandle& bitmap, int target)
    : igraphics::ISwitchControl(plug, x, y, bitmap), plugin(plugin), target(target) {}

void IQfSyncButton::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  SetValue(1.0);
  if (plugin != nullptr) plugin->SyncToTempo(target, factor);
  factor *= 2.0;
  // 64 exceeds 32, so after 32 is sent the factor restarts at 1.
  if (factor > kMaxFactor) factor = 1.0;
  MarkChanged(true);
}

void IQfSyncButton::MouseUp(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  SetValue(0.0);
  MarkChanged(true);
}

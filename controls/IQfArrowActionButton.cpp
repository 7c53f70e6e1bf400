/*
 * A contact button that, on each press, copies five consecutive envelope parameters from one
 * envelope's block to the other's. It reads the live values through PluginOperations and writes
 * them through the plug's editor path, and the direction given at construction picks the source
 * and destination.
 */
#include "controls/IQfArrowActionButton.h"

#include "platform/iplug/IPlugBase.h"

IQfArrowActionButton::IQfArrowActionButton(iplug::IPlugBase* plug, PluginOperations* plugin, int x, int y,
                                           const igraphics::BitmapHandle& bitmap, int direction)
    : igraphics::IContactControl(plug, x, y, bitmap), plugin(plugin), direction(direction) {}

void IQfArrowActionButton::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  // The button shows pressed and is marked for repaint before the null checks, so a press without
  // a plug-in still repaints.
  SetValue(1.0);
  MarkChanged(true);
  if (plugin == nullptr || plug_ == nullptr) return;
  const bool toFilter = direction == kVolumeToFilter;
  const int from = toFilter ? kVolumeEnvelopeFirst : kFilterEnvelopeFirst;
  const int to = toFilter ? kFilterEnvelopeFirst : kVolumeEnvelopeFirst;
  // All read first: setting one parameter may change no other, but the copy stays a copy.
  double values[kCopiedCount];
  for (int i = 0; i < kCopiedCount; ++i) values[i] = plugin->LiveValue(from + i);
  for (int i = 0; i < kCopiedCount; ++i) plug_->SetParameterFromEditor(to + i, values[i]);
}

/*
 * Reloads the current program by switching to its own index, then tells the host of a program
 * change.
 */
#include "controls/IQfRestorePresetButton.h"

#include "platform/iplug/IPlugBase.h"

void IQfRestorePresetButton::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  SetValue(1.0);
  MarkChanged(true);
  if (plug_ == nullptr) return;
  plug_->SwitchToPreset(plug_->GetCurrentPresetIdx());
  plug_->NotifyHostProgramChange();
}

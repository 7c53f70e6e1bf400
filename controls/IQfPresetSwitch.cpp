/*
 * A press moves the plug to the program one or ten away, then notifies the host of a program
 * change and of all parameters.
 */
#include "controls/IQfPresetSwitch.h"

#include "platform/iplug/IPlugBase.h"

IQfPresetSwitch::IQfPresetSwitch(iplug::IPlugBase* plug, int x, int y, const igraphics::BitmapHandle& bitmap,
                                 int direction)
    : igraphics::IContactControl(plug, x, y, bitmap), direction(direction) {}

void IQfPresetSwitch::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y;
  const int step = mod != nullptr && mod->right ? 10 : 1;
  SetValue(1.0);
  if (plug_ != nullptr) {
    const int current = plug_->GetCurrentPresetIdx();
    // For example, from program 3 a right click forward asks for 13 and a left click back asks for
    // 2.
    plug_->SwitchToPreset(direction == kNext ? current + step : current - step);
    plug_->NotifyHostProgramChange();
    plug_->NotifyHostAllParameters();
  }
  MarkChanged(true);
}

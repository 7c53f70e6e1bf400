#pragma once

#include "platform/igraphics/IBitmapControl.h"

// Reloads the current program's stored state, dropping the edits made since.
class IQfRestorePresetButton : public igraphics::IContactControl {
 public:
  using igraphics::IContactControl::IContactControl;

  void MouseDown(int x, int y, const igraphics::MouseModifiers* mod) override;
};

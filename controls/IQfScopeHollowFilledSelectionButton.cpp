/*
 * A three-frame switch that cycles the wave drawer's draw mode through 0, 1 and 2. It shows the
 * mode as a value of mode × 0.5, so the frames read 0, 0.5 and 1.
 */
#include "controls/IQfScopeHollowFilledSelectionButton.h"

namespace {

constexpr int32_t kDrawModes = 3;
constexpr double kValuePerMode = 0.5;

}  // namespace

IQfScopeHollowFilledSelectionButton::IQfScopeHollowFilledSelectionButton(
    iplug::IPlugBase* plug, IQfWaveDrawer* waveDrawer, int x, int y, const igraphics::BitmapHandle& bitmap)
    : igraphics::ISwitchControl(plug, x, y, bitmap), waveDrawer(waveDrawer) {
  // Starts on the drawer's current mode, so the frame matches before any press.
  if (waveDrawer != nullptr) SetValue(waveDrawer->GetDrawMode() * kValuePerMode);
}

void IQfScopeHollowFilledSelectionButton::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  if (waveDrawer == nullptr) return;
  // From mode 2 the modulo returns to 0.
  const int32_t mode = (waveDrawer->GetDrawMode() + 1) % kDrawModes;
  waveDrawer->SetDrawMode(mode);
  // The drawer is marked as well, so the scope redraws in the new mode.
  waveDrawer->MarkChanged();
  SetValue(mode * kValuePerMode);
  MarkChanged(true);
}

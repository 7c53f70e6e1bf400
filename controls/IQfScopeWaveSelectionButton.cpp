/*
 * A toggle for one scope trace. It starts from the drawer's shown state for that trace, or hidden
 * without a drawer. Each press flips its own flag, shows the matching frame and passes the flag to
 * the drawer.
 */
#include "controls/IQfScopeWaveSelectionButton.h"

IQfScopeWaveSelectionButton::IQfScopeWaveSelectionButton(iplug::IPlugBase* plug, IQfWaveDrawer* waveDrawer,
                                                         int x, int y, const igraphics::BitmapHandle& bitmap,
                                                         int trace)
    : igraphics::ISwitchControl(plug, x, y, bitmap),
      waveDrawer(waveDrawer),
      trace(trace),
      shown(waveDrawer != nullptr && waveDrawer->TraceShown(trace)) {
  SetValue(shown ? 1.0 : 0.0);
}

void IQfScopeWaveSelectionButton::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y, (void)mod;
  // The flag is the button's own, so a change made to the drawer elsewhere is not read back here.
  shown = !shown;
  SetValue(shown ? 1.0 : 0.0);
  if (waveDrawer != nullptr) {
    waveDrawer->SetTraceShown(trace, shown);
    // Redrawn at once, also while no audio block marks the scope.
    waveDrawer->MarkChanged();
  }
  MarkChanged(true);
}

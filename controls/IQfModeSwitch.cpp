/*
 * A press button that steps a choice parameter. It reads the normalised value from the live slot
 * and maps it to state k of stateCount through RoundChoice. It then computes the value of the
 * neighbouring state and sends it to the plug through SetParameterFromEditor.
 */
#include "controls/IQfModeSwitch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ChoiceRounding.h"
#include "platform/iplug/IPlugBase.h"

namespace {

constexpr int kRightClickStates = 10;

}  // namespace

IQfModeSwitch::IQfModeSwitch(iplug::IPlugBase* plug, int x, int y, const igraphics::BitmapHandle& bitmap,
                             int parameter, int stateCount, const double* liveSlot, bool wraps, int direction)
    : igraphics::IContactControl(plug, x, y, bitmap),
      parameter(parameter),
      stateCount(stateCount),
      liveSlot(liveSlot),
      wraps(wraps),
      direction(direction) {}

double IQfModeSwitch::NextValue(double v, bool rightButton) const {
  // With fewer than two states there is nothing to step, and last would be 0, a divisor below.
  if (stateCount < 2) return 0.0;
  // A live value that is no number or lies outside 0..1 steps from the nearest valid state.
  v = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
  const int last = stateCount - 1;
  const int k = Quillfen::RoundChoice(v, {last, Quillfen::ChoiceRounding::kClamped});
  const bool next = direction == kNext;
  if (rightButton) {
    // For example, with 12 states (last 11) and k = 5, next gives 15/11, which clamps to 1.0, and
    // previous gives -5/11, which clamps to 0.
    const double w = static_cast<double>(next ? k + kRightClickStates : k - kRightClickStates) / last;
    return std::clamp(w, 0.0, 1.0);
  }
  // At the end without wrapping, v itself is returned, so the value stays where it is.
  if (next) return k == last ? (wraps ? 0.0 : v) : static_cast<double>(k + 1) / last;
  return k == 0 ? (wraps ? 1.0 : v) : static_cast<double>(k - 1) / last;
}

void IQfModeSwitch::MouseDown(int x, int y, const igraphics::MouseModifiers* mod) {
  (void)x, (void)y;
  SetValue(1.0);
  const double v = liveSlot != nullptr ? *liveSlot : 0.0;
  const double w = NextValue(v, mod != nullptr && mod->right);
  MarkChanged(true);
  // Set also when unchanged: the parameter is applied again.
  if (plug_ != nullptr && parameter >= 0 && parameter < plug_->NParams())
    plug_->SetParameterFromEditor(parameter, w);
}

/*
 * Keeps three parameter sets: the target, the values in force and the start of the glide.
 * ApplyParameters either applies the first set at once or starts a glide. StepGlide moves the
 * values in force one sample toward the target, and every change ends in the subclass's Redesign.
 */
#include "platform/dspfilters/Filter.h"

#include <algorithm>
#include <cmath>

namespace Dsp {

int Filter::FindParameterIndex(int id) const {
  // If two parameters share an id, the later one is found.
  for (int i = ParameterCount() - 1; i >= 0; --i)
    if (ParameterInfoAt(i).id == id) return i;
  return -1;
}

void Filter::LoadDefaults() {
  Params defaults;
  for (int i = 0; i < ParameterCount(); ++i) defaults[i] = ParameterInfoAt(i).DefaultValue();
  // The applied flag stays false, so the first ApplyParameters still takes effect at once rather
  // than gliding from these defaults.
  target = inForce = defaults;
  Redesign();
}

bool Filter::ApplyParameters(const Params& params) {
  // Every value is checked before any state changes, so a refused set leaves the filter as it was.
  for (int i = 0; i < ParameterCount(); ++i)
    if (!std::isfinite(params[i])) return false;
  target = params;
  if (!applied) {
    applied = true;
    inForce = params;
    gliding = false;
    Redesign();
    return true;
  }
  // During a glide, a new set restarts the glide even when it equals the values in force.
  if (!gliding && SameValues(params, inForce)) return true;  // nothing to glide to
  // The glide restarts from the values now in force, so the design does not jump.
  glideFrom = inForce;
  glidePosition = 0;
  glideLength = transitionLength;
  gliding = true;
  return true;
}

bool Filter::SameValues(const Params& a, const Params& b) const {
  for (int i = 0; i < ParameterCount(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool Filter::AssignParameterById(int id, double nativeValue) {
  const int index = FindParameterIndex(id);
  if (index < 0) return false;
  Params params = target;
  params[index] = nativeValue;
  return ApplyParameters(params);
}

bool Filter::SetParameterAtOnce(int id, double nativeValue) {
  const int index = FindParameterIndex(id);
  if (index < 0 || !std::isfinite(nativeValue)) return false;
  if (!applied) {
    Params params = target;
    params[index] = nativeValue;
    return ApplyParameters(params);
  }
  // Returns early with nothing to redesign when every copy already holds the value.
  if (target[index] == nativeValue && inForce[index] == nativeValue &&
      (!gliding || glideFrom[index] == nativeValue))
    return true;
  target[index] = nativeValue;
  inForce[index] = nativeValue;
  // The glide start is set as well, so interpolation keeps this value fixed while the others move.
  glideFrom[index] = nativeValue;
  Redesign();
  return true;
}

void Filter::SetTransitionLength(int samples) {
  transitionLength = std::max(samples, 1);
  if (gliding) {
    glideFrom = inForce;
    glidePosition = 0;
    glideLength = transitionLength;
  }
}

void Filter::EndGlide() {
  if (!gliding) return;
  inForce = target;
  gliding = false;
  Redesign();
}

void Filter::StepGlide() {
  ++glidePosition;
  // For example, with a length of 512 the target is in force exactly at position 512.
  if (glidePosition >= glideLength) {
    inForce = target;  // exactly the goal, whatever the rounding on the way
    gliding = false;
  } else {
    // For example, position 256 of 512 gives t = 0.5, halfway between the start and the target.
    const double t = static_cast<double>(glidePosition) / glideLength;
    for (int i = 0; i < ParameterCount(); ++i) inForce[i] = glideFrom[i] + (target[i] - glideFrom[i]) * t;
  }
  Redesign();
}

}  // namespace Dsp

#include "engine/core/AudioProcessingUnit.h"

#include <algorithm>

namespace Quillfen {

void AudioProcessingUnit::SetBypass(bool bypassed) {
  if (bypassed == bypass) return;
  bypass = bypassed;
  // A switch restarts the fade from its end point: it jumps rather than reverses.
  if (bypassed) {
    mixStep = -0.002;
    mix = 1.0 + mixStep;
  } else {
    mixStep = 0.002;
    mix = 0.0 + mixStep;
  }
}

}  // namespace Quillfen

#pragma once

#include <algorithm>

namespace Quillfen {

// Base of the effect units and of a voice's building blocks: the sample rate and a bypass that
// crossfades. Switching the bypass starts a fade that StepMix advances by 0.002 per processed sample,
// so a switch takes 500 samples and then stops by itself.
class AudioProcessingUnit {
 public:
  virtual ~AudioProcessingUnit() = default;

  virtual void SetSampleRate(double rate) { sampleRate = rate; }
  virtual void SetBypass(bool bypassed);  // never overridden

  void StepMix() { mix = NextMix(mix, mixStep); }
  // One step of the fade from `m`; the end points hold. Loops that keep the mix in a local use it.
  static double NextMix(double m, double step) {
    return m != 0.0 && m != 1.0 ? std::min(1.0, std::max(0.0, m + step)) : m;
  }

  double GetSampleRate() const { return sampleRate; }
  bool IsBypassed() const { return bypass; }
  double GetMix() const { return mix; }

  // The finished bypassed state, in which most units leave the block untouched.
  bool FullyBypassed() const { return bypass && mix == 0.0; }
  // Ends a running bypass crossfade where it is heading.
  void EndFade() { mix = bypass ? 0.0 : 1.0; }

 protected:
  AudioProcessingUnit() = default;

  double sampleRate = 44100.0;
  bool bypass = false;
  double mix = 1.0;
  double mixStep = 0.002;
};

}  // namespace Quillfen

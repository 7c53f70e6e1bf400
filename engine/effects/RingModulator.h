#pragma once

#include <cstdint>

#include "engine/blocks/PolyBLEP.h"
#include "engine/core/AudioProcessingUnit.h"
#include "engine/core/DspHelpers.h"
#include "engine/core/SampleBuffers.h"

namespace Quillfen {

// Carrier combinations of the ring modulator, in the order of "Ring Modulation Waveform".
enum RingModWaveform : int32_t {
  kRingModSine = 0,
  kRingModPulse = 1,
  kRingModSaw = 2,
  kRingModSine2 = 3,
  kRingModSine3 = 4,
};

inline constexpr int32_t kRingModWaveformCount = 5;
inline constexpr const char* kRingModWaveformNames[kRingModWaveformCount] = {"Sine", "Pulse", "Saw", "Sine2",
                                                                             "Sine3"};
// The first carrier's shape of each combination; carriers 2 and 3 are always sine.
inline constexpr int32_t kRingModFirstCarrierShapes[kRingModWaveformCount] = {
    PolyBLEP::kSine, PolyBLEP::kSquare, PolyBLEP::kSawtooth, PolyBLEP::kSine, PolyBLEP::kSine};

// Multiplies the signal with a carrier built from up to three oscillators at f, 2f and 4f.
class RingModulator : public AudioProcessingUnit {
 public:
  // The carriers start at their own 440 Hz; the first frequency or sample rate set retunes them.
  RingModulator() = default;

  void SetSampleRate(double rate) override;
  void SetAmount(double x);
  void SetFrequency(double x);
  void SetWaveform(double x);
  void Process(StereoBuffer& io, int32_t n);
  // True when a block of +0 gives +0 and moves nothing but the carriers' phases (SkipSilence).
  bool RestsOnSilence() const;
  // Before the first sound: every glide and crossfade ends at its target.
  void EndGlides();
  // What a block of n samples of +0 does at rest: the carriers move on as the block would move them.
  void SkipSilence(int32_t n);

  double maxFrequency = 4000.0;
  double frequency = 0.1;
  double amountTarget = 0.0;
  int32_t waveform = kRingModSine;
  OnePoleSmoother amountSmoother = OnePoleSmoother::WithPole(kSmoothingPole);
  PolyBLEP carriers[3];

 private:
  void UpdateIncrements();
  double NextCarrierValue();
};

}  // namespace Quillfen

#pragma once

#include <cstdint>

#include "engine/core/DspHelpers.h"
#include "engine/core/SampleBuffers.h"
#include "engine/curves/DistortionDataProvider.h"
#include "engine/effects/Distortion.h"
#include "engine/effects/DynShaper.h"
#include "engine/effects/SmpRateConverter.h"

namespace Quillfen {

// The effect stage between the modulation effects and the equalizer: in one pass over a block it
// reduces the sample rate, crushes the bit depth, gates low levels, distorts and dynamically shapes.
class DistortionSection {
 public:
  explicit DistortionSection(const DistortionDataProvider* provider);

  // "Distortion Unit On/Off": switches everything but the gate. Crusher, distortion and reducer
  // stop at once; the shaper fades out.
  void SetBypass(bool bypassed);
  // Setters take the parameter's 0..1 value; a value that is not finite is ignored.
  void SetQuantization(double x);
  void SetGate(double x);
  void SetBlockSize(int32_t n);

  void Process(StereoBuffer& io, const double* distortionEnvelope, const double* shaperEnvelope, int32_t n);
  void BitCrush(StereoBuffer& io, int32_t n);
  // True when a block of +0 gives +0 and leaves every stage as it is: the reducer and the crusher
  // keep +0, the gate's knee has followed its arrived threshold, distortion and shaper are off.
  bool RestsOnSilence() const;
  // Before the first sound: the gate's threshold, the distortion's and the shaper's amounts and the
  // shaper's crossfade end at their targets.
  void EndGlides();

  bool CrushBypassed() const { return crushBypass; }
  double CrushAmount() const { return crushAmount; }
  double CrushBits() const { return crushBits; }
  double CrushLevels() const { return crushLevels; }
  double GateThreshold() const { return gateThreshold; }
  const OnePoleSmoother& GateSmoother() const { return gateSmoother; }
  double GateKnee() const { return gateKnee; }
  double GateEnd() const { return gateEnd; }

  Distortion distortion;
  DynShaper shaper;
  SmpRateConverter converter;

 private:
  void Gate(StereoBuffer& io, int32_t n);

  bool crushBypass = false;
  double crushAmount = 1.0;  // 1 means no crushing
  double crushBits = 64.0;
  double crushLevels = 18446744073709551616.0;  // 2^64
  double gateThreshold = 0.0;                   // 0 switches the gate off
  OnePoleSmoother gateSmoother = OnePoleSmoother::WithPole(0.9944);
  double gateKnee = 0.01;
  double gateEnd = 0.0;
};

// The plug-in's two sections: the audio one processes the effect chain, the display one only feeds
// the editor's previews and holds the curve that is saved. Both are always given the same settings.
struct DistortionSectionPair {
  DistortionSection display{&provider};
  DistortionSection audio{&provider};
  // Constructed after the sections, which only store its address until the type maps are built.
  DistortionDataProvider provider;
};

}  // namespace Quillfen

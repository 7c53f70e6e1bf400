#pragma once

namespace Quillfen {

// The rate at which the instrument's filters were voiced. Their settings are fractions of the rate
// or corners near its band limit, so at another rate the same setting would move the corner or bend
// the top end; these conversions give the design values that sound there as the setting sounds at
// the voicing rate. At the voicing rate every value passes unchanged.
inline constexpr double kVoicingRate = 44100.0;

// The tangent tan(pi f / rate) that a bilinear design at rate needs for the analog prototype whose
// tangent is voicingTangent at the voicing rate.
inline double TangentAtRate(double voicingTangent, double rate) {
  return rate == kVoicingRate ? voicingTangent : voicingTangent * (kVoicingRate / rate);
}

// The corner in Hz that a bilinear design at rate needs for the analog prototype that a corner of
// hertz has at the voicing rate (a corner at the top of the voicing band stays at the top of any band).
double CornerAtRate(double hertz, double rate);

// A first-order stage y = b0 x + b1 x[-1] + q y[-1].
struct FirstOrderStage {
  double b0 = 1.0;
  double b1 = 0.0;
  double q = 0.0;
};

// The stage at rate whose response matches that of the one-pole y += a (x - y) at the voicing rate at
// its -3 dB corner and at 16 kHz (or near the band limit of a lower rate). Towards its band limit the
// one-pole's slope flattens, which a single pole at a higher rate cannot follow; the zero does.
FirstOrderStage OnePoleStageAtRate(double voicingCoefficient, double rate);

}  // namespace Quillfen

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

// The pole of a one-pole smoother at rate that takes as long in seconds as voicingPole takes at the
// voicing rate; voicingPole itself there.
double PoleAtRate(double voicingPole, double rate);

// A length of voicingSamples at the voicing rate as samples at rate, at least one.
int SamplesAtRate(int voicingSamples, double rate);

// The corner in Hz that a bilinear design at rate needs for the analog prototype that a corner of
// hertz has at the voicing rate (a corner at the top of the voicing band stays at the top of any band).
double CornerAtRate(double hertz, double rate);

}  // namespace Quillfen

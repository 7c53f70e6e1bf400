#pragma once

#include <cstdint>
#include <limits>

#include "engine/blocks/IQfFilter.h"

namespace Quillfen {

// Common part of the two second-order Butterworth filters whose damping falls with the resonance:
// the direct-form history and coefficients. The coefficients are designed again only when the
// cutoff or the resonance differs from the last sample's, which gives the same results as designing
// them every sample without a tangent per sample.
class BiquadTweakedButterworth : public IQfFilter {
 public:
  void SetSampleRate(double rate) override { sampleRate = rate; }
  void SetMode(int32_t) override {}
  void Reset() override;

  // The design in force, and the direct form's memories (x the last input). A renderer that runs the
  // recursion itself loads both, takes up a new design through the filter's own step (or a memo of
  // its designs), and stores the memories back.
  struct Coefficients {
    double a0, a1, a2, b1, b2;
  };
  struct History {
    double x, x1, x2, y1, y2;
  };
  Coefficients InForce() const { return {a0, a1, a2, b1, b2}; }
  History Load() const { return {x, x1, x2, y1, y2}; }
  void Store(const History& h) {
    x = h.x;
    x1 = h.x1;
    x2 = h.x2;
    y1 = h.y1;
    y2 = h.y2;
  }

  double cutoffScale = 0.957;
  double minCutoff = 0.0001;  // fraction of the voicing rate
  double sampleRate = 44100.0;
  double x = 0.0, x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  double a0 = 0.0, a1 = 0.0, a2 = 0.0, b1 = 0.0, b2 = 0.0;

 protected:
  static constexpr double kSqrt2 = 1.414213562373095;

  // tan(pi * w) with the corner w as a fraction of the voicing rate, at most 0.4785 for cutoff 1,
  // converted to the analog prototype it has there at other rates.
  double CornerTangent(double cutoff) const;
  bool NeedsDesign(double cutoff, double resonance) {
    // NaN never compares equal, so it is designed (and propagated) like any other value.
    if (cutoff == designedCutoff && resonance == designedResonance) return false;
    designedCutoff = cutoff;
    designedResonance = resonance;
    return true;
  }
  double Run(double input) {
    x = input;
    const double y = a0 * x + a1 * x1 + a2 * x2 - b1 * y1 - b2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

 private:
  double designedCutoff = std::numeric_limits<double>::quiet_NaN();
  double designedResonance = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace Quillfen

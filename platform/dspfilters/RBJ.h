#pragma once

#include "platform/dspfilters/Design.h"

// Single-section designs from the analog second-order sections, prewarped at the design frequency.
namespace Dsp::RBJ::Design {

// Parameters: sample rate, cutoff frequency, Q.
class LowPass : public DesignBase {
 public:
  LowPass();
  void Compute(const Params& params, Cascade& out);
};

class HighPass : public DesignBase {
 public:
  HighPass();
  void Compute(const Params& params, Cascade& out);
};

// Constant skirt gain: the peak gain equals Q. Parameters: sample rate, centre, bandwidth in octaves.
class BandPass1 : public DesignBase {
 public:
  BandPass1();
  void Compute(const Params& params, Cascade& out);
};

// Parameters: sample rate, centre, bandwidth in octaves.
class BandStop : public DesignBase {
 public:
  BandStop();
  void Compute(const Params& params, Cascade& out);
};

}  // namespace Dsp::RBJ::Design

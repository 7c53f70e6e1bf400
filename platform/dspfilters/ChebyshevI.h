#pragma once

#include "platform/dspfilters/Design.h"
#include "platform/dspfilters/Prototype.h"

// Chebyshev type I: passband ripple between 0 and -ripple dB up to the corner, which lies at -ripple dB.
// Parameters: sample rate, order, cutoff frequency, ripple in dB.
namespace Dsp::ChebyshevI::Design {

class LowPassBase : public DesignBase {
 public:
  void Compute(const Params& params, Cascade& out);

 protected:
  LowPassBase(int maxOrder, bool highPass);

 private:
  Prototype proto;
  bool highPass;
};

template <int MaxOrder>
class LowPass : public LowPassBase {
  static_assert(MaxOrder >= 1 && MaxOrder <= kMaxOrder);

 public:
  LowPass() : LowPassBase(MaxOrder, false) {}
};

template <int MaxOrder>
class HighPass : public LowPassBase {
  static_assert(MaxOrder >= 1 && MaxOrder <= kMaxOrder);

 public:
  HighPass() : LowPassBase(MaxOrder, true) {}
};

}  // namespace Dsp::ChebyshevI::Design

#pragma once

#include "platform/dspfilters/Design.h"
#include "platform/dspfilters/Prototype.h"

// Chebyshev type I with unity gain at the far end of the passband (DC for the low-pass, Nyquist for
// the high-pass). Even orders ripple between 0 and +ripple dB, peaking near the corner, which lies at
// 0 dB; odd orders ripple between -ripple and 0 dB, with the corner at -ripple dB.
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

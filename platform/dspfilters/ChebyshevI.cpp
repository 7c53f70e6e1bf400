#include "platform/dspfilters/ChebyshevI.h"

namespace Dsp::ChebyshevI::Design {

LowPassBase::LowPassBase(int maxOrder, bool highPass_) : highPass(highPass_) {
  AddParameter(ParamKind::SampleRate);
  AddParameter(ParamKind::Order, maxOrder);
  AddParameter(ParamKind::CutoffFrequency);
  AddParameter(ParamKind::RippleDb);
}

void LowPassBase::Compute(const Params& params, Cascade& out) {
  const double sampleRate = Value(params, 0);
  proto.SetChebyshevI(OrderValue(params, 1), Value(params, 3));
  // Unity at the far end of the passband (DC or Nyquist), so that more ripple raises the peaks near
  // the corner like a resonance instead of lowering the whole passband.
  MapLowOrHighPass(proto, highPass, PrewarpedCorner(Value(params, 2), sampleRate), highPass ? -1.0 : 1.0, 1.0,
                   out);
}

}  // namespace Dsp::ChebyshevI::Design

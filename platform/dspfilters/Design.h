#pragma once

#include "platform/dspfilters/Cascade.h"
#include "platform/dspfilters/Params.h"

namespace Dsp {

// What every design shares: its list of parameter descriptions. A design turns a parameter set in
// that order into the sections of a Cascade with Compute(const Params&, Cascade&).
class DesignBase {
 public:
  int ParameterCount() const { return count; }
  const ParamInfo& ParameterInfoAt(int index) const { return infos[index]; }

 protected:
  void AddParameter(ParamKind kind, int maxOrder = 0);
  // The value at `index`, limited to its description's range.
  double Value(const Params& params, int index) const { return infos[index].Clamp(params[index]); }
  int OrderValue(const Params& params, int index) const;

 private:
  ParamInfo infos[kMaxParameters];
  int count = 0;
};

}  // namespace Dsp

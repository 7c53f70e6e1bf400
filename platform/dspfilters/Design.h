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
  // The value at `index`, limited to its description's range; a cutoff or centre frequency only from
  // below, since every design limits it to its own band, which lies higher at higher rates.
  double Value(const Params& params, int index) const {
    const ParamInfo& info = infos[index];
    return info.id == idFrequency && params[index] > info.maxValue ? params[index]
                                                                   : info.Clamp(params[index]);
  }
  int OrderValue(const Params& params, int index) const;

 private:
  ParamInfo infos[kMaxParameters];
  int count = 0;
};

}  // namespace Dsp

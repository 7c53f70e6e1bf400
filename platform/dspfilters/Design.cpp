#include "platform/dspfilters/Design.h"

#include <cmath>

namespace Dsp {

void DesignBase::AddParameter(ParamKind kind, int maxOrder) {
  ParamInfo info = ParamInfoOfKind(kind);
  if (kind == ParamKind::Order) info.maxValue = maxOrder;
  infos[count++] = info;
}

int DesignBase::OrderValue(const Params& params, int index) const {
  // A gliding order passes through fractional values; the nearest whole order is designed.
  return static_cast<int>(std::floor(Value(params, index) + 0.5));
}

}  // namespace Dsp

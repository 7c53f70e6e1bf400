/*
 * Builds and edits a filter's parameter set by parameter id without applying it, and ends a
 * filter's glide while the filter still holds no sound.
 */
#include "engine/effects/FilterParams.h"

namespace Quillfen {

bool SettleIfHoldingNoSound(Dsp::Filter& filter) {
  // A filter that holds sound keeps its glide.
  if (!filter.HoldsNoSound()) return false;
  filter.EndGlide();
  return true;
}

FilterParams DefaultFilterParams(const Dsp::Filter& filter) {
  FilterParams params;
  // The indexes follow the filter's own parameter order.
  for (int i = 0; i < filter.ParameterCount(); ++i) params[i] = filter.ParameterInfoAt(i).DefaultValue();
  return params;
}

bool SetFilterParam(const Dsp::Filter& filter, FilterParams& params, int id, double nativeValue) {
  const int index = filter.FindParameterIndex(id);
  if (index < 0) return false;
  params[index] = nativeValue;
  return true;
}

bool SetFilterParamFromControl(const Dsp::Filter& filter, FilterParams& params, int id, double control) {
  const int index = filter.FindParameterIndex(id);
  if (index < 0) return false;
  // The stored value is native, mapped from the 0..1 control by the parameter's description.
  params[index] = filter.ParameterInfoAt(index).ControlToNative(control);
  return true;
}

}  // namespace Quillfen

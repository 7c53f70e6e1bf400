#pragma once

#include "platform/dspfilters/Filter.h"

namespace Quillfen {

// A filter's whole parameter set in that filter's own parameter order. Units keep one per filter,
// change it and hand the whole set over.
using FilterParams = Dsp::Params;

// The defaults of all the filter's parameter descriptions.
FilterParams DefaultFilterParams(const Dsp::Filter& filter);

// Sets the filter's parameter `id` (searched from the last parameter to the first) in `params`;
// false, changing nothing, when the filter has no such parameter.
bool SetFilterParam(const Dsp::Filter& filter, FilterParams& params, int id, double nativeValue);

// The same with a control value 0..1 through the parameter description's mapping.
bool SetFilterParamFromControl(const Dsp::Filter& filter, FilterParams& params, int id, double control);

}  // namespace Quillfen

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

// A glide smooths a change under sound. Until the first sound reaches a unit after its reset (stream
// preparation), there is nothing to smooth: a filter that still holds no sound ends its glide at once,
// so the first note meets the settings in force, not a glide from the kit's defaults or from settings
// made before the stream started (a glide through them made some filters ring on for a second, and a
// distortion after them turned that into a whistle). Silence through either filter gives the same
// silence, so nothing before that sound changes. False once the filter holds sound.
bool SettleIfHoldingNoSound(Dsp::Filter& filter);

}  // namespace Quillfen

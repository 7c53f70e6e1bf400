#pragma once

// The filter design kit: designs, their parameter descriptions and the gliding filter.
#include "platform/dspfilters/Butterworth.h"
#include "platform/dspfilters/ChebyshevI.h"
#include "platform/dspfilters/Filter.h"
#include "platform/dspfilters/Params.h"
#include "platform/dspfilters/RBJ.h"
#include "platform/dspfilters/SmoothedFilterDesign.h"

#pragma once

#include "platform/igraphics/Types.h"
#include "plugin/editor/SectionLayout.h"

// The editor's text style of a name; the oscillator styles take the oscillator (1..3), which every
// other style ignores. kNone gives the caption style.
const igraphics::TextStyle& TextStyleOf(StyleRef style, int oscillator = 1);

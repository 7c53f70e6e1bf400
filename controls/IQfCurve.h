#pragma once

#include <cstdint>

#include "platform/igraphics/IControl.h"

// A preview the plug-in computes (an oscillator cycle, an envelope) drawn as a white polyline. The
// plug-in owns the values and refills them; the control only reads them.
class IQfCurve : public igraphics::IControl {
 public:
  // amplitude and centre start at half the height (whole pixels) less 0.5, so 0 lies in the middle.
  IQfCurve(iplug::IPlugBase* plug, const igraphics::PixelRect& rect, const double* values, int32_t count);

  bool Paint(igraphics::IGraphics* graphics) override;

  const bool clamp = true;  // values are drawn limited to -1..1
  double width;
  double amplitude;  // pixels per unit value
  double centre;     // pixels from the top to the value 0
  const double* values;
  int32_t count;
};

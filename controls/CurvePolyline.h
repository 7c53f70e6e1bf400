#pragma once

#include <cstdint>

#include "platform/igraphics/Types.h"

namespace igraphics {
class IGraphics;
}

// How the curve controls shade their lines: plain white, or a grey that is darkest at both ends and
// brightest in the middle (bright in front, dim behind).
enum class CurveShade { kWhite, kBright, kDim };

// Where a curve control draws value i of count: x = i / count x width, y = centre - v x amplitude,
// v limited to -1..1 (no number on the centre line), offset by the rectangle's corner; computed in
// float64, rounded to float32 and truncated to whole pixels.
struct CurveGeometry {
  igraphics::PixelRect rect;
  double width = 0.0;
  double amplitude = 0.0;
  double centre = 0.0;

  int X(int i, int count) const;
  int Y(double value) const;
};

// The packed colour of line i of count in the shade.
uint32_t CurveLineColour(CurveShade shade, int i, int count);

// Draws count values as a polyline, line i joining point i - 1 to point i (the first point to
// itself), one segment per line without antialiasing.
void DrawCurvePolyline(igraphics::IGraphics* graphics, const CurveGeometry& geometry, const double* values,
                       int count, CurveShade shade);

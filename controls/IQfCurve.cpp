/*
 * Draws the plug-in's value array as a white polyline at each paint, using geometry fixed at
 * construction from the rectangle's size.
 */
#include "controls/IQfCurve.h"

#include "controls/CurvePolyline.h"

IQfCurve::IQfCurve(iplug::IPlugBase* plug, const igraphics::PixelRect& rect, const double* values,
                   int32_t count)
    : igraphics::IControl(plug, rect, -1, igraphics::DrawBlend(igraphics::DrawBlend::kBlendNone, 1.0f)),
      width(rect.W()),
      amplitude(rect.H() / 2 - 0.5),
      centre(rect.H() / 2 - 0.5),
      values(values),
      count(count) {}

bool IQfCurve::Paint(igraphics::IGraphics* graphics) {
  DrawCurvePolyline(graphics, CurveGeometry{rect_, width, amplitude, centre}, values, count,
                    CurveShade::kWhite);
  return true;
}

/*
 * Draws a run of values as connected line segments across a rectangle: CurveGeometry maps index to
 * x and clamped value to y, and each segment is white or a grey that rises and falls along the
 * curve.
 */
#include "controls/CurvePolyline.h"

#include <algorithm>
#include <cmath>

#include "platform/igraphics/IGraphics.h"
#include "platform/lice/Draw.h"

namespace {

constexpr double kPi = 3.14159;  // five places: the greys of the shade depend on it
constexpr int kBrightBase = 92;
constexpr int kBrightSwing = 163;
constexpr int kDimSwing = 78;

// The value goes through float and is clamped before the int conversion, so a huge coordinate
// cannot overflow int.
int Truncate(double v) {
  const float f = static_cast<float>(v);
  // Far outside any surface; keeps the conversion defined.
  return static_cast<int>(std::clamp(f, -1.0e8f, 1.0e8f));
}

}  // namespace

int CurveGeometry::X(int i, int count) const {
  return Truncate(rect.left + static_cast<double>(i) / count * width);
}

int CurveGeometry::Y(double value) const {
  // NaN is drawn as 0 and values beyond ±1 sit at the limit; a value of 1 gives top + centre -
  // amplitude.
  const double v = std::isnan(value) ? 0.0 : std::clamp(value, -1.0, 1.0);
  return Truncate(rect.top + (centre - v * amplitude));
}

uint32_t CurveLineColour(CurveShade shade, int i, int count) {
  if (shade == CurveShade::kWhite) return 0xFFFFFFFFu;
  // Points 0 and 1 both get t = 0, so the first two segments share the end colour.
  const double t = i == 0 ? 0.0 : static_cast<double>(i - 1) / count;
  const double s = std::sin(kPi * t);
  // At t = 0 bright gives 92 and dim gives 0; both rise towards the middle of the curve.
  const int g = shade == CurveShade::kBright ? kBrightBase + static_cast<int>(kBrightSwing * s)
                                             : static_cast<int>(kDimSwing * s);
  return igraphics::ArgbColor(255, g, g, g).Packed();
}

void DrawCurvePolyline(igraphics::IGraphics* graphics, const CurveGeometry& geometry, const double* values,
                       int count, CurveShade shade) {
  if (graphics == nullptr || values == nullptr || count <= 0) return;
  lice::Surface* surface = graphics->GetDrawBitmap();
  const float alpha = static_cast<float>(graphics->PaintFactor());
  // Starting at point 0 makes the first segment zero length, so point 0 is drawn even when count
  // is 1.
  int x0 = geometry.X(0, count);
  int y0 = geometry.Y(values[0]);
  for (int i = 0; i < count; ++i) {
    const int x = geometry.X(i, count);
    const int y = geometry.Y(values[i]);
    LICE_DrawSegment(surface, x0, y0, x, y, CurveLineColour(shade, i, count), alpha, lice::kModeAlphaCopy,
                     false);
    x0 = x;
    y0 = y;
  }
}

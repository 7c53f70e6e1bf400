/*
 * Draws the scope history as an oscilloscope. Each paint first copies the ring's points, oldest
 * first, into the control's snapshot. It then draws each shown trace column by column, one column
 * per point from the control's left edge, in the mode set through SetDrawMode. kTraceStyles maps
 * each trace to the ScopePoint fields of its two lanes and to its colours. Trace visibility and
 * draw mode are atomics, so they can be changed while a paint reads them, and the wheel only
 * forwards to the plug-in's zoom.
 */
#include "controls/IQfWaveDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/igraphics/IGraphics.h"
#include "platform/lice/Draw.h"

namespace {

using igraphics::ArgbColor;

// Per trace: the value shown in the upper and lower lane, its colour and its fill colour.
struct TraceStyle {
  // Member pointers, read as point.*upper, let one drawing loop serve every trace; only the output
  // trace names different fields, the left channel above and the right below.
  double ScopePoint::*upper;
  double ScopePoint::*lower;
  ArgbColor colour;
  ArgbColor fill;
};
constexpr int kTraces = IQfWaveDrawer::kTraceCount;
// Indexed by trace number minus one, in the order of IQfWaveDrawer::Trace.
const TraceStyle kTraceStyles[kTraces] = {
    {&ScopePoint::lfo1, &ScopePoint::lfo1, {255, 0, 100, 255}, {255, 0, 50, 127}},
    {&ScopePoint::lfo2, &ScopePoint::lfo2, {255, 0, 220, 255}, {255, 0, 100, 127}},
    {&ScopePoint::lfo3, &ScopePoint::lfo3, {255, 0, 255, 100}, {255, 0, 127, 50}},
    {&ScopePoint::volumeEnvelope, &ScopePoint::volumeEnvelope, {255, 127, 127, 127}, {255, 32, 32, 32}},
    {&ScopePoint::filterEnvelope, &ScopePoint::filterEnvelope, {255, 127, 127, 255}, {255, 40, 0, 224}},
    {&ScopePoint::outLeft, &ScopePoint::outRight, {255, 255, 250, 250}, {255, 127, 127, 127}},
};
const ArgbColor kCentreLineColour{127, 255, 255, 255};
constexpr float kCentreLineAlpha = 0.5f;
const ArgbColor kGapColour{127, 63, 63, 63};

// Values beyond the lanes are drawn at their limits; NaN on the centre line.
double LaneValue(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, -1.0, 1.0); }

// Draws one column segment, truncating both y values toward zero to whole pixels.
void VerticalLine(lice::Surface* surface, int x, double y1, double y2, uint32_t colour) {
  LICE_DrawSegment(surface, x, static_cast<int>(y1), x, static_cast<int>(y2), colour, 1.0f,
                   lice::kModeAlphaCopy, false);
}

}  // namespace

// The height splits into two lanes that reach a quarter of it each way: for a height of 200,
// amplitude is 50 and the centres lie 50 and 150 below the top.
IQfWaveDrawer::IQfWaveDrawer(iplug::IPlugBase* plug, PluginOperations* plugin,
                             const igraphics::PixelRect& rect, const ScopeRing* ring)
    : igraphics::IControl(plug, rect),
      plugin(plugin),
      ring(ring),
      amplitude(rect.H() / 4),
      upperCentre(rect.H() / 4),
      lowerCentre(3 * (rect.H() / 4)) {}

// Trace numbers start at 1; anything outside 1..kTraceCount reads as hidden.
bool IQfWaveDrawer::TraceShown(int trace) const {
  return trace >= 1 && trace <= kTraceCount && traceShown[static_cast<size_t>(trace - 1)].load();
}

void IQfWaveDrawer::SetTraceShown(int trace, bool shown) {
  if (trace >= 1 && trace <= kTraceCount) traceShown[static_cast<size_t>(trace - 1)].store(shown);
}

// A positive delta zooms in and a negative one out, by the delta's size in steps.
void IQfWaveDrawer::MouseWheel(int x, int y, const igraphics::MouseModifiers* mod, double delta) {
  (void)x, (void)y, (void)mod;
  if (plugin != nullptr) plugin->ZoomScope(delta > 0.0, std::fabs(delta));
}

bool IQfWaveDrawer::Paint(igraphics::IGraphics* graphics) {
  lice::Surface* surface = graphics->GetDrawBitmap();
  const int left = rect_.left;
  const double top = rect_.top;
  const double upper = top + upperCentre;
  const double lower = top + lowerCentre;
  // The two centre lines are drawn even when there is no history.
  for (double centre : {upper, lower}) {
    LICE_DrawSegment(surface, left, static_cast<int>(centre), rect_.right, static_cast<int>(centre),
                     kCentreLineColour.Packed(), kCentreLineAlpha, lice::kModeAlphaCopy, false);
  }
  if (ring == nullptr) return true;

  // Oldest first: the point after head is the oldest, so the newest lies at the right.
  const int capacity = std::min<int>(ring->Capacity(), ScopeRing::kCapacity);
  // The min keeps the loop inside the snapshot's kCapacity slots; fewer than two points draw
  // nothing, because every column joins the previous point.
  if (capacity < 2) return true;
  const int head = ring->Head();
  // head mod capacity is the next slot Write fills, so it holds the oldest point: with capacity
  // 1000 and head 2305, i = 0 reads slot 305 and i = 999 reads slot 304, the newest.
  for (int i = 0; i < capacity; ++i) snapshot[static_cast<size_t>(i)] = ring->At((head + i) % capacity);

  const int32_t mode = GetDrawMode();
  const uint32_t gapColour = kGapColour.Packed();
  for (int t = 0; t < kTraces; ++t) {
    if (!traceShown[static_cast<size_t>(t)].load(std::memory_order_relaxed)) continue;
    const TraceStyle& style = kTraceStyles[t];
    const uint32_t colour = style.colour.Packed();
    const uint32_t fill = style.fill.Packed();
    // Screen y grows downward, so the value is subtracted from the centre: 0.5 with amplitude 50
    // lies 25 pixels above it. These first points only start the lines, and column 0 itself is not
    // drawn.
    double u0 = upper - LaneValue(snapshot[0].*style.upper) * amplitude;
    double l0 = lower - LaneValue(snapshot[0].*style.lower) * amplitude;
    for (int i = 1; i < capacity; ++i) {
      const ScopePoint& point = snapshot[static_cast<size_t>(i)];
      const int x = static_cast<int>(static_cast<float>(left + i));
      const double a = LaneValue(point.*style.upper) * amplitude;
      const double b = LaneValue(point.*style.lower) * amplitude;
      const double u = upper - a;
      const double l = lower - b;
      // Gap points keep their shape but take the gap colour in the bars and lines modes.
      const uint32_t k = point.gap ? gapColour : colour;
      switch (mode) {
        case kBars:
          // Bars are symmetric about the lane centre, so a value and its negative give the same
          // bar.
          VerticalLine(surface, x, upper + a, upper - a, k);
          VerticalLine(surface, x, lower + b, lower - b, k);
          break;
        case kFilled:
          // The fill runs from the centre to the value, then the outline joins the previous point
          // to this one on top of it.
          VerticalLine(surface, x, upper, u, fill);
          VerticalLine(surface, x, lower, l, fill);
          VerticalLine(surface, x, u0, u, colour);
          VerticalLine(surface, x, l0, l, colour);
          break;
        default:
          VerticalLine(surface, x, u0, u, k);
          VerticalLine(surface, x, l0, l, k);
          break;
      }
      // This column's ends become the next column's starting points.
      u0 = u;
      l0 = l;
    }
  }
  return true;
}

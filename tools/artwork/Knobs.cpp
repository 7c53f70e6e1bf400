// Knob strips: a matte cap with a pointer, lit from the top left, inside a value arc that sweeps
// 270 degrees from 7:30 (value 0, the first frame) to 4:30 (value 1, the last frame).
#include <cmath>

#include "tools/artwork/Painters.h"

namespace artwork {
namespace {

constexpr double kSweepStart = 0.75 * M_PI;  // 7:30, measured clockwise from 3 o'clock
constexpr double kSweep = 1.5 * M_PI;

double AngleOf(double value) { return kSweepStart + kSweep * value; }

// Knobs whose parameter has a middle (pan, tune, equalizer gains) light the arc from 12 o'clock.
bool FromCentre(const ArtworkRow& row) { return row.text == "centre"; }

void PaintCap(Canvas& canvas, double cx, double cy, double radius) {
  cairo_t* cr = canvas.cr();
  // A soft shadow below and to the right.
  cairo_arc(cr, cx + 0.8, cy + 1.2, radius + 0.8, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_fill(cr);
  // The rim, then the face lit from the top left.
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  canvas.SetColour(Grey(14));
  cairo_fill(cr);
  cairo_pattern_t* face = cairo_pattern_create_radial(cx - radius * 0.45, cy - radius * 0.55, radius * 0.1,
                                                      cx, cy, radius * 1.05);
  cairo_pattern_add_color_stop_rgb(face, 0, 0.36, 0.37, 0.40);
  cairo_pattern_add_color_stop_rgb(face, 1, 0.13, 0.135, 0.15);
  cairo_arc(cr, cx, cy, radius - 0.8, 0, 2 * M_PI);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
  // A thin bevel: light on the upper left edge.
  cairo_set_line_width(cr, 0.9);
  cairo_arc(cr, cx, cy, radius - 1.2, 1.05 * M_PI, 1.75 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_stroke(cr);
}

void PaintPointer(Canvas& canvas, double cx, double cy, double radius, double angle, double width) {
  cairo_t* cr = canvas.cr();
  const double dx = std::cos(angle), dy = std::sin(angle);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width + 1.2);
  cairo_move_to(cr, cx + dx * radius * 0.30, cy + dy * radius * 0.30);
  cairo_line_to(cr, cx + dx * radius * 0.86, cy + dy * radius * 0.86);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_stroke(cr);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, cx + dx * radius * 0.30, cy + dy * radius * 0.30);
  cairo_line_to(cr, cx + dx * radius * 0.86, cy + dy * radius * 0.86);
  canvas.SetColour(Grey(245));
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void PaintArc(Canvas& canvas, double cx, double cy, double radius, double from, double to, const Rgb& colour,
              double width, double alpha) {
  if (to < from) std::swap(from, to);
  cairo_t* cr = canvas.cr();
  cairo_set_line_width(cr, width);
  cairo_arc(cr, cx, cy, radius, from, to);
  canvas.SetColour(colour, alpha);
  cairo_stroke(cr);
}

void PaintTick(Canvas& canvas, double cx, double cy, double r0, double r1, double angle, const Rgb& colour,
               double width) {
  cairo_t* cr = canvas.cr();
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, cx + std::cos(angle) * r0, cy + std::sin(angle) * r0);
  cairo_line_to(cr, cx + std::cos(angle) * r1, cy + std::sin(angle) * r1);
  canvas.SetColour(colour);
  cairo_stroke(cr);
}

}  // namespace

void PaintKnob(const ArtworkRow& row, Canvas& canvas) {
  const double size = row.width;
  const bool stepped = row.kind == "steps";
  const bool scale = !stepped && size >= 50;
  const double arcWidth = size >= 40 ? 3.0 : 2.4;
  const double arcRadius = size / 2 - (scale ? 5.5 : 1.8);
  const double capRadius = arcRadius - arcWidth / 2 - (size >= 40 ? 3.2 : 2.6);
  const double pointerWidth = size >= 40 ? 2.4 : 2.0;
  const Rgb track = Grey(20);
  for (int frame = 0; frame < row.frames; ++frame) {
    cairo_save(canvas.cr());
    cairo_translate(canvas.cr(), 0, frame * row.height);
    const double cx = size / 2, cy = row.height / 2.0;
    const double value = row.frames > 1 ? static_cast<double>(frame) / (row.frames - 1) : 0.0;
    const double angle = AngleOf(value);
    if (scale) {
      for (int i = 0; i <= 10; ++i) {
        const bool major = i % 5 == 0;
        PaintTick(canvas, cx, cy, size / 2 - (major ? 4.0 : 3.0), size / 2 - 0.8, AngleOf(i / 10.0),
                  major ? Grey(185) : Grey(120), major ? 1.3 : 1.0);
      }
    }
    if (stepped) {
      // A tick for each state, the one shown longer and lit in the accent.
      for (int i = 0; i < row.frames; ++i) {
        const double a = AngleOf(row.frames > 1 ? static_cast<double>(i) / (row.frames - 1) : 0.0);
        if (i == frame)
          PaintTick(canvas, cx, cy, arcRadius - 3.2, size / 2 - 0.2, a, row.accent, 2.6);
        else
          PaintTick(canvas, cx, cy, arcRadius - 1.0, size / 2 - 0.6, a, Grey(125), 1.4);
      }
    } else {
      PaintArc(canvas, cx, cy, arcRadius, kSweepStart, kSweepStart + kSweep, track, arcWidth, 1.0);
      const double from = FromCentre(row) ? 1.5 * M_PI : kSweepStart;
      if (std::abs(angle - from) > 1e-9)
        PaintArc(canvas, cx, cy, arcRadius, from, angle, row.accent, arcWidth, 1.0);
    }
    PaintCap(canvas, cx, cy, capRadius);
    PaintPointer(canvas, cx, cy, capRadius, angle, pointerWidth);
    cairo_restore(canvas.cr());
  }
}

}  // namespace artwork

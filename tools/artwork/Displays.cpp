// Displays and slider parts: recessed dark panels. A display's "well" is the area where a control
// draws (a curve, a trace): kept plain and darkest. Its "panel" is the part of the image that is
// drawn at all, where labels of the layout lie over the rest of the image.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/artwork/Painters.h"

namespace artwork {
namespace {

struct Area {
  double x = 0, y = 0, w = 0, h = 0;
  bool set = false;
};

// The rectangle after a keyword of the row's text ("well 11,11,128,128").
Area FindArea(const std::string& text, const std::string& keyword) {
  Area area;
  const size_t at = text.find(keyword + " ");
  if (at == std::string::npos) return area;
  int x, y, w, h;
  if (std::sscanf(text.c_str() + at + keyword.size() + 1, "%d,%d,%d,%d", &x, &y, &w, &h) == 4)
    area = {double(x), double(y), double(w), double(h), true};
  return area;
}

void PaintPanelDisplay(const ArtworkRow& row, Canvas& canvas) {
  Area panel = FindArea(row.text, "panel");
  if (!panel.set) panel = {0, 0, double(row.width), double(row.height), true};
  const double radius = std::min(panel.h, panel.w) >= 40 ? 4.0 : 3.0;
  canvas.Recess(panel.x, panel.y, panel.w, panel.h, radius, palette::kDisplay);
  // A hairline of the area's accent along the top of the bed.
  cairo_t* cr = canvas.cr();
  const Area well = FindArea(row.text, "well");
  if (well.set) {
    canvas.RoundedRect(well.x - 1, well.y - 1, well.w + 2, well.h + 2, 2);
    canvas.SetColour(Mix(palette::kDisplay, row.accent, 0.22));
    cairo_fill(cr);
    cairo_rectangle(cr, well.x, well.y, well.w, well.h);
    canvas.SetColour(palette::kWell);
    cairo_fill(cr);
  }
  // Small pointers at both sides of the well that mark where its lanes are centred.
  int mark1, mark2;
  const size_t at = row.text.find("marks ");
  if (well.set && at != std::string::npos &&
      std::sscanf(row.text.c_str() + at + 6, "%d,%d", &mark1, &mark2) == 2) {
    for (const double y : {double(mark1), double(mark2)}) {
      for (const double side : {-1.0, 1.0}) {
        const double x = side < 0 ? well.x - 3 : well.x + well.w + 3;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + side * 7, y - 4);
        cairo_line_to(cr, x + side * 7, y + 4);
        cairo_close_path(cr);
      }
    }
    canvas.SetColour(Mix(Grey(90), row.accent, 0.5));
    cairo_fill(cr);
  }
}

void PaintWaveDisplay(const ArtworkRow& row, Canvas& canvas) {
  // Mid-tone and tinted: the white waveform and the dark waveform number both read on it.
  const double w = row.width, h = row.height;
  canvas.RoundedRect(0, 0, w, h, 4);
  canvas.FillVertical(0, h, Grey(8), Grey(62));
  canvas.RoundedRect(1, 1, w - 2, h - 2, 3);
  canvas.FillVertical(1, h - 1, Scale(row.accent, 0.52), Scale(row.accent, 0.40));
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  canvas.RoundedRect(1, 1, w - 2, h - 2, 3);
  cairo_clip(cr);
  // A faint centre line and frame for the waveform preview (105 x 40 from 10,10).
  cairo_set_line_width(cr, 1.0);
  cairo_move_to(cr, 10, 29.5);
  cairo_line_to(cr, 115, 29.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.14);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 2.0);
  canvas.RoundedRect(1, 1, w, h, 3);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void PaintSliderTrack(const ArtworkRow& row, Canvas& canvas) {
  const double w = row.width, h = row.height;
  canvas.Recess(1, h / 2 - 3, w - 2, 6, 3, palette::kWell);
  cairo_t* cr = canvas.cr();
  // Centre and end marks.
  cairo_set_line_width(cr, 1.0);
  for (double x : {7.5, std::floor(w / 2) + 0.5, w - 7.5}) {
    cairo_move_to(cr, x, 0.5);
    cairo_line_to(cr, x, 2.5);
    cairo_move_to(cr, x, h - 2.5);
    cairo_line_to(cr, x, h - 0.5);
  }
  canvas.SetColour(Mix(Grey(120), row.accent, 0.5));
  cairo_stroke(cr);
}

void PaintSliderHandle(const ArtworkRow& row, Canvas& canvas) {
  const double w = row.width, h = row.height;
  cairo_t* cr = canvas.cr();
  cairo_arc(cr, w / 2 + 0.5, h / 2 + 0.8, w / 2 - 0.8, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_fill(cr);
  cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * M_PI);
  canvas.SetColour(Grey(12));
  cairo_fill(cr);
  cairo_pattern_t* face = cairo_pattern_create_radial(w * 0.35, h * 0.3, 0.5, w / 2, h / 2, w / 2);
  cairo_pattern_add_color_stop_rgb(face, 0, 0.62, 0.64, 0.68);
  cairo_pattern_add_color_stop_rgb(face, 1, 0.24, 0.25, 0.28);
  cairo_arc(cr, w / 2, h / 2, w / 2 - 1.8, 0, 2 * M_PI);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
  cairo_set_line_width(cr, 1.6);
  cairo_move_to(cr, w / 2, 3.5);
  cairo_line_to(cr, w / 2, h - 3.5);
  canvas.SetColour(Grey(250));
  cairo_stroke(cr);
}

}  // namespace

void PaintDisplay(const ArtworkRow& row, Canvas& canvas) {
  if (row.kind == "wave")
    PaintWaveDisplay(row, canvas);
  else if (row.kind == "slider")
    PaintSliderTrack(row, canvas);
  else if (row.kind == "handle")
    PaintSliderHandle(row, canvas);
  else
    PaintPanelDisplay(row, canvas);
}

}  // namespace artwork

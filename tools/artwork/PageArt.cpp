// Page-level images: the window background, the synth page's panel, the title, the maker's logo,
// the credit line, the link icons, the format badges and the about page's information image.
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/artwork/Painters.h"

namespace artwork {
namespace {

void PaintBackground(const ArtworkRow& row, Canvas& canvas) {
  const double w = row.width, h = row.height;
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 0, 0, w, h);
  canvas.FillVertical(0, h, Grey(46), Grey(24));
  // Light from the top left.
  cairo_pattern_t* light = cairo_pattern_create_radial(w * 0.18, -h * 0.1, 40, w * 0.18, -h * 0.1, w * 0.95);
  cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.07);
  cairo_pattern_add_color_stop_rgba(light, 1, 1, 1, 1, 0.0);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, light);
  cairo_fill(cr);
  cairo_pattern_destroy(light);
  // A fine matte grain: a fixed sequence, so every build draws the same pixels.
  uint32_t state = 12345;
  for (int i = 0; i < 9000; ++i) {
    state = state * 1664525u + 1013904223u;
    const double x = (state >> 8) % static_cast<uint32_t>(w);
    state = state * 1664525u + 1013904223u;
    const double y = (state >> 8) % static_cast<uint32_t>(h);
    const bool light = (state >> 4) & 1;
    cairo_rectangle(cr, x, y, 1, 1);
    cairo_set_source_rgba(cr, light ? 1 : 0, light ? 1 : 0, light ? 1 : 0, light ? 0.035 : 0.08);
    cairo_fill(cr);
  }
  // The window's edge bevel.
  cairo_set_line_width(cr, 1.0);
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_stroke(cr);
  cairo_move_to(cr, 1, 1.5);
  cairo_line_to(cr, w - 1, 1.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
  cairo_stroke(cr);
  // The tab bar along the bottom: a groove the page tabs sit in.
  canvas.Recess(476, 789, 268, 33, 5, Grey(22));
  canvas.Text("THWONKVORRIM", w - 60, h - 22, 13, true, Align::Right, Grey(120));
}

void PaintPanel(const ArtworkRow& row, Canvas& canvas) {
  canvas.RoundedRect(0.5, 0.5, row.width - 1, row.height - 1, 8);
  canvas.FillVertical(0, row.height, Grey(44), Grey(32));
  canvas.RoundedRect(0.5, 0.5, row.width - 1, row.height - 1, 8);
  cairo_set_line_width(canvas.cr(), 1.0);
  canvas.SetColour(Grey(14));
  cairo_stroke(canvas.cr());
}

void PaintTitle(const ArtworkRow& row, Canvas& canvas) {
  canvas.Text(row.text, 2, row.height / 2.0 - 6, 19, true, Align::Left, Grey(228));
  canvas.Text("FREE", 2, row.height / 2.0 + 14, 12, true, Align::Left, row.accent);
}

void PaintLogo(const ArtworkRow& row, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double eyeY = 159, eyeW = 88, eyeH = 44;
  const double leftX = 242, rightX = 409;
  // An owl's head round the two eye windows.
  const double cx = (leftX + rightX + eyeW) / 2, cy = eyeY + eyeH / 2;
  cairo_save(cr);
  cairo_translate(cr, cx, cy + 10);
  cairo_scale(cr, 1.0, 0.78);
  cairo_arc(cr, 0, 0, 200, 0, 2 * M_PI);
  cairo_restore(cr);
  canvas.FillVertical(cy - 160, cy + 170, Grey(70), Grey(30));
  canvas.Text(row.text, cx, 390, 72, true, Align::Centre, Grey(235));
  // The windows: fully transparent, the meter eyes show through them.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, leftX, eyeY, eyeW, eyeH);
  cairo_rectangle(cr, rightX, eyeY, eyeW, eyeH);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void PaintTeam(const ArtworkRow& row, Canvas& canvas) {
  canvas.Text("SOUND, CODE AND ARTWORK", row.width / 2.0, 16, 12, true, Align::Centre, Grey(200));
  canvas.Text("by the Quillfen team", row.width / 2.0, 35, 13, false, Align::Centre, Grey(170));
}

void PaintGlobe(const ArtworkRow& row, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double cx = row.width / 2.0, cy = 58, r = 30;
  cairo_set_line_width(cr, 2.5);
  canvas.SetColour(row.accent);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 0.45, 1.0);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - r, cy);
  cairo_line_to(cr, cx + r, cy);
  cairo_move_to(cr, cx, cy - r);
  cairo_line_to(cr, cx, cy + r);
  cairo_stroke(cr);
}

void PaintBubble(const ArtworkRow& row, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  canvas.RoundedRect(20, 32, 60, 40, 10);
  cairo_move_to(cr, 34, 70);
  cairo_line_to(cr, 30, 84);
  cairo_line_to(cr, 48, 70);
  canvas.SetColour(row.accent);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

void PaintBadge(const ArtworkRow& row, Canvas& canvas) {
  const double w = row.width, h = row.height;
  canvas.Plate(0.5, 0.5, w - 1, h - 1, 4, Grey(58), Grey(34));
  double size = h * 0.55;
  while (canvas.TextWidth(row.text, size, true) > w - 12) size -= 1;
  canvas.Text(row.text, w / 2, h / 2, size, true, Align::Centre, Grey(230));
}

void PaintInfo(const ArtworkRow& row, Canvas& canvas) {
  canvas.Text("ThwonkVorrim 1.8.2 FREE", 20, 18, 16, true, Align::Left, Grey(235));
  canvas.Text("Right-click the curve for its menu.", 20, 48, 13, false, Align::Left, Grey(200));
  canvas.Text("Right-click the program name to rename it.", 20, 68, 13, false, Align::Left, Grey(200));
  canvas.Text("Right-click a stepper to jump ten.", 20, 88, 13, false, Align::Left, Grey(200));
  canvas.Text("Double-click the transpose knob.", 20, 108, 13, false, Align::Left, row.accent);
}

}  // namespace

void PaintPageImage(const ArtworkRow& row, Canvas& canvas) {
  const std::string& kind = row.kind;
  if (kind == "background")
    PaintBackground(row, canvas);
  else if (kind == "panel")
    PaintPanel(row, canvas);
  else if (kind == "title")
    PaintTitle(row, canvas);
  else if (kind == "logo")
    PaintLogo(row, canvas);
  else if (kind == "team")
    PaintTeam(row, canvas);
  else if (kind == "globe")
    PaintGlobe(row, canvas);
  else if (kind == "bubble")
    PaintBubble(row, canvas);
  else if (kind == "badge")
    PaintBadge(row, canvas);
  else if (kind == "info")
    PaintInfo(row, canvas);
}

}  // namespace artwork

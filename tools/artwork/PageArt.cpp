// Page-level images of the synth page: the window background, the panel that frames and titles
// the sections, and the title.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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

// Where the controls background lands in the editor: the sections below are in editor pixels.
constexpr double kPanelLeft = 50, kPanelTop = 18;

struct Section {
  double left, top, right, bottom;  // editor pixels
  const char* title;                // empty where the section's own labels name it
  double titleX;                    // the title's left edge and the centre line of its capitals
  double titleY;
  Rgb accent;
};

// The sections of the synth page, each framed at the extents of its controls; titles sit where no
// control or label of the layout covers them (right of an on/off switch, or in a free corner).
std::vector<Section> SynthSections() {
  const Rgb cyan{0.18, 0.80, 0.95}, amber{1.00, 0.70, 0.20}, violet{0.66, 0.45, 1.00},
      orange{1.00, 0.42, 0.18}, green{0.35, 0.90, 0.45}, steel{0.70, 0.78, 0.88};
  return {
      {72, 52, 645, 194, "OSCILLATOR 1", 102, 61.5, cyan},
      {72, 197, 645, 339, "OSCILLATOR 2", 102, 206.5, cyan},
      {72, 342, 645, 486, "OSCILLATOR 3", 102, 351.5, cyan},
      {648, 52, 886, 194, "PITCH ENVELOPE", 677, 61.5, amber},
      {648, 197, 888, 333, "FILTER", 677, 206.5, violet},
      {899, 197, 1154, 341, "MODULATION", 933, 206.5, violet},
      {636, 343, 1089, 545, "DISTORTION", 677, 352.5, orange},
      {68, 488, 383, 630, "VOLUME ENVELOPE", 76, 495.5, amber},
      {386, 488, 641, 630, "FILTER ENVELOPE", 391, 495.5, amber},
      {78, 679, 168, 751, "", 0, 0, amber},
      {171, 679, 472, 751, "SUB OSCILLATOR", 296, 690.5, cyan},
      {497, 622, 636, 751, "", 0, 0, amber},
      {682, 575, 849, 666, "", 0, 0, cyan},
      {639, 668, 849, 751, "", 0, 0, green},
      {856, 578, 1148, 751, "OUTPUT", 863, 586.5, green},
      {643, 548, 1054, 574, "", 0, 0, steel},
  };
}

void PaintPanel(const ArtworkRow& row, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = row.width, h = row.height;
  // The panel: a plate a shade above the window, its edge a thin bevel.
  canvas.RoundedRect(0.5, 0.5, w - 1, h - 1, 8);
  canvas.SetColour(Grey(12));
  cairo_fill(cr);
  canvas.RoundedRect(1.5, 1.5, w - 3, h - 3, 7);
  canvas.FillVertical(0, h, Grey(47), Grey(33));
  canvas.RoundedRect(2, 2, w - 4, h - 4, 6.5);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
  cairo_stroke(cr);
  cairo_translate(cr, -kPanelLeft, -kPanelTop);
  for (const Section& s : SynthSections()) {
    const double x = s.left, y = s.top, sw = s.right - s.left, sh = s.bottom - s.top;
    // A sunken bed: dark rim on top and left, light rim below.
    canvas.RoundedRect(x - 0.5, y - 0.5, sw + 1, sh + 1, 5);
    canvas.FillVertical(y, s.bottom, Grey(16), Grey(62));
    canvas.RoundedRect(x + 0.5, y + 0.5, sw - 1, sh - 1, 4.5);
    canvas.FillVertical(y, s.bottom, Grey(36), Grey(31));
    if (*s.title != 0) {
      canvas.Text(s.title, s.titleX, s.titleY, 9.5, true, Align::Left, Mix(s.accent, Grey(200), 0.25));
      // A short rule in the accent after the title.
      const double end = s.titleX + canvas.TextWidth(s.title, 9.5, true) + 5;
      cairo_rectangle(cr, end, std::floor(s.titleY), 14, 1);
      canvas.SetColour(s.accent, 0.55);
      cairo_fill(cr);
    }
  }
}

void PaintTitle(const ArtworkRow& row, Canvas& canvas) {
  // The product line and a "FREE" pill in the accent, on one line, clear of the top rows where
  // the volume envelope's frame ends.
  const double y = 27, size = 19;
  const double width = canvas.TextWidth(row.text, size, true);
  canvas.Text(row.text, 3, y + 1, size, true, Align::Left, Grey(8), 0.6);
  canvas.Text(row.text, 2, y, size, true, Align::Left, Grey(232));
  const double pillX = 2 + width + 10, pillW = canvas.TextWidth("FREE", 11, true) + 12;
  canvas.RoundedRect(pillX, y - 8, pillW, 16, 8);
  canvas.SetColour(row.accent);
  cairo_fill(canvas.cr());
  canvas.Text("FREE", pillX + pillW / 2, y, 11, true, Align::Centre, Grey(20));
  cairo_rectangle(canvas.cr(), 2, y + 13, pillX + pillW - 2, 1);
  canvas.SetColour(row.accent, 0.35);
  cairo_fill(canvas.cr());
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
}

}  // namespace artwork

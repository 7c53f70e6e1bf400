// Buttons, switches and page tabs. Two-frame images: frame 1 off or released (dark face, dim
// label), frame 2 on or pressed (face lit in the accent, bright label). Images of more frames show
// one state per frame, each labelled by the value it stands for, with a row of dots that marks it.
#include <cmath>
#include <string>
#include <vector>

#include "tools/artwork/Painters.h"

namespace artwork {
namespace {

std::vector<std::string> SplitLabels(const std::string& text) {
  std::vector<std::string> labels;
  size_t start = 0;
  while (true) {
    const size_t slash = text.find('/', start);
    labels.push_back(text.substr(start, slash == std::string::npos ? slash : slash - start));
    if (slash == std::string::npos) return labels;
    start = slash + 1;
  }
}

// The label of a lit face: white, or near black where the accent is so light that white would not
// stand out from it.
Rgb LitLabel(const Rgb& accent) {
  const Rgb face = Mix(Grey(44), accent, 0.62);
  const double luminance = 0.2126 * face.r + 0.7152 * face.g + 0.0722 * face.b;
  return luminance > 0.55 ? Grey(18) : Grey(255);
}

void PaintFace(Canvas& canvas, double w, double h, bool lit, const Rgb& accent, bool tab) {
  const double radius = tab ? 4.0 : 3.0;
  if (lit) {
    canvas.Plate(0.5, 0.5, w - 1, h - 1, radius, Mix(Grey(44), accent, 0.62), Mix(Grey(24), accent, 0.40));
    // The glow of the lit face along its rim.
    canvas.RoundedRect(1.5, 1.5, w - 3, h - 3, radius - 1);
    cairo_set_line_width(canvas.cr(), 1.0);
    canvas.SetColour(accent, 0.75);
    cairo_stroke(canvas.cr());
  } else {
    canvas.Plate(0.5, 0.5, w - 1, h - 1, radius, Grey(60), Grey(38));
  }
  if (tab && lit) {
    canvas.RoundedRect(8, h - 4, w - 16, 2, 1);
    canvas.SetColour(Mix(accent, Grey(255), 0.4));
    cairo_fill(canvas.cr());
  }
}

void PaintSymbol(Canvas& canvas, const std::string& name, double w, double h, const Rgb& colour) {
  cairo_t* cr = canvas.cr();
  const double cx = w / 2, cy = h / 2;
  const double s = std::min(w, h);
  canvas.SetColour(colour);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (name == "left" || name == "right") {
    // A long arrow: the envelope copy runs in its direction.
    const double dir = name == "right" ? 1.0 : -1.0;
    const double len = w * 0.30;
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, cx - dir * len, cy);
    cairo_line_to(cr, cx + dir * (len - 1), cy);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + dir * (len + 2), cy);
    cairo_line_to(cr, cx + dir * (len - 5), cy - 4.5);
    cairo_line_to(cr, cx + dir * (len - 5), cy + 4.5);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (name == "prev" || name == "next") {
    const double dir = name == "next" ? 1.0 : -1.0;
    const double half = s * 0.22;
    cairo_move_to(cr, cx + dir * half * 1.1, cy);
    cairo_line_to(cr, cx - dir * half * 0.8, cy - half * 1.15);
    cairo_line_to(cr, cx - dir * half * 0.8, cy + half * 1.15);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (name == "minus" || name == "plus") {
    const double half = s * 0.24;
    cairo_set_line_width(cr, 2.4);
    cairo_move_to(cr, cx - half, cy);
    cairo_line_to(cr, cx + half, cy);
    if (name == "plus") {
      cairo_move_to(cr, cx, cy - half);
      cairo_line_to(cr, cx, cy + half);
    }
    cairo_stroke(cr);
  } else if (name == "power") {
    const double r = s * 0.25;
    cairo_set_line_width(cr, 1.7);
    cairo_arc(cr, cx, cy + 0.5, r, -M_PI / 2 + 0.7, 1.5 * M_PI - 0.7);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy - r - 0.8);
    cairo_line_to(cr, cx, cy + 0.5);
    cairo_stroke(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void PaintLabel(Canvas& canvas, const std::string& label, double w, double h, const Rgb& colour, double alpha,
                double shift) {
  if (!label.empty() && label[0] == '@') {
    PaintSymbol(canvas, label.substr(1), w, h, colour);
    return;
  }
  // The largest size up to 10 pixels (13 on tall buttons) that fits the face.
  double size = h >= 30 ? 13.0 : (h >= 25 ? 11.0 : 10.0);
  while (size > 7 && canvas.TextWidth(label, size, true) > w - 8 - std::abs(shift) * 2) size -= 0.5;
  canvas.Text(label, w / 2 + shift, h / 2, size, true, Align::Centre, colour, alpha);
}

}  // namespace

void PaintButton(const ArtworkRow& row, Canvas& canvas) {
  const bool tab = row.kind == "tab";
  const std::vector<std::string> labels = SplitLabels(row.text);
  const double w = row.width, h = row.height;
  for (int frame = 0; frame < row.frames; ++frame) {
    cairo_save(canvas.cr());
    cairo_translate(canvas.cr(), 0, frame * h);
    if (row.frames == 2 || labels.size() == 1) {
      const bool lit = frame > 0;
      PaintFace(canvas, w, h, lit, row.accent, tab);
      const std::string& label = labels[std::min<size_t>(frame, labels.size() - 1)];
      if (lit)
        PaintLabel(canvas, label, w, h, LitLabel(row.accent), 1.0, 0);
      else
        PaintLabel(canvas, label, w, h, palette::kLabelDim, 1.0, 0);
    } else {
      // A state of several: the face half lit, the state's label, and a dot for each state.
      PaintFace(canvas, w, h, true, Mix(Grey(60), row.accent, 0.7), tab);
      const double dotsX = w - 6;
      for (int i = 0; i < row.frames; ++i) {
        const double y = h / 2 + (i - (row.frames - 1) / 2.0) * 4.0;
        cairo_arc(canvas.cr(), dotsX, y, 1.3, 0, 2 * M_PI);
        if (i == frame)
          canvas.SetColour(Grey(255));
        else
          canvas.SetColour(Grey(20), 0.8);
        cairo_fill(canvas.cr());
      }
      PaintLabel(canvas, labels[std::min<size_t>(frame, labels.size() - 1)], w - 6, h, Grey(255), 1.0, 0);
    }
    cairo_restore(canvas.cr());
  }
}

}  // namespace artwork

// The about page's images: the maker's logo (an owl whose eyes are the level meters, seen through
// two transparent windows), the credit line, the information image, the link icons and the
// format badges.
#include <cmath>
#include <string>

#include "tools/artwork/Painters.h"

namespace artwork {
namespace {

// The eye windows of the logo: the about page paints the meter eyes there before the logo.
constexpr double kEyeTop = 159, kEyeWidth = 88, kEyeHeight = 44;
// Left edges of the two eye windows; both share kEyeTop, kEyeWidth and kEyeHeight, and the logo
// centres itself between them.
constexpr double kLeftEye = 242, kRightEye = 409;

// Traces the head outline, symmetric about cx, three times: offset by (3, 5) for the shadow, full
// size in dark grey for the rim, then shrunk 1.5% about (cx, 190) and filled with a diagonal
// gradient, so the rim shows round the face.
void PaintOwlHead(Canvas& canvas, double cx) {
  cairo_t* cr = canvas.cr();
  // A lambda so each pass can rebuild the path, which every cairo_fill consumes.
  const auto head = [&] {
    cairo_move_to(cr, cx - 212, 36);
    cairo_curve_to(cr, cx - 240, 120, cx - 236, 250, cx - 150, 300);
    cairo_curve_to(cr, cx - 90, 336, cx + 90, 336, cx + 150, 300);
    cairo_curve_to(cr, cx + 236, 250, cx + 240, 120, cx + 212, 36);
    cairo_curve_to(cr, cx + 170, 80, cx + 120, 96, cx + 60, 98);
    cairo_curve_to(cr, cx + 30, 99, cx + 12, 108, cx, 118);
    cairo_curve_to(cr, cx - 12, 108, cx - 30, 99, cx - 60, 98);
    cairo_curve_to(cr, cx - 120, 96, cx - 170, 80, cx - 212, 36);
    cairo_close_path(cr);
  };
  // Shadow, rim, then the face lit from the top left.
  cairo_save(cr);
  cairo_translate(cr, 3, 5);
  head();
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  // Restoring drops the shadow's offset before the rim is traced.
  cairo_restore(cr);
  head();
  canvas.SetColour(Grey(14));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, 190);
  cairo_scale(cr, 0.985, 0.985);
  // Scaling about (cx, 190) rather than the origin keeps the inner face centred in the rim.
  cairo_translate(cr, -cx, -190);
  head();
  // cairo keeps the path in device space, so after restore the fill below uses the shrunk outline
  // with an unscaled gradient.
  cairo_restore(cr);
  cairo_pattern_t* face = cairo_pattern_create_linear(cx - 200, 40, cx + 160, 330);
  cairo_pattern_add_color_stop_rgb(face, 0, 0.36, 0.37, 0.40);
  cairo_pattern_add_color_stop_rgb(face, 1, 0.15, 0.155, 0.17);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  // cairo_set_source holds its own reference to the pattern, so it can be released here.
  cairo_pattern_destroy(face);
}

// A dark disc of radius 74 under a gradient disc of radius 72 leaves a 2-unit dark ring; the
// gradient's lit centre sits up and left of the disc's centre.
void PaintFacialDisc(Canvas& canvas, double cx, double cy) {
  cairo_t* cr = canvas.cr();
  cairo_arc(cr, cx, cy, 74, 0, 2 * M_PI);
  canvas.SetColour(Grey(16));
  cairo_fill(cr);
  cairo_pattern_t* disc = cairo_pattern_create_radial(cx - 20, cy - 30, 10, cx, cy, 74);
  cairo_pattern_add_color_stop_rgb(disc, 0, 0.40, 0.41, 0.44);
  cairo_pattern_add_color_stop_rgb(disc, 1, 0.22, 0.225, 0.24);
  cairo_arc(cr, cx, cy, 72, 0, 2 * M_PI);
  cairo_set_source(cr, disc);
  cairo_fill(cr);
  cairo_pattern_destroy(disc);
  // Fine feather strokes round the eye.
  cairo_set_line_width(cr, 1.0);
  for (int i = 0; i < 36; ++i) {
    // 36 strokes, one every 10 degrees; inner ends lie on a 54 by 40 ellipse and outer ends on a
    // 68 by 66 one, so they fan out round the eye.
    const double a = i * M_PI / 18;
    cairo_move_to(cr, cx + std::cos(a) * 54, cy + std::sin(a) * 40);
    cairo_line_to(cr, cx + std::cos(a) * 68, cy + std::sin(a) * 66);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
  // All strokes share one path and one faint white stroke call.
  cairo_stroke(cr);
}

void PaintLogo(const ArtworkRow& row, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  // cx lies midway between the left window's left edge and the right window's right edge: (242 +
  // 409 + 88) / 2 = 369.5; cy is the windows' middle, 159 + 22 = 181.
  const double cx = (kLeftEye + kRightEye + kEyeWidth) / 2, cy = kEyeTop + kEyeHeight / 2;
  PaintOwlHead(canvas, cx);
  PaintFacialDisc(canvas, kLeftEye + kEyeWidth / 2, cy);
  PaintFacialDisc(canvas, kRightEye + kEyeWidth / 2, cy);
  // Sockets round the windows, and brows in the accent that follow the eyes' slant.
  for (double left : {kLeftEye, kRightEye}) {
    // The socket is 7 units bigger on every side; its rim is traced half a unit further out, so
    // the 1-unit line sits just outside the fill.
    canvas.RoundedRect(left - 7, kEyeTop - 7, kEyeWidth + 14, kEyeHeight + 14, 9);
    canvas.SetColour(Grey(8));
    cairo_fill(cr);
    canvas.RoundedRect(left - 7.5, kEyeTop - 7.5, kEyeWidth + 15, kEyeHeight + 15, 9.5);
    cairo_set_line_width(cr, 1.0);
    canvas.SetColour(Grey(90));
    cairo_stroke(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 6);
  canvas.SetColour(row.accent);
  // Each brow runs from 26 above the windows at its outer end to 14 above at its inner end,
  // mirrored between the two eyes.
  cairo_move_to(cr, kLeftEye - 10, kEyeTop - 26);
  cairo_line_to(cr, kLeftEye + kEyeWidth + 6, kEyeTop - 14);
  cairo_move_to(cr, kRightEye + kEyeWidth + 10, kEyeTop - 26);
  cairo_line_to(cr, kRightEye - 6, kEyeTop - 14);
  cairo_stroke(cr);
  // The beak.
  cairo_move_to(cr, cx, cy + 10);
  cairo_line_to(cr, cx + 14, cy + 36);
  cairo_line_to(cr, cx, cy + 78);
  cairo_line_to(cr, cx - 14, cy + 36);
  cairo_close_path(cr);
  // The beak spans cy+10 to cy+78 and is shaded from the accent at the top to the accent scaled by
  // 0.55 at the bottom.
  canvas.FillVertical(cy + 10, cy + 78, row.accent, Scale(row.accent, 0.55));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // The name, with a quill stroke under it.
  canvas.Text(row.text, cx + 2, 398 + 3, 84, true, Align::Centre, Grey(0), 0.5);
  canvas.Text(row.text, cx, 398, 84, true, Align::Centre, Grey(236));
  // The quill runs from the name's left edge to 8 past its right edge, measured at the same size
  // and weight as the name.
  const double half = canvas.TextWidth(row.text, 84, true) / 2;
  cairo_move_to(cr, cx - half, 444);
  cairo_curve_to(cr, cx - half / 2, 436, cx + half / 2, 448, cx + half + 8, 432);
  cairo_set_line_width(cr, 3);
  canvas.SetColour(row.accent);
  cairo_stroke(cr);
  // The windows: fully transparent, the meter eyes show through them.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, kLeftEye, kEyeTop, kEyeWidth, kEyeHeight);
  cairo_rectangle(cr, kRightEye, kEyeTop, kEyeWidth, kEyeHeight);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void PaintTeam(const ArtworkRow& row, Canvas& canvas) {
  const double cx = row.width / 2.0;
  canvas.Text("SOUND  \xC2\xB7  CODE  \xC2\xB7  ARTWORK", cx, 14, 11, true, Align::Centre, Grey(205));
  canvas.Text("made by the Quillfen team", cx, 35, 14, false, Align::Centre, Grey(175));
}

// A round recessed plate for a link icon, low enough that the text the page draws over the top
// of the icon stays clear of it.
void PaintIconPlate(Canvas& canvas, double cx, double cy) {
  cairo_t* cr = canvas.cr();
  cairo_arc(cr, cx, cy, 33, 0, 2 * M_PI);
  // Two concentric discs, each shaded top to bottom, the inner one over a narrower grey range, so
  // the plate looks recessed.
  canvas.FillVertical(cy - 33, cy + 33, Grey(10), Grey(70));
  cairo_arc(cr, cx, cy, 31.5, 0, 2 * M_PI);
  canvas.FillVertical(cy - 32, cy + 32, Grey(22), Grey(36));
}

void PaintGlobe(const ArtworkRow& row, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double cx = row.width / 2.0, cy = 60, r = 21;
  PaintIconPlate(canvas, cx, cy);
  canvas.SetColour(row.accent);
  cairo_set_line_width(cr, 2.2);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.6);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The meridian ellipse: x is scaled by 0.42 only while the path is built, and the stroke comes
  // after restore, so the line width is not squashed.
  cairo_scale(cr, 0.42, 1.0);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_stroke(cr);
  cairo_move_to(cr, cx, cy - r);
  cairo_line_to(cr, cx, cy + r);
  cairo_move_to(cr, cx - r, cy);
  cairo_line_to(cr, cx + r, cy);
  for (double dy : {-0.55, 0.55}) {
    // Latitude lines at ±0.55 r are cut to the circle: half-width r·sqrt(1 − 0.55²) ≈ 0.835 r,
    // about 17.5 for r = 21.
    const double y = cy + dy * r, half = r * std::sqrt(1 - dy * dy);
    cairo_move_to(cr, cx - half, y);
    cairo_line_to(cr, cx + half, y);
  }
  cairo_stroke(cr);
}

void PaintBubble(const ArtworkRow& row, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double cx = row.width / 2.0, cy = 58;
  PaintIconPlate(canvas, cx, cy);
  // The rounded body and the tail share one path and one stroke.
  canvas.RoundedRect(cx - 19, cy - 15, 38, 26, 7);
  cairo_move_to(cr, cx - 9, cy + 10);
  cairo_line_to(cr, cx - 13, cy + 20);
  cairo_line_to(cr, cx + 1, cy + 10);
  canvas.SetColour(row.accent);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Three dots 9 apart across the bubble's middle.
  for (int i = -1; i <= 1; ++i) {
    cairo_arc(cr, cx + i * 9, cy - 2, 2.2, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void PaintBadge(const ArtworkRow& row, Canvas& canvas) {
  const double w = row.width, h = row.height;
  canvas.Plate(0.5, 0.5, w - 1, h - 1, 5, Grey(60), Grey(34));
  // Starts at 56% of the height and shrinks in half-unit steps until the text fits 7 units inside
  // each side; a 20-high badge starts at 11.2.
  double size = h * 0.56;
  while (canvas.TextWidth(row.text, size, true) > w - 14) size -= 0.5;
  canvas.Text(row.text, w / 2 + 1, h / 2 + 1, size, true, Align::Centre, Grey(0), 0.5);
  canvas.Text(row.text, w / 2, h / 2, size, true, Align::Centre, Grey(232));
}

void PaintInfo(const ArtworkRow& row, Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double cx = row.width / 2.0;
  const std::string name = "ThwonkVorrim", version = "  1.8.2 FREE";
  const double nameWidth = canvas.TextWidth(name, 20, true),
               versionWidth = canvas.TextWidth(version, 14, false);
  // Name and version are centred together as one line: left is cx minus half their combined width.
  const double left = cx - (nameWidth + versionWidth) / 2;
  canvas.Text(name, left, 16, 20, true, Align::Left, Grey(238));
  canvas.Text(version, left + nameWidth, 17, 14, false, Align::Left, row.accent);
  cairo_rectangle(cr, cx - 220, 36, 440, 1);
  canvas.SetColour(row.accent, 0.4);
  cairo_fill(cr);
  const char* hints[] = {"Right-click the curve for its menu", "Right-click the program name to rename it",
                         "Right-click a stepper to jump ten", "Double-click the transpose knob to step it"};
  for (int i = 0; i < 4; ++i) {
    // Two columns at x 90 and 400 and two rows 26 apart: hints 0 and 1 at y 62, hints 2 and 3 at y
    // 88.
    const double x = i % 2 == 0 ? 90 : 400, y = 62 + (i / 2) * 26;
    cairo_arc(cr, x, y, 2.5, 0, 2 * M_PI);
    canvas.SetColour(row.accent);
    cairo_fill(cr);
    canvas.Text(hints[i], x + 10, y, 13, false, Align::Left, Grey(205));
  }
}

}  // namespace

// Picks the painter by the row's kind; a kind not listed here leaves the canvas untouched.
void PaintAboutImage(const ArtworkRow& row, Canvas& canvas) {
  const std::string& kind = row.kind;
  if (kind == "logo")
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

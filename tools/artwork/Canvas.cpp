/*
 * Fonts loads the two Liberation Sans faces through FreeType and wraps them as cairo font faces;
 * Canvas owns an ARGB32 image surface and its cairo context and builds the panel's shapes on them.
 * Plate and Recess are made from RoundedRect and FillVertical, and Text measures through
 * TextWidth, which selects the font first. A Canvas keeps only a reference to its Fonts, so the
 * Fonts must outlive every Canvas, and Load must have succeeded before any text is drawn or
 * measured. Mix, Scale and Grey build the colours in 0 to 1 channels.
 */
#include "tools/artwork/Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace artwork {

// Each handle is released only if it was made, so a Load that failed partway still frees what it
// created; the cairo faces go before the FreeType faces they wrap, and the faces before their
// library.
Fonts::~Fonts() {
  if (regular_ != nullptr) cairo_font_face_destroy(regular_);
  if (bold_ != nullptr) cairo_font_face_destroy(bold_);
  if (regularFace_ != nullptr) FT_Done_Face(static_cast<FT_Face>(regularFace_));
  if (boldFace_ != nullptr) FT_Done_Face(static_cast<FT_Face>(boldFace_));
  if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool Fonts::Load(const std::string& folder, std::string& error) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error = "cannot start FreeType";
    return false;
  }
  // Stored at once, so the destructor frees the library even when a face then fails to load.
  library_ = library;
  FT_Face regular = nullptr, bold = nullptr;
  const std::string regularPath = folder + "/LiberationSans-Regular.ttf";
  const std::string boldPath = folder + "/LiberationSans-Bold.ttf";
  if (FT_New_Face(library, regularPath.c_str(), 0, &regular) != 0) {
    error = "cannot read the font " + regularPath;
    return false;
  }
  regularFace_ = regular;
  if (FT_New_Face(library, boldPath.c_str(), 0, &bold) != 0) {
    error = "cannot read the font " + boldPath;
    return false;
  }
  boldFace_ = bold;
  regular_ = cairo_ft_font_face_create_for_ft_face(regular, 0);
  bold_ = cairo_ft_font_face_create_for_ft_face(bold, 0);
  return true;
}

Canvas::Canvas(int width, int height, const Fonts& fonts)
    : width_(width),
      height_(height),
      fonts_(fonts),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  // Outlines unhinted and greyscale-antialiased, so the same fonts draw the same pixels anywhere.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::SetColour(const Rgb& c, double alpha) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

// The radius is clamped to half the shorter side, so the arcs never overlap: w 10, h 4, radius 3
// gives radius 2. The new sub-path adds this outline to the current path without a line from the
// current point.
void Canvas::RoundedRect(double x, double y, double w, double h, double radius) {
  radius = std::min({radius, w / 2, h / 2});
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr_, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr_, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr_, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

// Fills and consumes the current path; the gradient runs along y only, from y0 to y1.
void Canvas::FillVertical(double y0, double y1, const Rgb& top, const Rgb& bottom, double alpha) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr_, pattern);
  cairo_fill(cr_);
  cairo_pattern_destroy(pattern);
}

void Canvas::Recess(double x, double y, double w, double h, double radius, const Rgb& fill) {
  // Highlight of the lower edge, then the dark bed one pixel inside it.
  RoundedRect(x, y, w, h, radius);
  FillVertical(y, y + h, Grey(8), Grey(62), 1.0);
  RoundedRect(x + 1, y + 1, w - 2, h - 2, std::max(0.0, radius - 1));
  FillVertical(y, y + h, Scale(fill, 0.7), fill);
  // The inner shadow falls from the top left.
  cairo_save(cr_);
  // The face is clipped, then a 2-pixel line is stroked around a rectangle shifted one pixel past
  // the right and bottom edges, so only its top and left sides fall inside the clip and darken
  // them.
  RoundedRect(x + 1, y + 1, w - 2, h - 2, std::max(0.0, radius - 1));
  cairo_clip(cr_);
  cairo_set_line_width(cr_, 2.0);
  RoundedRect(x + 1, y + 1, w + 2, h + 2, radius);
  cairo_set_source_rgba(cr_, 0, 0, 0, 0.45);
  cairo_stroke(cr_);
  cairo_restore(cr_);
}

// The whole outline is filled dark first; the face drawn one pixel inside it leaves that pixel as
// the border.
void Canvas::Plate(double x, double y, double w, double h, double radius, const Rgb& top, const Rgb& bottom) {
  RoundedRect(x, y, w, h, radius);
  SetColour(Grey(10));
  cairo_fill(cr_);
  RoundedRect(x + 1, y + 1, w - 2, h - 2, std::max(0.0, radius - 1));
  FillVertical(y + 1, y + h - 1, top, bottom);
  // A thin highlight along the top edge: the light comes from the top left.
  cairo_save(cr_);
  RoundedRect(x + 1, y + 1, w - 2, h - 2, std::max(0.0, radius - 1));
  cairo_clip(cr_);
  cairo_set_line_width(cr_, 1.0);
  // The highlight stops one radius short of each end so it stays clear of the corners.
  cairo_move_to(cr_, x + radius, y + 1.5);
  cairo_line_to(cr_, x + w - radius, y + 1.5);
  cairo_set_source_rgba(cr_, 1, 1, 1, 0.16);
  cairo_stroke(cr_);
  cairo_restore(cr_);
}

// Later calls to TextWidth and Text use the face and size set here.
void Canvas::SelectFont(double size, bool bold) {
  cairo_set_font_face(cr_, bold ? fonts_.Bold() : fonts_.Regular());
  cairo_set_font_size(cr_, size);
}

double Canvas::TextWidth(const std::string& text, double size, bool bold) {
  SelectFont(size, bold);
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, text.c_str(), &extents);
  // The advance, not the ink width, so a label's spacing counts when it is fitted to a face.
  return extents.x_advance;
}

void Canvas::Text(const std::string& text, double x, double y, double size, bool bold, Align align,
                  const Rgb& c, double alpha) {
  const double width = TextWidth(text, size, bold);
  // With size 10 the cap height is 7.16, so the baseline sits 3.58 below y and capitals span y
  // minus 3.58 to y plus 3.58.
  const double capHeight = size * 0.716;  // Liberation Sans capitals
  double left = x;
  if (align == Align::Centre) left = x - width / 2;
  if (align == Align::Right) left = x - width;
  cairo_move_to(cr_, left, y + capHeight / 2);
  SetColour(c, alpha);
  cairo_show_text(cr_, text.c_str());
  // Clears the current point left by the text, so the next shape does not begin from it.
  cairo_new_path(cr_);
}

// t is not clamped: 0 gives a, 1 gives b, other values extrapolate.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Only the top is clamped, so a factor above 1 brightens up to full channel.
Rgb Scale(const Rgb& c, double k) {
  return {std::min(1.0, c.r * k), std::min(1.0, c.g * k), std::min(1.0, c.b * k)};
}

// Maps 0 to 255 onto the 0 to 1 channel range, the same value on all three.
Rgb Grey(int level) { return {level / 255.0, level / 255.0, level / 255.0}; }

}  // namespace artwork

#pragma once
// A drawing surface with the few shapes, fills and letterings that every image of the panel is
// made of, so that all of them share one light, one bevel and one type.

#include <cairo.h>

#include <string>

#include "tools/artwork/ArtworkTable.h"

namespace artwork {

// The Liberation Sans faces the artwork is lettered in, loaded once from a font folder.
class Fonts {
 public:
  Fonts() = default;
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  ~Fonts();
  bool Load(const std::string& folder, std::string& error);
  cairo_font_face_t* Regular() const { return regular_; }
  cairo_font_face_t* Bold() const { return bold_; }

 private:
  void* library_ = nullptr;  // FT_Library
  void* regularFace_ = nullptr;
  void* boldFace_ = nullptr;
  cairo_font_face_t* regular_ = nullptr;
  cairo_font_face_t* bold_ = nullptr;
};

enum class Align { Left, Centre, Right };

class Canvas {
 public:
  Canvas(int width, int height, const Fonts& fonts);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* Surface() const { return surface_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void SetColour(const Rgb& c, double alpha = 1.0);
  void RoundedRect(double x, double y, double w, double h, double radius);
  // A vertical gradient fill of the current path, from top to bottom.
  void FillVertical(double y0, double y1, const Rgb& top, const Rgb& bottom, double alpha = 1.0);
  // A recessed area: dark fill, shadow along the top and left inner edges, a faint highlight
  // along the lower outer edge.
  void Recess(double x, double y, double w, double h, double radius, const Rgb& fill);
  // A raised plate: a face lit from the top left, a dark outline and a thin top highlight.
  void Plate(double x, double y, double w, double h, double radius, const Rgb& top, const Rgb& bottom);
  // One line of text, its baseline placed so that capitals are centred on y.
  void Text(const std::string& text, double x, double y, double size, bool bold, Align align, const Rgb& c,
            double alpha = 1.0);
  double TextWidth(const std::string& text, double size, bool bold);

 private:
  void SelectFont(double size, bool bold);
  int width_, height_;
  const Fonts& fonts_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Scale(const Rgb& c, double k);
Rgb Grey(int level);

}  // namespace artwork

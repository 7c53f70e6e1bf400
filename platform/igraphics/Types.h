#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/lice/Surface.h"

namespace igraphics {

// The editor's rectangle: right and bottom excluded.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  PixelRect() = default;
  PixelRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

  int W() const { return right - left; }
  int H() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Intersects(const PixelRect& o) const {
    return !Empty() && !o.Empty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  PixelRect Intersect(const PixelRect& o) const {
    PixelRect r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom));
    return r.Empty() ? PixelRect() : r;
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  PixelRect Union(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return PixelRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                     std::max(bottom, o.bottom));
  }
  lice::Box ToBox() const { return lice::Box{left, top, right, bottom}; }
  bool operator==(const PixelRect&) const = default;
};

// A colour as alpha, red, green, blue (0..255 each).
struct ArgbColor {
  int alpha = 255;
  int red = 0;
  int green = 0;
  int blue = 0;

  ArgbColor() = default;
  ArgbColor(int a, int r, int g, int b) : alpha(a), red(r), green(g), blue(b) {}

  // Packed as 0xAARRGGBB, each channel limited to 0..255.
  uint32_t Packed() const {
    const auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return (c(alpha) << 24) | (c(red) << 16) | (c(green) << 8) | c(blue);
  }
  bool operator==(const ArgbColor&) const = default;
};

// How a control or a drawing call puts its pixels over what is there: method kBlendNone uses the
// image's or colour's alpha times the weight; kBlendOpaque copies an image's pixels as they are.
struct DrawBlend {
  enum Method { kBlendNone = 0, kBlendOpaque = 1 };
  int method = kBlendNone;
  float weight = 1.0f;

  DrawBlend() = default;
  DrawBlend(int m, float w) : method(m), weight(w) {}
};

// A text style: font, size in pixels per em, colour, alignment and the text editor's colours.
struct TextStyle {
  enum Align { kAlignLeft, kAlignCentre, kAlignRight };
  enum Style { kStyleNormal, kStyleBold, kStyleItalic };
  static constexpr int kQualityNonAntialiased = 1;

  // The face every text of the editor asks for; the one font the editor carries answers to it.
  static constexpr const char* kFont = "Arial";

  const char* font = kFont;
  int size = 14;
  ArgbColor colour{255, 0, 0, 0};
  Style style = kStyleNormal;
  Align align = kAlignCentre;
  int orientation = 0;
  int quality = kQualityNonAntialiased;
  ArgbColor entryBackground{255, 255, 255, 255};
  ArgbColor entryText{255, 0, 0, 0};

  TextStyle() = default;
  TextStyle(int s, const ArgbColor& c, const char* f = kFont, Style st = kStyleNormal, Align a = kAlignCentre,
            int o = 0, int q = kQualityNonAntialiased)
      : font(f), size(s), colour(c), style(st), align(a), orientation(o), quality(q) {}

  // A text in the regular face at size s and colour c, aligned as a says.
  static TextStyle Plain(int s, const ArgbColor& c, Align a) {
    return TextStyle(s, c, kFont, kStyleNormal, a);
  }
};

// The mouse buttons and modifier keys of one mouse event.
struct MouseModifiers {
  bool left = false;
  bool right = false;
  bool shift = false;
  bool control = false;
  bool alt = false;

  MouseModifiers() = default;
  MouseModifiers(bool l, bool r, bool s = false, bool c = false, bool a = false)
      : left(l), right(r), shift(s), control(c), alt(a) {}
};

// One key press as the editor takes it: a named key, or the text a printing key types (UTF-8), with
// the modifier keys held.
struct KeyEvent {
  enum Key {
    kKeyNone,  // a printing key: see text and character
    kKeyEscape,
    kKeyEnter,
    kKeyTab,
    kKeyBackspace,
    kKeyDelete,
    kKeyLeft,
    kKeyRight,
    kKeyUp,
    kKeyDown,
    kKeyHome,
    kKeyEnd,
    kKeyPageUp,
    kKeyPageDown,
  };
  Key key = kKeyNone;
  // What the key types; empty for named keys and while control or alt is held.
  std::string text;
  // The printing key's character even while control or alt is held ('v' for control+V), else 0.
  char32_t character = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
};

}  // namespace igraphics

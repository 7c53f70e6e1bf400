#include "platform/igraphics/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/lice/Draw.h"

extern "C" const unsigned char thwonk_font_data[];
extern "C" const unsigned char thwonk_font_end[];
extern "C" const char thwonk_font_licence[];

namespace igraphics {

namespace {

struct Glyph {
  int left = 0;  // from the pen position to the first column
  int top = 0;   // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  int advance = 0;                  // whole pixels
  std::vector<unsigned char> bits;  // one byte per pixel, 0 or 1
};

struct SizeMetrics {
  int ascender = 0;
  int lineHeight = 0;
};

// The face and the glyphs rendered so far. FreeType's face is not shared between threads, so one
// lock guards it and the caches; glyphs never move once made.
class Face {
 public:
  static Face& Instance() {
    static Face face;
    return face;
  }

  // Runs when the module is unloaded, so a host that loads and unloads the plug-in keeps nothing.
  ~Face() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  bool Loaded() const { return face_ != nullptr; }

  const SizeMetrics& Metrics(int size) {
    std::lock_guard<std::mutex> lock(mutex_);
    return MetricsLocked(size);
  }

  // Calls f(glyph) for each character of text with the lock held.
  template <typename F>
  void ForEachGlyph(int size, const char* text, std::size_t length, F f) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < length;) {
      const char32_t c = NextCodePoint(text, length, i);
      f(c, GlyphLocked(size, c));
    }
  }

  static char32_t NextCodePoint(const char* text, std::size_t length, std::size_t& i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0x80 && c < 0xC0) extra = 0;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= length || (b(i + k) & 0xC0) != 0x80) {
        ++i;
        return c;  // not UTF-8: the byte as Latin-1
      }
      cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += 1 + extra;
    return cp;
  }

 private:
  Face() {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return;
    }
    const long size = static_cast<long>(thwonk_font_end - thwonk_font_data);
    if (FT_New_Memory_Face(library_, thwonk_font_data, size, 0, &face_) != 0) {
      face_ = nullptr;
      return;
    }
    // The cell as the platform measures it: the face's Windows ascent and descent, else its
    // horizontal header's.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    const bool windowsMetrics = os2 != nullptr && os2->version != 0xFFFF;
    ascentUnits_ = windowsMetrics ? static_cast<long>(os2->usWinAscent) : static_cast<long>(face_->ascender);
    cellUnits_ = ascentUnits_ + (windowsMetrics ? static_cast<long>(os2->usWinDescent)
                                                : -static_cast<long>(face_->descender));
    if (cellUnits_ <= 0 || ascentUnits_ < 0 || ascentUnits_ > cellUnits_) {
      cellUnits_ = face_->units_per_EM;
      ascentUnits_ = cellUnits_;
    }
  }

  static constexpr int kMaxSize = 512;
  // At 72 points per inch a point is a pixel.
  static constexpr FT_UInt kPointsPerInch = 72;

  // A style's size is the height of the font's cell, ascent plus descent, as the platform's font
  // height counts it, not its em: the em is size x unitsPerEm / (ascent + descent), 2048/2288 of
  // the size for this face. In 26.6 fixed point, as the em is seldom a whole number of pixels.
  FT_F26Dot6 EmOf(int size) const {
    const long em = face_->units_per_EM;
    return static_cast<FT_F26Dot6>((static_cast<long>(size) * 64 * em + cellUnits_ / 2) / cellUnits_);
  }

  // Sets the face to the style's size; false when it cannot be drawn at that size.
  bool SetSizeLocked(int size) {
    return face_ != nullptr && size > 0 && size <= kMaxSize &&
           FT_Set_Char_Size(face_, 0, EmOf(size), kPointsPerInch, kPointsPerInch) == 0;
  }

  const SizeMetrics& MetricsLocked(int size) {
    auto found = metrics_.find(size);
    if (found != metrics_.end()) return found->second;
    SizeMetrics m;
    // Lines are one cell apart, the baseline the cell's ascent below its top.
    if (SetSizeLocked(size)) {
      m.ascender = static_cast<int>((size * ascentUnits_ + cellUnits_ / 2) / cellUnits_);
      m.lineHeight = size;
    }
    return metrics_.emplace(size, m).first->second;
  }

  const Glyph& GlyphLocked(int size, char32_t c) {
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(size)) << 32) | c;
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    Glyph g;
    // Light hinting fits stems and heights to the pixel grid and keeps each advance as drawn, so
    // lines are as long as the metric-compatible widths say. The face's own instructions would
    // round the em to whole pixels and widen many advances by a pixel.
    if (SetSizeLocked(size) &&
        FT_Load_Char(face_, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_MONOCHROME) == 0) {
      const FT_GlyphSlot slot = face_->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = static_cast<int>(bm.width);
      g.rows = static_cast<int>(bm.rows);
      g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      g.bits.assign(static_cast<size_t>(g.width) * g.rows, 0);
      for (int y = 0; y < g.rows; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
          const bool on =
              bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
          g.bits[static_cast<size_t>(y) * g.width + x] = on ? 1 : 0;
        }
      }
    }
    return glyphs_.emplace(key, std::move(g)).first->second;
  }

  std::mutex mutex_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  long cellUnits_ = 1;    // the cell's height in font units
  long ascentUnits_ = 1;  // of which above the baseline
  std::map<int, SizeMetrics> metrics_;
  std::map<uint64_t, Glyph> glyphs_;
};

int CountLineFeeds(const char* text) {
  int n = 0;
  for (const char* p = text; *p != '\0'; ++p) n += *p == '\n';
  return n;
}

}  // namespace

bool TextAvailable() { return Face::Instance().Loaded(); }

int MeasureText(const TextStyle& style, const char* text, std::size_t length) {
  if (text == nullptr) return 0;
  int width = 0;
  Face::Instance().ForEachGlyph(style.size, text, length,
                                [&width](char32_t, const Glyph& g) { width += g.advance; });
  return width;
}

int LineHeight(const TextStyle& style) { return Face::Instance().Metrics(style.size).lineHeight; }

namespace {

// Where a line of this width starts in rect.
int LineStart(const TextStyle& style, const PixelRect& rect, int width) {
  if (style.align == TextStyle::kAlignCentre) return rect.left + (rect.W() - width) / 2;
  if (style.align == TextStyle::kAlignRight) return rect.right - width;
  return rect.left;
}

// One pixel on each side for glyphs that reach beyond their advance.
constexpr int kGlyphOverhang = 1;
// No line of the editor's texts is longer; the bound stays within the editor's width.
constexpr std::size_t kTextBoundChars = 256;

}  // namespace

PixelRect TextArea(const TextStyle& style, const char* text, const PixelRect& rect) {
  PixelRect area = rect;
  if (text == nullptr) return area;
  area.bottom += CountLineFeeds(text) * LineHeight(style);
  // Bounded without measuring (no glyph is rendered for it, so a hidden text's area costs nothing):
  // no character is wider than the cell's height (the em is smaller), and every character takes at
  // least one byte.
  for (const char* line = text;;) {
    const char* end = std::strchr(line, '\n');
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - line) : std::strlen(line);
    const int bound =
        static_cast<int>(std::min<std::size_t>(length, kTextBoundChars)) * std::max(style.size, 0);
    if (bound > rect.W()) {
      const int start = LineStart(style, rect, bound);
      area.left = std::min(area.left, start - kGlyphOverhang);
      area.right = std::max(area.right, start + bound + kGlyphOverhang);
    }
    if (end == nullptr) break;
    line = end + 1;
  }
  return area;
}

namespace {

// Lays text out in rect as DrawText places it: f(glyph, x, y) for each glyph, with x, y the pixel
// of its bitmap's first column and row.
template <typename F>
void LayOut(Face& face, const TextStyle& style, const char* text, const PixelRect& rect, F f) {
  const SizeMetrics& metrics = face.Metrics(style.size);
  int lineTop = rect.top + (rect.H() - metrics.lineHeight) / 2;
  for (const char* line = text;;) {
    const char* end = std::strchr(line, '\n');
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - line) : std::strlen(line);
    int pen = LineStart(style, rect, MeasureText(style, line, length));
    const int baseline = lineTop + metrics.ascender;
    face.ForEachGlyph(style.size, line, length, [&](char32_t, const Glyph& g) {
      f(g, pen + g.left, baseline - g.top);
      pen += g.advance;
    });
    if (end == nullptr) break;
    line = end + 1;
    lineTop += metrics.lineHeight;
  }
}

}  // namespace

PixelRect TextInk(const TextStyle& style, const char* text, const PixelRect& rect) {
  Face& face = Face::Instance();
  PixelRect ink;
  if (!face.Loaded() || text == nullptr || *text == '\0') return ink;
  LayOut(face, style, text, rect, [&ink](const Glyph& g, int left, int top) {
    for (int y = 0; y < g.rows; ++y) {
      for (int x = 0; x < g.width; ++x) {
        if (g.bits[static_cast<size_t>(y) * g.width + x] != 0)
          ink = ink.Union(PixelRect(left + x, top + y, left + x + 1, top + y + 1));
      }
    }
  });
  return ink;
}

bool DrawText(lice::Surface& surface, const TextStyle& style, const char* text, const PixelRect& rect,
              double factor) {
  Face& face = Face::Instance();
  if (!face.Loaded()) return false;
  if (text == nullptr || *text == '\0') return true;
  const uint32_t colour = style.colour.Packed();
  const int weight = lice::BlendWeight(colour >> 24, factor);
  if (weight <= 0) return true;
  const lice::Box saved = surface.Clip();
  surface.SetClip(saved.Intersect(TextArea(style, text, rect).ToBox()));
  LayOut(face, style, text, rect, [&](const Glyph& g, int left, int top) {
    for (int y = 0; y < g.rows; ++y) {
      for (int x = 0; x < g.width; ++x) {
        if (g.bits[static_cast<size_t>(y) * g.width + x] != 0)
          lice::BlendPoint(surface, left + x, top + y, colour, weight);
      }
    }
  });
  surface.SetClip(saved);
  return true;
}

const char* FontLicence() { return thwonk_font_licence; }

}  // namespace igraphics

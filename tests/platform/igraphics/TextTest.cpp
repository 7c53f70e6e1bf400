#include <gtest/gtest.h>

#include <set>

#include "platform/igraphics/Text.h"
#include "platform/lice/Draw.h"

namespace {

constexpr uint32_t kBack = 0xFF102030u;

lice::Surface Background(int w, int h) {
  lice::Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.Row(y)[x] = kBack;
  return s;
}

igraphics::PixelRect InkBounds(const lice::Surface& s) {
  igraphics::PixelRect r;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) != kBack) r = r.Union(igraphics::PixelRect(x, y, x + 1, y + 1));
  return r;
}

igraphics::TextStyle Style(igraphics::TextStyle::Align align,
                           const igraphics::ArgbColor& colour = {255, 255, 255, 255}) {
  return igraphics::TextStyle(13, colour, "Arial", igraphics::TextStyle::kStyleNormal, align);
}

TEST(Text, OneBitGlyphsBlendOnlyTheColourInsideTheTextsBox) {
  ASSERT_TRUE(igraphics::TextAvailable());
  lice::Surface s = Background(120, 40);
  const igraphics::PixelRect box(10, 10, 110, 26);
  ASSERT_TRUE(igraphics::DrawText(s, Style(igraphics::TextStyle::kAlignCentre, {128, 255, 0, 0}),
                                  "Wg|Ay 0.5dB", box, 1.0));
  const uint32_t ink = lice::BlendPixel(kBack, 0xFFFF0000u, 128);
  std::set<uint32_t> seen;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      const uint32_t p = s.Pixel(x, y);
      seen.insert(p);
      if (p != kBack) {
        EXPECT_TRUE(box.Contains(x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(seen, (std::set<uint32_t>{kBack, ink}));  // no antialiasing shades
}

TEST(Text, AlignsBySummedAdvancesAndLineFeedsGoOneLineLower) {
  const igraphics::PixelRect box(0, 0, 200, 16);
  const igraphics::TextStyle left = Style(igraphics::TextStyle::kAlignLeft);
  const int width = igraphics::MeasureText(left, "Voices", 6);
  ASSERT_GT(width, 20);
  struct Case {
    igraphics::TextStyle::Align align;
    int expectedLeft;  // of the pen; the ink starts within a pixel or two of it
  };
  for (const Case& c : {Case{igraphics::TextStyle::kAlignLeft, 0},
                        Case{igraphics::TextStyle::kAlignCentre, (200 - width) / 2},
                        Case{igraphics::TextStyle::kAlignRight, 200 - width}}) {
    lice::Surface s = Background(200, 60);
    igraphics::DrawText(s, Style(c.align), "Voices", box, 1.0);
    const igraphics::PixelRect ink = InkBounds(s);
    EXPECT_NEAR(ink.left, c.expectedLeft, 2) << c.align;
    EXPECT_LE(ink.right, c.expectedLeft + width + 1);
  }
  // "Unison\nVoices" in a 16-pixel box: the second line one line height lower, outside the box.
  lice::Surface one = Background(200, 60);
  lice::Surface two = Background(200, 60);
  igraphics::DrawText(one, left, "Voices", box, 1.0);
  igraphics::DrawText(two, left, "Unison\nVoices", box, 1.0);
  const int line = igraphics::LineHeight(left);
  EXPECT_EQ(InkBounds(two).bottom, InkBounds(one).bottom + line);
  EXPECT_EQ(igraphics::TextArea(left, "Unison\nVoices", box), igraphics::PixelRect(0, 0, 200, 16 + line));
  // The first line sits centred on its box whatever follows it.
  EXPECT_EQ(InkBounds(one).top, [&] {
    lice::Surface u = Background(200, 60);
    igraphics::DrawText(u, left, "Voices\n", box, 1.0);
    return InkBounds(u).top;
  }());
}

TEST(Text, TheSizeIsTheCellsHeightAndTheEmAboutANinthLess) {
  // The cell (ascent plus descent) of the size's height holds every line: lines lie one size
  // apart, and the ink of the tallest and deepest glyphs stays within the cell. The em is
  // size x 2048/2288, so a digit (1139 units) is 1139 / 2288 of the size wide, within the half
  // pixel that rounding each advance may add or take (at an em of the size it would be 1139 / 2048).
  for (int size : {13, 14, 26}) {
    const igraphics::TextStyle style(size, {255, 255, 255, 255}, "Arial", igraphics::TextStyle::kStyleNormal,
                                     igraphics::TextStyle::kAlignLeft);
    EXPECT_EQ(igraphics::LineHeight(style), size) << size;
    const igraphics::PixelRect cell(0, 0, 400, size);
    const igraphics::PixelRect ink = igraphics::TextInk(style, "\xC3\x81gjpqy|", cell);
    EXPECT_GE(ink.top, 0) << size;
    EXPECT_LE(ink.bottom, size) << size;
    const double digits = 10 * 1139.0 / 2288.0 * size;
    EXPECT_NEAR(igraphics::MeasureText(style, "0123456789", 10), digits, 10 * 0.5) << size;
  }
}

TEST(Text, TheInkIsWhereDrawingSetsPixels) {
  const igraphics::PixelRect box(150, 10, 250, 26);
  for (igraphics::TextStyle::Align align :
       {igraphics::TextStyle::kAlignLeft, igraphics::TextStyle::kAlignCentre,
        igraphics::TextStyle::kAlignRight}) {
    for (const char* text : {"Wg|Ay 0.5dB", "Unison\nVoices", "a line much wider than its box"}) {
      lice::Surface s = Background(400, 60);
      igraphics::DrawText(s, Style(align), text, box, 1.0);
      const igraphics::PixelRect ink = igraphics::TextInk(Style(align), text, box);
      EXPECT_EQ(InkBounds(s), ink) << text;
      EXPECT_EQ(ink.Intersect(igraphics::TextArea(Style(align), text, box)), ink) << text;
    }
  }
  EXPECT_TRUE(igraphics::TextInk(Style(igraphics::TextStyle::kAlignLeft), "  ", box).Empty());
}

}  // namespace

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

}  // namespace

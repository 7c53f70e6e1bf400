#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

#include "platform/lice/Draw.h"

namespace {

constexpr uint32_t kGrey = 0xFF646464u;  // channels of 100

lice::Surface GreySurface(int w, int h) {
  lice::Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.Row(y)[x] = kGrey;
  return s;
}

std::set<std::pair<int, int>> Changed(const lice::Surface& s) {
  std::set<std::pair<int, int>> changed;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) != kGrey) changed.insert({x, y});
  return changed;
}

TEST(BlendRule, WeightAndChannelsAtPixels) {
  struct Case {
    uint32_t alpha;
    double factor;
    int weight;
  };
  // The scope's centre lines: alpha 127 at line alpha 0.5; a greyed control's quarter; rounding up.
  for (const Case& c : {Case{127, 0.5, 64}, Case{255, 0.25, 64}, Case{255, 1.0, 255}, Case{3, 0.5, 2},
                        Case{0, 1.0, 0}, Case{255, 0.0, 0}}) {
    EXPECT_EQ(lice::BlendWeight(c.alpha, c.factor), c.weight) << c.alpha << " x " << c.factor;
  }
  // (src x a + dst x (255 - a) + 127) / 255 per channel; the result stays opaque.
  EXPECT_EQ(lice::BlendPixel(kGrey, 0x00FF0000u, 64), 0xFF8B4B4Bu);
  EXPECT_EQ(lice::BlendPixel(0xFF000000u, 0xFFFFFFFFu, 64), 0xFF404040u);
  // Every source and destination channel value at weights across the range, each channel with
  // different neighbours, against the rule computed one channel at a time.
  for (int weight : {1, 2, 64, 127, 128, 200, 253, 254}) {
    for (uint32_t s = 0; s < 256; ++s) {
      for (uint32_t d = 0; d < 256; ++d) {
        const uint32_t src = (s << 16) | ((255 - s) << 8) | (s ^ 0x5Au);
        const uint32_t dst = (d << 16) | ((d ^ 0xA5u) << 8) | (255 - d);
        uint32_t expected = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
          const uint32_t sc = (src >> shift) & 0xFFu;
          const uint32_t dc = (dst >> shift) & 0xFFu;
          expected |= ((sc * weight + dc * (255 - weight) + 127) / 255) << shift;
        }
        ASSERT_EQ(lice::BlendPixel(dst, src, weight), expected) << weight << " " << s << " " << d;
      }
    }
  }
}

TEST(BlendRule, FillsBlendAndAnAllZeroColourChangesNothing) {
  lice::Surface s = GreySurface(4, 4);
  lice::FillRect(s, lice::Box{0, 0, 4, 4}, 0x00000000u, 1.0);
  EXPECT_TRUE(Changed(s).empty());
  lice::FillRect(s, lice::Box{1, 1, 3, 3}, 0x7FFFFFFFu, 0.5);
  EXPECT_EQ(s.Pixel(1, 1), lice::BlendPixel(kGrey, 0xFFFFFFFFu, 64));
  EXPECT_EQ(s.Pixel(0, 0), kGrey);
  // A greyed fill: a quarter of the colour's alpha.
  lice::Surface g = GreySurface(2, 2);
  lice::FillRect(g, lice::Box{0, 0, 2, 2}, 0xFFFFFFFFu, 0.25);
  EXPECT_EQ(g.Pixel(0, 0), lice::BlendPixel(kGrey, 0xFFFFFFFFu, 64));
}

TEST(Blit, OpaqueCopiesAndBlendUsesEachPixelsAlphaInsideTheClip) {
  lice::Image image{2, 1, {0x80FF0000u, 0x0000FF00u}};
  lice::Surface s = GreySurface(4, 2);
  lice::BlitOpaque(s, image, 1, 0, 0, 0, 2, 1);
  EXPECT_EQ(s.Pixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(s.Pixel(2, 0), 0xFF00FF00u);
  lice::BlitBlend(s, image, 1, 1, 0, 0, 2, 1, 1.0);
  EXPECT_EQ(s.Pixel(1, 1), lice::BlendPixel(kGrey, 0xFFFF0000u, 0x80));
  EXPECT_EQ(s.Pixel(2, 1), kGrey);  // alpha 0
  lice::Surface c = GreySurface(4, 2);
  c.SetClip(lice::Box{2, 0, 4, 2});
  lice::BlitOpaque(c, image, 1, 0, 0, 0, 2, 1);
  EXPECT_EQ(c.Pixel(1, 0), kGrey);
  EXPECT_EQ(c.Pixel(2, 0), 0xFF00FF00u);
}

TEST(Triangle, FillsPixelCentresInsideOrOnAnEdge) {
  lice::Surface s = GreySurface(6, 6);
  // Corners on pixel corners: the lower-left half of a 4 x 4 square.
  lice::FillTriangle(s, 0, 0, 0, 4, 4, 4, 0xFFFFFFFFu, 1.0);
  std::set<std::pair<int, int>> expected;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (x + 0.5 <= y + 0.5) expected.insert({x, y});  // on the diagonal counts
  EXPECT_EQ(Changed(s), expected);
  // The same triangle wound the other way, and a degenerate one.
  lice::Surface r = GreySurface(6, 6);
  lice::FillTriangle(r, 4, 4, 0, 4, 0, 0, 0xFFFFFFFFu, 1.0);
  EXPECT_EQ(Changed(r), expected);
  lice::Surface d = GreySurface(6, 6);
  lice::FillTriangle(d, 0, 0, 2, 2, 4, 4, 0xFFFFFFFFu, 1.0);
  EXPECT_TRUE(Changed(d).empty());
}

TEST(Segment, DrawsBothEndPointsAndKeepsToTheClip) {
  struct Case {
    int x1, y1, x2, y2;
    std::set<std::pair<int, int>> pixels;
  };
  const Case cases[] = {
      {1, 1, 1, 3, {{1, 1}, {1, 2}, {1, 3}}},
      {3, 2, 1, 2, {{1, 2}, {2, 2}, {3, 2}}},
      {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
      {2, 2, 2, 2, {{2, 2}}},
      {-5, 1, 9, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},  // clipped to the surface
      {1, -100000000, 1, 100000000, {}},                        // far outside: nothing
  };
  for (const Case& c : cases) {
    lice::Surface s = GreySurface(5, 5);
    LICE_DrawSegment(&s, c.x1, c.y1, c.x2, c.y2, 0xFFFFFFFFu, 1.0f, lice::kModeAlphaCopy, false);
    EXPECT_EQ(Changed(s), c.pixels) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
  lice::Surface s = GreySurface(5, 5);
  s.SetClip(lice::Box{0, 0, 5, 2});
  LICE_DrawSegment(&s, 2, 0, 2, 4, 0x7FFFFFFFu, 0.5f, lice::kModeAlphaCopy, false);
  EXPECT_EQ(Changed(s), (std::set<std::pair<int, int>>{{2, 0}, {2, 1}}));
  EXPECT_EQ(s.Pixel(2, 0), lice::BlendPixel(kGrey, 0xFFFFFFFFu, 64));
}

}  // namespace

#pragma once

#include <cstdint>

#include "platform/lice/Surface.h"

namespace lice {

// The one blend rule of every drawing call but the opaque blit: the weight a = floor(alpha x factor
// + 0.5), alpha being the source pixel's or the colour's alpha (0..255) and factor the product of
// the line alpha, the blend weight and 0.25 for a greyed control; each channel then becomes
// (src x a + dst x (255 - a) + 127) / 255 in integers. The destination stays opaque.
int BlendWeight(uint32_t alpha, double factor);
// Red and blue side by side in one word, then green: each channel's sum stays below 65536 in its own
// 16 bits, and (x + 1 + (x >> 8)) >> 8 is x / 255 exactly for every sum the blend can make.
inline uint32_t BlendPixel(uint32_t dst, uint32_t src, int weight) {
  if (weight <= 0) return dst;
  if (weight >= 255) return src | 0xFF000000u;
  const uint32_t a = static_cast<uint32_t>(weight);
  const uint32_t na = 255u - a;
  const auto divide = [](uint32_t x) {
    return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  };
  const uint32_t rb = divide((src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * na + 0x007F007Fu);
  const uint32_t g = divide(((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * na + 0x7Fu);
  return 0xFF000000u | rb | (g << 8);
}

// The line mode that the editor's curves and displays use: the colour over the surface by its
// alpha times the line alpha. It is the only mode drawn; any other mode draws the same way.
inline constexpr int kModeAlphaCopy = 0x10000;

// Copies w x h pixels of image from (srcX, srcY) to (dstX, dstY) as they are (alpha ignored).
void BlitOpaque(Surface& dst, const Image& image, int dstX, int dstY, int srcX, int srcY, int w, int h);
// The same region blended by each image pixel's alpha times factor.
void BlitBlend(Surface& dst, const Image& image, int dstX, int dstY, int srcX, int srcY, int w, int h,
               double factor);
// Fills the box with colour 0xAARRGGBB blended by its alpha times factor; an all-zero colour leaves
// every pixel as it is.
void FillRect(Surface& dst, const Box& box, uint32_t colour, double factor);
// Fills every pixel whose centre lies inside the triangle or on one of its edges.
void FillTriangle(Surface& dst, int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour,
                  double factor);
// Sets one pixel by the blend rule when it lies inside the clip.
void BlendPoint(Surface& dst, int x, int y, uint32_t colour, int weight);

}  // namespace lice

// A one-pixel line from (x1, y1) to (x2, y2), both end points drawn, clipped to the surface's clip
// rectangle, colour 0xAARRGGBB blended by its alpha times alpha; no antialiasing.
void LICE_DrawSegment(lice::Surface* surface, int x1, int y1, int x2, int y2, uint32_t colour, float alpha,
                      int mode, bool antialias);

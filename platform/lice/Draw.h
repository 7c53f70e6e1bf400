#pragma once

#include <cstdint>

#include "platform/lice/Surface.h"

namespace lice {

// The one blend rule of every drawing call but the opaque blit: the weight a = floor(alpha x factor
// + 0.5), alpha being the source pixel's or the colour's alpha (0..255) and factor the product of
// the line alpha, the blend weight and 0.25 for a greyed control; each channel then becomes
// (src x a + dst x (255 - a) + 127) / 255 in integers. The destination stays opaque.
int BlendWeight(uint32_t alpha, double factor);
uint32_t BlendPixel(uint32_t dst, uint32_t src, int weight);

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

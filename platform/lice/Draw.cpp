/*
 * Draws images, filled rectangles, triangles, points and one-pixel lines onto a Surface. Each call
 * first cuts its region to the surface's clip: ClipRegion for blits, Box::Intersect for fills, a
 * per-pixel Contains test for points and lines. It then writes the rows it gets from Surface::Row,
 * weighting colours through BlendWeight and BlendPixel. Paths with full weight write the colour
 * with its alpha forced to 255, so the surface stays opaque.
 */
#include "platform/lice/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lice {

// Only the low byte of alpha counts, and a factor that is NaN or not positive gives 0. For
// example, alpha 200 with factor 0.25 gives floor(50.5) = 50, and alpha 255 with factor 1.5 gives
// floor(383) = 383, clamped to 255.
int BlendWeight(uint32_t alpha, double factor) {
  if (!(factor > 0.0)) return 0;
  const double a = std::floor(static_cast<double>(alpha & 0xFFu) * factor + 0.5);
  return static_cast<int>(std::clamp(a, 0.0, 255.0));
}

namespace {

// The part of a w x h region at (dstX, dstY) that lies inside both the clip and the image.
bool ClipRegion(const Surface& dst, const Image& image, int& dstX, int& dstY, int& srcX, int& srcY, int& w,
                int& h) {
  if (image.Empty()) return false;
  const Box& clip = dst.Clip();
  // Keep the source inside the image.
  if (srcX < 0) {
    // A negative source start moves the destination by the same amount and shortens the run, so
    // the pixels that remain land where they would have. For example, srcX -3, dstX 10, w 20
    // becomes srcX 0, dstX 13, w 17.
    dstX -= srcX;
    w += srcX;
    srcX = 0;
  }
  if (srcY < 0) {
    dstY -= srcY;
    h += srcY;
    srcY = 0;
  }
  // The run may not go past the image's right or bottom edge.
  w = std::min(w, image.width - srcX);
  h = std::min(h, image.height - srcY);
  // And the destination inside the clip.
  if (dstX < clip.left) {
    // The part left of the clip is skipped in both images. For example, clip.left 5 and dstX 2
    // give d = 3: srcX moves on by 3 and w shrinks by 3.
    const int d = clip.left - dstX;
    srcX += d;
    w -= d;
    dstX = clip.left;
  }
  if (dstY < clip.top) {
    const int d = clip.top - dstY;
    srcY += d;
    h -= d;
    dstY = clip.top;
  }
  w = std::min(w, clip.right - dstX);
  h = std::min(h, clip.bottom - dstY);
  // A region that misses the image or the clip ends with a width or height of zero or less, and
  // nothing is drawn.
  return w > 0 && h > 0;
}

}  // namespace

void BlitOpaque(Surface& dst, const Image& image, int dstX, int dstY, int srcX, int srcY, int w, int h) {
  if (!ClipRegion(dst, image, dstX, dstY, srcX, srcY, w, h)) return;
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = image.pixels.data() + static_cast<size_t>(srcY + y) * image.width + srcX;
    uint32_t* d = dst.Row(dstY + y) + dstX;
    // Setting the top byte discards the image's alpha and keeps the destination opaque.
    for (int x = 0; x < w; ++x) d[x] = s[x] | 0xFF000000u;
  }
}

void BlitBlend(Surface& dst, const Image& image, int dstX, int dstY, int srcX, int srcY, int w, int h,
               double factor) {
  // A factor that is NaN or not positive draws nothing.
  if (!(factor > 0.0) || !ClipRegion(dst, image, dstX, dstY, srcX, srcY, w, h)) return;
  const bool whole = factor == 1.0;
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = image.pixels.data() + static_cast<size_t>(srcY + y) * image.width + srcX;
    uint32_t* d = dst.Row(dstY + y) + dstX;
    for (int x = 0; x < w; ++x) {
      const uint32_t alpha = s[x] >> 24;
      // With a factor of 1 the weight is the pixel's alpha itself.
      const int a = whole ? static_cast<int>(alpha) : BlendWeight(alpha, factor);
      d[x] = BlendPixel(d[x], s[x], a);
    }
  }
}

void FillRect(Surface& dst, const Box& box, uint32_t colour, double factor) {
  const int a = BlendWeight(colour >> 24, factor);
  // A zero weight, from a zero alpha or factor, changes no pixel.
  if (a == 0) return;
  const Box b = box.Intersect(dst.Clip());
  for (int y = b.top; y < b.bottom; ++y) {
    uint32_t* row = dst.Row(y);
    // A full weight replaces the pixels, as the blend would.
    if (a >= 255) {
      // std::max keeps the fill range from running backwards.
      std::fill(row + b.left, row + std::max(b.left, b.right), colour | 0xFF000000u);
      continue;
    }
    for (int x = b.left; x < b.right; ++x) row[x] = BlendPixel(row[x], colour, a);
  }
}

void BlendPoint(Surface& dst, int x, int y, uint32_t colour, int weight) {
  if (!dst.Clip().Contains(x, y)) return;
  uint32_t* p = dst.Row(y) + x;
  *p = BlendPixel(*p, colour, weight);
}

void FillTriangle(Surface& dst, int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour,
                  double factor) {
  const int a = BlendWeight(colour >> 24, factor);
  if (a == 0) return;
  // Twice the coordinates, so that pixel centres (2x + 1, 2y + 1) are whole numbers.
  const int64_t px[3] = {2 * int64_t{x1}, 2 * int64_t{x2}, 2 * int64_t{x3}};
  const int64_t py[3] = {2 * int64_t{y1}, 2 * int64_t{y2}, 2 * int64_t{y3}};
  // The signed area gives the winding. Multiplying each edge test by its sign below makes
  // clockwise and anticlockwise triangles fill alike.
  const int64_t area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
  if (area == 0) return;  // a triangle without inside has no centre strictly inside it
  // The bounding box takes in the pixel at each maximum corner, hence the + 1.
  const Box bound{std::min({x1, x2, x3}), std::min({y1, y2, y3}), std::max({x1, x2, x3}) + 1,
                  std::max({y1, y2, y3}) + 1};
  const Box b = bound.Intersect(dst.Clip());
  const int64_t sign = area > 0 ? 1 : -1;
  for (int y = b.top; y < b.bottom; ++y) {
    const int64_t cy = 2 * int64_t{y} + 1;
    uint32_t* row = dst.Row(y);
    for (int x = b.left; x < b.right; ++x) {
      const int64_t cx = 2 * int64_t{x} + 1;
      bool inside = true;
      for (int e = 0; e < 3 && inside; ++e) {
        const int n = (e + 1) % 3;
        const int64_t edge = (px[n] - px[e]) * (cy - py[e]) - (py[n] - py[e]) * (cx - px[e]);
        // An edge value of zero counts as inside, so centres on an edge are drawn. Take the
        // triangle (0,0), (4,0), (0,4): doubled, its area is 64. Pixel (1,1) has centre (3,3) and
        // edge values 24, 16 and 24, so it is filled. Pixel (3,3) has centre (7,7) and a second
        // edge value of -48, so it is not.
        inside = edge * sign >= 0;
      }
      if (inside) row[x] = BlendPixel(row[x], colour, a);
    }
  }
}

}  // namespace lice

void LICE_DrawSegment(lice::Surface* surface, int x1, int y1, int x2, int y2, uint32_t colour, float alpha,
                      int mode, bool antialias) {
  (void)mode;
  (void)antialias;
  if (surface == nullptr) return;
  // The float alpha is widened to double as the factor.
  const int a = lice::BlendWeight(colour >> 24, alpha);
  if (a == 0) return;
  const lice::Box& clip = surface->Clip();
  if (clip.Empty()) return;
  // A line wholly beside the clip draws nothing; so does one far outside the surface's range, whose
  // walk would take too long.
  if (std::max(x1, x2) < clip.left || std::min(x1, x2) >= clip.right || std::max(y1, y2) < clip.top ||
      std::min(y1, y2) >= clip.bottom)
    return;
  constexpr int kFar = 1 << 20;
  if (std::abs(x1) > kFar || std::abs(x2) > kFar || std::abs(y1) > kFar || std::abs(y2) > kFar) return;
  // The rejection above already puts x1 inside the clip's columns, so only the rows need clamping.
  if (x1 == x2) {  // the scope's vertical lines: one column
    const int top = std::max(std::min(y1, y2), clip.top);
    const int bottom = std::min(std::max(y1, y2), clip.bottom - 1);
    for (int y = top; y <= bottom; ++y) {
      uint32_t* p = surface->Row(y) + x1;
      *p = lice::BlendPixel(*p, colour, a);
    }
    return;
  }
  // Bresenham's walk: dy is kept negative, and err tracks the distance of the next point from the
  // ideal line.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    // Steps that fall outside the clip are skipped by BlendPoint, but the walk goes on.
    lice::BlendPoint(*surface, x, y, colour, a);
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    // Each step moves x, y or both, by one pixel at most.
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

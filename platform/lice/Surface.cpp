/*
 * Implements box intersection and the surface's size and clip handling. An empty intersection
 * collapses to the all-zero Box, so a clip that lies outside the surface becomes empty.
 */
#include "platform/lice/Surface.h"

#include <algorithm>

namespace lice {

Box Box::Intersect(const Box& other) const {
  Box b{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
        std::min(bottom, other.bottom)};
  if (b.Empty()) b = Box{};
  return b;
}

void Surface::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Every pixel starts opaque black, and the old contents are lost.
  pixels_.assign(static_cast<size_t>(width_) * height_, 0xFF000000u);
  ResetClip();
}

void Surface::SetClip(const Box& clip) { clip_ = clip.Intersect(Box{0, 0, width_, height_}); }

}  // namespace lice

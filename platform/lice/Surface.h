#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lice {

// A rectangle of pixels from (left, top) to (right, bottom), right and bottom excluded.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Box Intersect(const Box& other) const;
};

// A decoded image: 32-bit pixels 0xAARRGGBB, row after row, alpha not premultiplied.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
};

// The drawing surface: opaque 32-bit pixels 0xAARRGGBB (alpha always 255) and a clip rectangle
// that every drawing call keeps inside.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height) { Resize(width, height); }

  // New size, every pixel opaque black, the clip the whole surface.
  void Resize(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t* Pixels() { return pixels_.data(); }
  const uint32_t* Pixels() const { return pixels_.data(); }
  uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }

  // The clip is always inside the surface.
  void SetClip(const Box& clip);
  void ResetClip() { clip_ = Box{0, 0, width_, height_}; }
  const Box& Clip() const { return clip_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
  Box clip_;
};

}  // namespace lice

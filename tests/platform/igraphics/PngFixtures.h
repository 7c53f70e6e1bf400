/*
 * Builds PNG byte streams in memory with libpng for the image tests. A Spec gives the size, colour
 * type, bit depth, interlacing, the raw rows and an optional palette with alpha. Write encodes a
 * Spec into a vector through the Append callback. Rgba is a shortcut for 8-bit RGBA images given
 * as 0xAARRGGBB values.
 */
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

// PNG test images written with libpng in any colour type, bit depth and interlacing.
namespace pngfixtures {

struct Spec {
  int width = 2;
  int height = 2;
  int colorType = PNG_COLOR_TYPE_RGBA;
  int bitDepth = 8;
  bool interlaced = false;
  // The rows as libpng takes them for the colour type and depth.
  std::vector<std::vector<unsigned char>> rows;
  std::vector<png_color> palette;
  std::vector<unsigned char> paletteAlpha;
};

// libpng write callback: it appends each chunk of encoded bytes to the vector passed as the io
// pointer.
inline void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

inline std::vector<unsigned char> Write(const Spec& spec) {
  std::vector<unsigned char> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so an invalid Spec gives an empty vector instead
  // of crashing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width), static_cast<png_uint_32>(spec.height),
               spec.bitDepth, spec.colorType, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty())
    png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  // The tRNS chunk gives per-entry alpha for palette images, in the palette's order.
  if (!spec.paletteAlpha.empty())
    png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  // libpng takes non-const row pointers, but when writing it only reads from them.
  for (const auto& row : spec.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A w x h RGBA image whose pixels are given as 0xAARRGGBB.
inline std::vector<unsigned char> Rgba(int w, int h, const std::vector<uint32_t>& argb) {
  Spec spec;
  spec.width = w;
  spec.height = h;
  for (int y = 0; y < h; ++y) {
    std::vector<unsigned char> row;
    for (int x = 0; x < w; ++x) {
      // argb must hold w * h values, in row order.
      const uint32_t p = argb[static_cast<size_t>(y * w + x)];
      // Reorders 0xAARRGGBB into the R, G, B, A byte order that libpng expects.
      row.insert(row.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                             static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 24)});
    }
    spec.rows.push_back(row);
  }
  return Write(spec);
}

}  // namespace pngfixtures

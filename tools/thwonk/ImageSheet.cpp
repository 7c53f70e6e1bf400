/*
 * Decodes each editor image PNG into straight RGBA with libpng's simplified API and lays the
 * images out on a sheet at least 1800 pixels wide, which is written back as a PNG. WriteImageSheet
 * makes three passes over one list of Cells. The first decodes and sizes each cell, the second
 * places each cell's top-left corner in rows that wrap, and the third paints the id caption and
 * the sampled frames onto an opaque grey backdrop. A strip's frames are stacked vertically, so
 * frame k begins at row k times the frame height of the decoded image. PngSize reads only the
 * header, for callers that need the dimensions without decoding.
 */
#include "tools/thwonk/ImageSheet.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Target sheet width; a single cell wider than this widens the sheet rather than being clipped.
constexpr int kSheetWidth = 1800;
// Margin around the sheet and spacing between cells and between rows.
constexpr int kGap = 14;
// Band above each cell's frames for its id; the digits are 10 pixels tall and drawn 2 pixels down.
constexpr int kCaption = 16;
// Horizontal space after each frame within one cell.
constexpr int kFrameGap = 4;
// Grey level of the backdrop; it is assigned to all four bytes of each pixel, and alpha is then
// raised to 255 separately.
constexpr uint8_t kBackdrop = 58;

// Row-major pixels, four bytes each, so pixel (x, y) starts at byte (y * width + x) * 4.
struct Rgba {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGBA, not premultiplied
};

bool Decode(const unsigned char* png, std::size_t size, Rgba* out) {
  png_image image;
  // The simplified API expects a zeroed png_image with only the version set before the read
  // begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png, size)) return false;
  // The format is set after the header read, so libpng converts any colour type to four 8-bit
  // channels, and PNG_IMAGE_SIZE then sizes the buffer for that format.
  image.format = PNG_FORMAT_RGBA;
  out->pixels.resize(PNG_IMAGE_SIZE(image));
  // Row stride 0 means packed rows of width * 4 bytes, which Blit's index arithmetic relies on.
  // out's width and height are set only after a full decode.
  if (!png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  return true;
}

// Draws the source rectangle (sx, sy, w, h) onto the sheet at (dx, dy), blended over it; at
// half scale each sheet pixel averages a 2 x 2 block, weighted by alpha.
void Blit(Rgba& sheet, const Rgba& source, int sx, int sy, int w, int h, int dx, int dy, int shrink) {
  // With shrink 2, an odd last row or column is dropped: a frame 601 pixels wide gives 300 sheet
  // columns.
  for (int y = 0; y < h / shrink; ++y) {
    for (int x = 0; x < w / shrink; ++x) {
      // Channels are summed weighted by alpha, so transparent pixels add no colour. For example,
      // one opaque red pixel among three transparent ones gives pure red at coverage 0.25.
      double colour[3] = {0, 0, 0}, alpha = 0;
      for (int j = 0; j < shrink; ++j) {
        for (int i = 0; i < shrink; ++i) {
          const uint8_t* p =
              &source.pixels[(static_cast<size_t>(sy + y * shrink + j) * source.width + sx + x * shrink + i) *
                             4];
          const double a = p[3] / 255.0;
          for (int c = 0; c < 3; ++c) colour[c] += p[c] * a;
          alpha += a;
        }
      }
      uint8_t* q = &sheet.pixels[(static_cast<size_t>(dy + y) * sheet.width + dx + x) * 4];
      // Coverage is the mean alpha of the block and over is the unpremultiplied colour, so each
      // channel becomes over * a + old * (1 - a), rounded to nearest. The sheet's alpha is left as
      // it was.
      const double a = alpha / (shrink * shrink);
      for (int c = 0; c < 3; ++c) {
        // A fully transparent block has alpha 0, so a is 0 and the sheet pixel keeps its colour
        // with no division by zero.
        const double over = alpha > 0 ? colour[c] / alpha : 0;
        q[c] = static_cast<uint8_t>(over * a + q[c] * (1 - a) + 0.5);
      }
    }
  }
}

// Digits 0-9 in a 3 x 5 grid, one row per three bits.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

// Each 3 x 5 glyph is drawn at double size, 6 x 10 pixels, in grey 225, and digits advance by 8
// pixels. digit - '0' indexes kDigits, so the text must be digits only, which holds for
// non-negative numbers.
void DrawNumber(Rgba& sheet, int number, int x, int y) {
  const std::string text = std::to_string(number);
  for (char digit : text) {
    const auto& rows = kDigits[digit - '0'];
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (rows[row] & (4 >> col))
          for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
              uint8_t* q =
                  &sheet.pixels[(static_cast<size_t>(y + row * 2 + j) * sheet.width + x + col * 2 + i) * 4];
              // Only the colour bytes are written; the sheet's alpha stays 255.
              q[0] = q[1] = q[2] = 225;
            }
    x += 8;
  }
}

// Ten frames or fewer are all shown. Longer strips show five indices spread from first to last: 21
// frames give 0, 5, 10, 15, 20, and 12 frames give 0, 2, 5, 8, 11. Zero frames give none.
std::vector<int> SampleFrames(int frames) {
  std::vector<int> sample;
  if (frames <= 10) {
    for (int i = 0; i < frames; ++i) sample.push_back(i);
  } else {
    for (int i = 0; i < 5; ++i) sample.push_back(i * (frames - 1) / 4);
  }
  return sample;
}

// One image's layout: shrink is 1 or 2, width and height are the cell's footprint including the
// caption, and x, y are its top-left corner, set during placement.
struct Cell {
  Rgba image;
  int id, frames, shrink, width, height, x = 0, y = 0;
};

}  // namespace

// Only the header is read and no pixels are decoded, so the image is freed here because
// finish_read is never called.
bool PngSize(const unsigned char* png, std::size_t size, int* width, int* height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png, size)) return false;
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  png_image_free(&image);
  return true;
}

bool WriteImageSheet(const std::string& path, const std::vector<SheetImage>& images, std::string* error) {
  std::vector<Cell> cells;
  for (const SheetImage& entry : images) {
    // Members in order: image, id, frames clamped to at least 1 so the per-frame height division
    // never divides by zero, shrink 1, width 0, height 0. x and y keep their defaults.
    Cell cell{{}, entry.id, std::max(1, entry.frames), 1, 0, 0};
    if (!Decode(entry.png, entry.pngSize, &cell.image)) {
      *error = "image " + std::to_string(entry.id) + " cannot be decoded";
      return false;
    }
    // A 100 x 400 strip of 4 frames has 100 x 100 frames; rows left over below the last whole
    // frame are never drawn.
    const int frameWidth = cell.image.width, frameHeight = cell.image.height / cell.frames;
    // Frames wider than 600 pixels are halved, so a 1200-pixel frame takes 600 sheet columns.
    cell.shrink = frameWidth > 600 ? 2 : 1;
    const int shown = static_cast<int>(SampleFrames(cell.frames).size());
    // Each shown frame reserves its scaled width plus kFrameGap, the last one included, with a
    // 60-pixel minimum. For example, 10 frames 32 pixels wide need (32 + 4) * 10 = 360.
    cell.width = std::max(60, (frameWidth / cell.shrink + kFrameGap) * shown);
    cell.height = frameHeight / cell.shrink + kCaption;
    cells.push_back(std::move(cell));
  }
  int x = kGap, y = kGap, rowHeight = 0;
  for (Cell& cell : cells) {
    // A cell that would cross the right margin starts a new row below the tallest cell so far,
    // unless it is already first in its row; in that case it stays and widens the sheet.
    if (x + cell.width > kSheetWidth - kGap && x > kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    cell.x = x;
    cell.y = y;
    // After the loop, x lies one kGap past the right edge of the last placed cell.
    x += cell.width + kGap;
    rowHeight = std::max(rowHeight, cell.height);
  }
  Rgba sheet;
  // The last row's x already includes a right margin; the loop below covers oversize cells in
  // earlier rows.
  sheet.width = std::max(kSheetWidth, x);
  for (const Cell& cell : cells) sheet.width = std::max(sheet.width, cell.x + cell.width);
  // With no images the sheet is 1800 x 28: the two margins and nothing between them.
  sheet.height = y + rowHeight + kGap;
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, kBackdrop);
  // Every fourth byte is alpha; making it opaque gives Blit an opaque base to blend onto.
  for (size_t i = 3; i < sheet.pixels.size(); i += 4) sheet.pixels[i] = 255;
  for (const Cell& cell : cells) {
    DrawNumber(sheet, cell.id, cell.x, cell.y + 2);
    const int frameWidth = cell.image.width, frameHeight = cell.image.height / cell.frames;
    int fx = cell.x;
    // Frames go left to right, each offset by its scaled width plus kFrameGap, matching the cell
    // width computed above.
    for (int frame : SampleFrames(cell.frames)) {
      Blit(sheet, cell.image, 0, frame * frameHeight, frameWidth, frameHeight, fx, cell.y + kCaption,
           cell.shrink);
      fx += frameWidth / cell.shrink + kFrameGap;
    }
  }
  png_image out;
  std::memset(&out, 0, sizeof out);
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(sheet.width);
  out.height = static_cast<png_uint_32>(sheet.height);
  out.format = PNG_FORMAT_RGBA;
  // Stride 0 again means packed rows; the error names only the output path.
  if (!png_image_write_to_file(&out, path.c_str(), 0, sheet.pixels.data(), 0, nullptr)) {
    *error = "cannot write the contact sheet " + path;
    return false;
  }
  return true;
}

/*
 * Lays images out on one sheet for viewing. Each image gets a cell sized from its row, the cells
 * are placed left to right and wrap into rows, and the sheet is made just tall enough for them.
 * Each PNG is then decoded from memory and its sample frames are drawn side by side under a
 * caption with the image's id, and the sheet is written as a PNG.
 */
#include "tools/artwork/ContactSheet.h"

#include <algorithm>
#include <cstring>

namespace artwork {
namespace {

// Sheet width, the gap around and between cells, and the height of the caption strip above each
// cell's frames.
constexpr int kSheetWidth = 1800;
constexpr int kGap = 14;
constexpr int kCaption = 16;

struct Reader {
  const std::string* bytes;
  size_t at = 0;
};

// A request for more bytes than remain fails the read, so a short PNG is reported rather than read
// past its end.
cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  Reader* reader = static_cast<Reader*>(closure);
  if (reader->at + length > reader->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes->data() + reader->at, length);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The frames a cell shows.
std::vector<int> SampleFrames(const ArtworkRow& row) {
  std::vector<int> frames;
  if (row.frames <= 10) {
    for (int i = 0; i < row.frames; ++i) frames.push_back(i);
  } else {
    // Strips of more than ten frames show five spread evenly by integer division: 101 frames give
    // 0, 25, 50, 75 and 100.
    for (int i = 0; i < 5; ++i) frames.push_back(i * (row.frames - 1) / 4);
  }
  return frames;
}

struct Cell {
  const SheetImage* image;
  double scale;
  int width, height;  // with the caption
  int x = 0, y = 0;
};

}  // namespace

bool WriteContactSheet(const std::string& path, const std::vector<SheetImage>& images, const Fonts& fonts,
                       std::string& error) {
  std::vector<Cell> cells;
  for (const SheetImage& image : images) {
    const double scale = image.row.width > 600 ? 0.5 : 1.0;
    const int frames = static_cast<int>(SampleFrames(image.row).size());
    // Each frame takes its scaled width plus 4 pixels: three 40-wide frames give 132. A cell is
    // never narrower than 60.
    const int w = static_cast<int>(std::max(60.0, (image.row.width * scale + 4) * frames));
    const int h = static_cast<int>(image.row.height * scale) + kCaption;
    cells.push_back({&image, scale, w, h});
  }
  int x = kGap, y = kGap, rowHeight = 0;
  for (Cell& cell : cells) {
    // A cell wraps only when it is not already first in its row, so a cell wider than the sheet
    // still gets a place.
    if (x + cell.width > kSheetWidth - kGap && x > kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    cell.x = x;
    cell.y = y;
    x += cell.width + kGap;
    rowHeight = std::max(rowHeight, cell.height);
  }
  Canvas sheet(kSheetWidth, y + rowHeight + kGap, fonts);
  cairo_t* cr = sheet.cr();
  cairo_rectangle(cr, 0, 0, kSheetWidth, y + rowHeight + kGap);
  sheet.SetColour(Grey(58));
  cairo_fill(cr);
  for (const Cell& cell : cells) {
    const ArtworkRow& row = cell.image->row;
    Reader reader{&cell.image->png};
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(png);
      error = "image " + std::to_string(row.id) + " cannot be read back for the sheet";
      return false;
    }
    sheet.Text(std::to_string(row.id), cell.x, cell.y + 6, 10, false, Align::Left, Grey(220));
    int fx = cell.x;
    for (int frame : SampleFrames(row)) {
      cairo_save(cr);
      // Scaling comes before the clip, so the clip rectangle and the source offset are in image
      // pixels; shifting the source up by frame times height leaves only that frame inside the
      // clip.
      cairo_translate(cr, fx, cell.y + kCaption);
      cairo_scale(cr, cell.scale, cell.scale);
      cairo_rectangle(cr, 0, 0, row.width, row.height);
      cairo_clip(cr);
      cairo_set_source_surface(cr, png, 0, -frame * row.height);
      cairo_paint(cr);
      cairo_restore(cr);
      // Matches the per-frame step used for the cell width.
      fx += static_cast<int>(row.width * cell.scale) + 4;
    }
    cairo_surface_destroy(png);
  }
  if (cairo_surface_write_to_png(sheet.Surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    error = "cannot write the contact sheet " + path;
    return false;
  }
  return true;
}

}  // namespace artwork

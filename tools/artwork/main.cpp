// artwork: draws every editor image of the artwork table into PNG files and writes the source
// that embeds them in the resources library. Run by the build; fails with a one-line message that
// names the image when one cannot be drawn or written.
//
//   artwork --table FILE --fonts DIR --out DIR [--source FILE.cpp [--pe]]   (--pe: for Windows modules)
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/artwork/ArtworkTable.h"
#include "tools/artwork/Canvas.h"
#include "tools/artwork/EmbedSource.h"
#include "tools/artwork/Painters.h"

namespace {

// Prints the message to standard error after the tool's name and returns 1, so main can return the
// result directly as its exit status.
int Fail(const std::string& message) {
  std::fprintf(stderr, "artwork: %s\n", message.c_str());
  return 1;
}

// Output callback for cairo_surface_write_to_png_stream: closure is the std::string handed to that
// call, and each chunk cairo produces is appended to it. It never reports an error itself.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Writes the file only when its bytes differ, so an unchanged image keeps its time stamp.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& bytes) {
  {
    // A file that is missing or cannot be opened leaves `in` false, so the new bytes are written.
    std::ifstream in(path, std::ios::binary);
    if (in) {
      const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == bytes) return true;
    }
  }
  std::error_code ec;
  // A failure to create the directory is ignored here; if the directory is still missing, opening
  // the stream fails and the flush below returns false.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  std::string tablePath, fontDir, outDir, sourcePath;
  artwork::ObjectFormat format = artwork::ObjectFormat::kElf;
  // Every option except --pe takes the next argument as its value. An unknown option, or a
  // value-taking option given last, prints the usage. A repeated option keeps its last value.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--pe") {
      format = artwork::ObjectFormat::kPe;
      continue;
    }
    std::string* target = arg == "--table"    ? &tablePath
                          : arg == "--fonts"  ? &fontDir
                          : arg == "--out"    ? &outDir
                          : arg == "--source" ? &sourcePath
                                              : nullptr;
    if (target == nullptr || i + 1 == argc)
      return Fail(
          "usage: artwork --table FILE --fonts DIR --out DIR "
          "[--source FILE.cpp [--pe]]");
    *target = argv[++i];
  }
  // --source is optional; without it only the PNG files are produced.
  if (tablePath.empty() || fontDir.empty() || outDir.empty())
    return Fail("--table, --fonts and --out are required");

  std::vector<artwork::ArtworkRow> rows;
  std::string error;
  if (!artwork::ReadArtworkTable(tablePath, rows, error)) return Fail(error);
  artwork::Fonts fonts;
  if (!fonts.Load(fontDir, error)) return Fail(error);

  // paths and sizes run parallel to rows, index for index, which is the form WriteEmbedSource
  // receives them in.
  std::vector<std::string> paths(rows.size());
  std::vector<size_t> sizes(rows.size());
  std::map<std::string, size_t> drawn;  // file name -> size of its PNG
  for (size_t i = 0; i < rows.size(); ++i) {
    const artwork::ArtworkRow& row = rows[i];
    const std::string name = "image " + std::to_string(row.id);
    const std::filesystem::path path =
        std::filesystem::absolute(std::filesystem::path(outDir) / row.fileName);
    paths[i] = path.string();
    // Rows that share a file name are drawn only once. A later row reuses the first row's path and
    // PNG size and is neither painted nor checked; two rows naming the same file get one file and
    // the same size.
    if (const auto it = drawn.find(row.fileName); it != drawn.end()) {
      sizes[i] = it->second;
      continue;
    }
    // One canvas holds every frame of the row, stacked from the top: width x (height * frames).
    artwork::Canvas canvas(row.width, row.height * row.frames, fonts);
    if (!artwork::PaintImage(row, canvas)) return Fail(name + ": no painter for the kind " + row.kind);
    // Pending drawing is flushed to the image before its status and size are read and it is
    // encoded.
    cairo_surface_flush(canvas.Surface());
    if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS)
      return Fail(name + " cannot be drawn: " + cairo_status_to_string(cairo_status(canvas.cr())));
    const int width = cairo_image_surface_get_width(canvas.Surface());
    const int height = cairo_image_surface_get_height(canvas.Surface());
    // The surface must be exactly the size the row asks for, so that frame i starts at row i *
    // height of the strip.
    if (width != row.width || height != row.height * row.frames)
      return Fail(name + " is drawn " + std::to_string(width) + "x" + std::to_string(height) +
                  ", its row asks " + std::to_string(row.width) + "x" +
                  std::to_string(row.height * row.frames));
    std::string png;
    if (cairo_surface_write_to_png_stream(canvas.Surface(), AppendBytes, &png) != CAIRO_STATUS_SUCCESS ||
        !WriteIfChanged(path, png))
      return Fail(name + " cannot be written to " + path.string());
    sizes[i] = png.size();
    // Recorded only after a successful write, so a file that failed is never reused by a later
    // row.
    drawn[row.fileName] = png.size();
  }
  if (!sourcePath.empty() && !artwork::WriteEmbedSource(sourcePath, rows, paths, sizes, error, format))
    return Fail(error);
  return 0;
}

#pragma once
// The artwork table: one row per editor image (id, file name, frame size, frames, kind, accent,
// the deliverables that carry it, and its text).

#include <string>
#include <vector>

namespace artwork {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..1
};

struct ArtworkRow {
  int id = 0;
  std::string fileName;  // under resources/img/quillfen/
  int width = 0;         // of one frame
  int height = 0;
  int frames = 1;
  std::string kind;
  Rgb accent;
  bool vst3 = true;
  bool vst2 = true;
  std::string text;
};

// Reads and checks a table: false with a one-line message naming the id (or the line where no id
// can be read) for a malformed row, an unknown kind or accent, a duplicate id, or two ids of one
// file name that differ in size or frame count. The rows come back sorted by id.
bool ReadArtworkTable(const std::string& path, std::vector<ArtworkRow>& rows, std::string& error);

// The kinds a row may name.
bool IsKnownKind(const std::string& kind);

}  // namespace artwork

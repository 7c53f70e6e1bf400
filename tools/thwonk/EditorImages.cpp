/*
 * Reads the images an editor view reports into EditorImage records, taking each frame's size from
 * the PNG's own pixel size, and writes the bytes of each distinct file name under a folder.
 * ReadEditorImages copies only the PNG pointers from the view, not the bytes, so
 * ExtractEditorImages must run while those pointers stay valid. Each file name passes StaysInside
 * before any path is built from it.
 */
#include "tools/thwonk/EditorImages.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/runtime/Paths.h"
#include "tools/thwonk/ImageSheet.h"

namespace {

// A relative path of plain names: no root, no "." or ".." part, no empty part, no backslash.
bool StaysInside(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  size_t start = 0;
  // Runs once past the last slash so the final part is checked too: "a/" splits into "a" and an
  // empty part and is refused, while "a/b" gives "a" and "b" and passes.
  while (start <= name.size()) {
    const size_t slash = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

}  // namespace

bool ReadEditorImages(iplug::IEditorView* view, std::vector<EditorImage>* images, std::string* error) {
  if (view == nullptr) {
    *error = "the plug-in has no editor";
    return false;
  }
  images->clear();
  for (int32_t i = 0; i < view->GetImageCount(); ++i) {
    iplug::EditorImageInfo info;
    if (!view->GetImageInfo(i, &info)) continue;
    EditorImage image;
    image.id = info.id;
    image.fileName = info.fileName;
    // A frame count of zero or less counts as one frame. The height is split evenly, so a PNG 300
    // pixels high with 3 frames gives frames 100 high.
    image.frames = info.frames > 0 ? info.frames : 1;
    image.png = info.png;
    image.pngSize = static_cast<std::size_t>(info.pngSize);
    int width = 0, height = 0;
    if (!PngSize(image.png, image.pngSize, &width, &height)) {
      *error = "image " + std::to_string(image.id) + " (" + image.fileName + ") does not decode";
      return false;
    }
    image.frameWidth = width;
    image.frameHeight = height / image.frames;
    images->push_back(std::move(image));
  }
  return true;
}

bool ExtractEditorImages(const std::vector<EditorImage>& images, const std::string& folder, int* written,
                         std::string* error) {
  *written = 0;
  std::set<std::string> done;
  for (const EditorImage& image : images) {
    if (!done.insert(image.fileName).second) continue;
    if (!StaysInside(image.fileName)) {
      *error =
          "image " + std::to_string(image.id) + " has a file name that leaves the folder: " + image.fileName;
      return false;
    }
    const std::filesystem::path path = runtime::PathOf(folder) / runtime::PathOf(image.fileName);
    std::error_code ec;
    // The error is dropped here; a folder that cannot be made shows up as the write failing below.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.png), static_cast<std::streamsize>(image.pngSize));
    if (!out.flush()) {
      *error = "cannot write " + runtime::Utf8Name(path);
      return false;
    }
    ++*written;
  }
  return true;
}

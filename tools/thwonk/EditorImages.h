#pragma once
// The editor images a loaded deliverable holds, read through its editor view, and their files.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/iplug/EditorView.h"

struct EditorImage {
  int id = 0;
  std::string fileName;  // under "resources/img/quillfen/"
  int frames = 1;
  int frameWidth = 0;
  int frameHeight = 0;
  const unsigned char* png = nullptr;  // in the loaded module, valid while it stays loaded
  std::size_t pngSize = 0;
};

// Every image the editor view can draw, in id order. False, with a one-line reason, when there is
// no view (null) or an image does not decode.
bool ReadEditorImages(iplug::IEditorView* view, std::vector<EditorImage>* images, std::string* error);

// Writes each file once under folder, in the file name's own subfolders; the number of files
// written comes back. A file name that would leave the folder (absolute, "..", empty parts) is
// refused, as is a file that cannot be written.
bool ExtractEditorImages(const std::vector<EditorImage>& images, const std::string& folder, int* written,
                         std::string* error);

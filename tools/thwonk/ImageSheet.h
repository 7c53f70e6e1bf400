#pragma once
// A contact sheet of a deliverable's editor images: each image under its id, strips of up to ten
// frames with every frame side by side, longer strips with five frames from first to last, images
// wider than 600 pixels at half size.

#include <cstddef>
#include <string>
#include <vector>

struct SheetImage {
  int id;
  int frames;
  const unsigned char* png;
  std::size_t pngSize;
};

// The decoded size of a PNG image (the whole strip); false when it cannot be decoded.
bool PngSize(const unsigned char* png, std::size_t size, int* width, int* height);

// False, with a one-line reason naming the image, when one cannot be decoded or the sheet written.
bool WriteImageSheet(const std::string& path, const std::vector<SheetImage>& images, std::string* error);

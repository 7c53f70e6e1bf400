#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/lice/Surface.h"

namespace igraphics {

// Registers an image that the deliverable carries: its id, the file name that keys the decode
// cache, its frame count and the PNG bytes, which must outlive every editor. A later registration
// of the same id replaces the earlier one.
void RegisterImageResource(int id, const char* fileName, int frames, const unsigned char* png,
                           std::size_t size);
// Forgets every registration (tests); decoded images stay cached.
void ClearImageResources();

// A registration as it was made, for tools that list what a deliverable carries.
struct ImageRegistration {
  int id = 0;
  std::string fileName;
  int frames = 1;
  const unsigned char* png = nullptr;
  std::size_t size = 0;
};
// The number of registered ids, and the registration at index (in id order); false past the end.
int RegisteredImageCount();
bool RegisteredImage(int index, ImageRegistration* out);

// One decoded image of the process-wide cache, keyed by file name. Decoding happens on first use.
class CachedImage;

// An image as a control holds it: size and frame count read from the PNG header, the pixels decoded
// on the first draw. An empty handle (no image) draws nothing.
struct BitmapHandle {
  int id = 0;
  int width = 0;
  int height = 0;
  int frames = 1;
  CachedImage* image = nullptr;

  bool Empty() const { return image == nullptr; }
  // The decoded pixels; an empty image when the data does not decode.
  const lice::Image& Pixels() const;
};

// Finds the image registered under id and returns its handle, reading only the PNG header; the
// decoded pixels are shared through the cache under fileName. An unknown id, or data whose header
// does not read, gives an empty handle.
BitmapHandle LoadImageResource(int id, const char* fileName, int frames);

// Decodes PNG bytes (any colour type, bit depth or interlacing) into 0xAARRGGBB pixels; false, and an
// empty image, for data that is corrupt, truncated or larger than the editor ever needs.
bool DecodePng(const unsigned char* png, std::size_t size, lice::Image* out);
// Reads only the header's size; false when it does not read.
bool ReadPngSize(const unsigned char* png, std::size_t size, int* width, int* height);

// Writes width x height pixels (0xAARRGGBB, row after row; alpha is dropped) as an 8-bit RGB PNG
// file at the UTF-8 path; false when the file could not be written in full.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height);

// How many images the cache has decoded so far (for tests of the lazy decoding).
int DecodedImageCount();

}  // namespace igraphics

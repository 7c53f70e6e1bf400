/*
 * Serves the build-time image table: AllImages and the two id lists expose its arrays as spans,
 * and FindImage looks an id up by binary search.
 */
#include "resources/ImageResources.h"

#include <algorithm>

#include "resources/ImageTable.h"

namespace resources {

std::span<const ImageResource> AllImages() { return {kImageTable.images, kImageTable.imageCount}; }

const ImageResource* FindImage(int id) {
  const auto images = AllImages();
  // lower_bound needs the records sorted by id; it yields the first record whose id is not below
  // the one asked for, and only an exact match counts.
  const auto it = std::lower_bound(images.begin(), images.end(), id,
                                   [](const ImageResource& image, int key) { return image.id < key; });
  return it != images.end() && it->id == id ? &*it : nullptr;
}

std::span<const int> Vst3ImageIds() { return {kImageTable.vst3Ids, kImageTable.vst3Count}; }

std::span<const int> Vst2ImageIds() { return {kImageTable.vst2Ids, kImageTable.vst2Count}; }

}  // namespace resources

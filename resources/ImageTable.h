#pragma once
// The table that the artwork tool writes at build time (an empty one where no images are drawn).

#include <cstddef>

#include "resources/ImageResources.h"

namespace resources {

struct ImageTable {
  const ImageResource* images;
  std::size_t imageCount;
  const int* vst3Ids;
  std::size_t vst3Count;
  const int* vst2Ids;
  std::size_t vst2Count;
};

extern const ImageTable kImageTable;

}  // namespace resources

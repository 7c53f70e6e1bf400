#pragma once
// A contact sheet of drawn images, for looking at the artwork: each image with its id, knob strips
// as a row of sample frames, other strips with all frames side by side, the largest images halved.

#include <string>
#include <vector>

#include "tools/artwork/ArtworkTable.h"
#include "tools/artwork/Canvas.h"

namespace artwork {

struct SheetImage {
  ArtworkRow row;
  std::string png;
};

bool WriteContactSheet(const std::string& path, const std::vector<SheetImage>& images, const Fonts& fonts,
                       std::string& error);

}  // namespace artwork

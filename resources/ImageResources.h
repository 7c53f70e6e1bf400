#pragma once
// The editor's images as the deliverables carry them: PNG files drawn at build time by the artwork
// tool and embedded here, one record per resource id. No editor code: a deliverable hands the
// records it uses to the editor's registration, and the editor decodes them when first drawn.

#include <cstddef>
#include <span>

namespace resources {

struct ImageResource {
  int id;
  const char* fileName;  // under "resources/img/quillfen/", the editor's cache key
  int frames;            // stacked vertically
  const unsigned char* png;
  std::size_t pngSize;
};

// Every image, sorted by id. Ids that share a file name share the same bytes.
std::span<const ImageResource> AllImages();

// The record of one id, or null when no image has it.
const ImageResource* FindImage(int id);

// The ids each deliverable registers, sorted: the VST3 deliverable shows the VST3 badge and the
// x64 badge, the VST2 deliverable its own badge.
std::span<const int> Vst3ImageIds();
std::span<const int> Vst2ImageIds();

}  // namespace resources

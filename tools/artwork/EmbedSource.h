#pragma once
// Writes the C++ source that embeds the drawn PNG files in the resources library: one record per
// id (ids of one file name share its bytes) and the id list of each deliverable.

#include <string>
#include <vector>

#include "tools/artwork/ArtworkTable.h"

namespace artwork {

// The object files the source is compiled into: their sections and symbol names differ.
enum class ObjectFormat { kElf, kPe };

// pngPaths[i] and pngSizes[i] belong to rows[i]; rows are sorted by id.
bool WriteEmbedSource(const std::string& path, const std::vector<ArtworkRow>& rows,
                      const std::vector<std::string>& pngPaths, const std::vector<size_t>& pngSizes,
                      std::string& error, ObjectFormat format = ObjectFormat::kElf);

}  // namespace artwork

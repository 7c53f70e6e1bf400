#include "resources/ImageTable.h"

namespace resources {

// The fuzz tree never opens the editor, so it draws no images.
const ImageTable kImageTable{nullptr, 0, nullptr, 0, nullptr, 0};

}  // namespace resources

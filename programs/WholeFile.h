#pragma once

#include <string>
#include <string_view>

namespace Quillfen {

// Creates or truncates the file at path and writes bytes. False when it cannot be created or not every
// byte reached it (a full disk); a file cut short is removed, since it would read as different data.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace Quillfen

#include "programs/WholeFile.h"

#include <filesystem>
#include <fstream>

namespace Quillfen {

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  // This platform's line end is "\n", so text mode and binary mode write the same bytes.
  std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out.is_open()) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out.fail()) return true;
  std::error_code error;
  // Only a regular file: a device such as a full disk's stand-in is no partial copy.
  if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
  return false;
}

}  // namespace Quillfen

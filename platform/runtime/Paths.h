#pragma once

#include <filesystem>
#include <string>

// UTF-8 names as std::filesystem paths and back. A path built from a plain string takes it in the
// system's code page on Windows, which garbles or loses any character outside it; built from UTF-8
// it is the same name on every platform.
namespace runtime {

inline std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Name(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace runtime

#pragma once

#include <cctype>
#include <string_view>

// Whether path names an FXP program file: the extension of its file name is ".fxp" in any case
// ("A.FXP" does, a folder "x.fxpbank/" or a file "kick.fxp.txt" does not). Program text files are
// every other path.
inline bool IsFxpPath(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  constexpr std::string_view kExtension = ".fxp";
  if (name.size() <= kExtension.size()) return false;
  const std::string_view extension = name.substr(name.size() - kExtension.size());
  for (size_t i = 0; i < kExtension.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(extension[i])) != kExtension[i]) return false;
  }
  return true;
}

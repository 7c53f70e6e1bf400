#include <cstdlib>

#include "engine/waveforms/UserDataFolder.h"

namespace Quillfen {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string UserDataFolder() {
  const std::string explicitFolder = Environment("THWONKVORRIM_DATA_DIR");
  if (!explicitFolder.empty()) return explicitFolder;
  // A relative XDG_DATA_HOME is invalid and is ignored like an unset one.
  const std::string xdg = Environment("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == kPathSeparator) return xdg + kPathSeparator + "ThwonkVorrim";
  const std::string home = Environment("HOME");
  if (!home.empty()) return home + "/.local/share/ThwonkVorrim";
  return std::string();
}

}  // namespace Quillfen

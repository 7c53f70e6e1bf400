#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <string>

#include "engine/waveforms/UserDataFolder.h"

namespace Quillfen {
namespace {

std::string Utf8(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
  text.resize(static_cast<size_t>(length - 1));
  return text;
}

}  // namespace

std::string UserDataFolder() {
  if (const wchar_t* explicitFolder = _wgetenv(L"THWONKVORRIM_DATA_DIR"); explicitFolder && *explicitFolder)
    return Utf8(explicitFolder);
  // The roaming application-data folder (the known folder RoamingAppData), asked in the form whose
  // answer needs no freeing through ole32: the modules import nothing beyond shell32.
  wchar_t roaming[MAX_PATH] = {};
  std::string folder;
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, roaming) == S_OK)
    folder = Utf8(roaming);
  return folder.empty() ? folder : folder + kPathSeparator + "ThwonkVorrim";
}

}  // namespace Quillfen

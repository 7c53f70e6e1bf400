#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <string>

#include "engine/waveforms/UserDataFolder.h"
#include "platform/runtime/Utf16.h"

namespace Quillfen {
std::string UserDataFolder() {
  if (const wchar_t* explicitFolder = _wgetenv(L"THWONKVORRIM_DATA_DIR"); explicitFolder && *explicitFolder)
    return runtime::Utf8FromUtf16(explicitFolder);
  // The roaming application-data folder (the known folder RoamingAppData), asked in the form whose
  // answer needs no freeing through ole32: the modules import nothing beyond shell32.
  wchar_t roaming[MAX_PATH] = {};
  std::string folder;
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, roaming) == S_OK)
    folder = runtime::Utf8FromUtf16(roaming);
  return folder.empty() ? folder : folder + kPathSeparator + "ThwonkVorrim";
}

}  // namespace Quillfen

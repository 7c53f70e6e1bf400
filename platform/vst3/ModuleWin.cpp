#include <windows.h>

#include <string>

#include "platform/runtime/Utf16.h"
#include "platform/vst3/ModuleEntry.h"

namespace vst3 {

bool InitModule() {
  HMODULE handle = nullptr;
  // The module that holds this code, whichever deliverable that is; its count of loads stays as is.
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&InitModule), &handle))
    return false;
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(handle, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return false;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  KeepModule(handle, runtime::Utf8FromUtf16(path));
  return true;
}

}  // namespace vst3

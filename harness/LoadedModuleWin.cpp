/*
 * The Windows counterparts: LoadLibraryExW on a UTF-16 path, GetProcAddress, FreeLibrary, the
 * bundle's x86_64-win module, and the optional InitDll and ExitDll entries.
 */
#include <windows.h>

#include <filesystem>

#include "harness/LoadedModule.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/Utf16.h"

namespace harness {

namespace {

using InitDllProc = bool (*)();

}  // namespace

void* LoadModule(const std::string& path, std::string* error) {
  // The module's own folder is searched for what it imports, as hosts load plug-ins.
  HMODULE module =
      LoadLibraryExW(runtime::Utf16FromUtf8(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  // Only the numeric system error is reported, not its message text.
  if (module == nullptr && error != nullptr) *error = "Windows error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(module);
}

void* ModuleSymbol(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void UnloadModule(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }

std::string Vst3ModuleInBundle(const std::string& bundle) {
  namespace fs = std::filesystem;
  fs::path folder = runtime::PathOf(bundle);
  if (!folder.has_filename()) folder = folder.parent_path();
  // Unlike the Linux layout, the module keeps the bundle's full name; "C:\x\Foo.vst3" becomes
  // "C:\x\Foo.vst3\Contents\x86_64-win\Foo.vst3".
  return runtime::Utf8Name(folder / "Contents" / "x86_64-win" / folder.filename());
}

bool EnterVst3Module(void* module, std::string* error) {
  // A missing InitDll is not an error; only an entry that returns false makes this fail.
  auto entry = reinterpret_cast<InitDllProc>(ModuleSymbol(module, "InitDll"));
  // Hosts on Windows call the entry where the module has one.
  if (entry != nullptr && !entry()) {
    *error = "failed to start";
    return false;
  }
  return true;
}

void ExitVst3Module(void* module) {
  // ExitDll has the same signature as InitDll, so it is cast to the same type, and its result is
  // ignored.
  if (auto exit = reinterpret_cast<InitDllProc>(ModuleSymbol(module, "ExitDll"))) exit();
}

}  // namespace harness

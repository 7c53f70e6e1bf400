#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/runtime/CommandLine.h"
#include "platform/runtime/Utf16.h"

namespace runtime {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // Should the UTF-16 line ever not split into as many arguments, the code page's are still usable.
  if (wide == nullptr || count != argc) {
    if (wide != nullptr) LocalFree(wide);
    return {argv, argv + argc};
  }
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromUtf16(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace runtime

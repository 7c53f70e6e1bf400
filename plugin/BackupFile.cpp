#include "plugin/BackupFile.h"

#include <cstdio>
#include <filesystem>

#include "platform/runtime/Files.h"

namespace {

constexpr size_t kMaxExtensionLength = 4;  // the "." included
// Far more saves within one second than a person makes; past it the save goes ahead without a copy.
constexpr int kMaxBackupCounter = 9999;

}  // namespace

LocalDateTime CurrentLocalTime() { return runtime::LocalTimeNow(); }

std::string BackupFileName(const std::string& path, const LocalDateTime& time, int counter) {
  const size_t slash = path.find_last_of(runtime::kPathSeparators);
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) dot = path.size();
  // Two digits at the least, the year with all its digits; wide enough for any int.
  char stamp[128];
  int length = std::snprintf(stamp, sizeof stamp, "_%d%02d%02d_%02d%02d%02d", time.year, time.month, time.day,
                             time.hour, time.minute, time.second);
  if (counter > 0) std::snprintf(stamp + length, sizeof stamp - static_cast<size_t>(length), "_%d", counter);
  return path.substr(0, dot) + stamp + path.substr(dot, kMaxExtensionLength);
}

std::string BackupExistingFile(const std::string& path, const LocalClock& clock) {
  std::error_code error;
  // A folder opens for reading here but has no bytes to keep.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  const LocalDateTime time = clock();
  // A free name is found by counting up: an existing backup is never opened.
  for (int counter = 0; counter <= kMaxBackupCounter; ++counter) {
    std::string backup = BackupFileName(path, time, counter);
    switch (runtime::CopyToNewFile(path, backup)) {
      case runtime::NewFileResult::kWritten:
        return backup;
      case runtime::NewFileResult::kExists:
        continue;
      case runtime::NewFileResult::kFailed:
        // A copy cut short is no backup; the name must not promise one.
        return {};
    }
  }
  return {};
}

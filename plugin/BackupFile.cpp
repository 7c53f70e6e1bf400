#include "plugin/BackupFile.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

constexpr size_t kMaxExtensionLength = 4;  // the "." included

}  // namespace

LocalDateTime CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string BackupFileName(const std::string& path, const LocalDateTime& time) {
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) return {};
  // Two digits at the least, the year with all its digits; wide enough for any int.
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "_%d%02d%02d_%02d%02d%02d", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  return path.substr(0, dot) + stamp + path.substr(dot, kMaxExtensionLength);
}

std::string BackupExistingFile(const std::string& path, const LocalClock& clock) {
  std::error_code error;
  // A folder opens for reading here but has no bytes to keep.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in.is_open()) return {};
  const std::string backup = BackupFileName(path, clock());
  if (backup.empty()) return {};
  std::ofstream out(backup, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out.is_open()) return {};
  // Copied in pieces: inserting a whole empty file's buffer would count as a failed write.
  char piece[8192];
  while (out && in.read(piece, sizeof piece).gcount() > 0) out.write(piece, in.gcount());
  out.close();
  if (in.bad() || out.fail()) {
    // A copy cut short is no backup; the name must not promise one.
    if (std::filesystem::is_regular_file(backup, error)) std::filesystem::remove(backup, error);
    return {};
  }
  return backup;
}

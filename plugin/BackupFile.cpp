#include "plugin/BackupFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

constexpr size_t kMaxExtensionLength = 4;  // the "." included
// Far more saves within one second than a person makes; past it the save goes ahead without a copy.
constexpr int kMaxBackupCounter = 9999;

// Creates the backup file, never opening one that exists: a free name is found by counting up.
int CreateFreeBackup(const std::string& path, const LocalDateTime& time, std::string* backup) {
  for (int counter = 0; counter <= kMaxBackupCounter; ++counter) {
    *backup = BackupFileName(path, time, counter);
    const int fd = ::open(backup->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool CopyBytes(std::ifstream& in, int fd) {
  char piece[8192];
  while (in.read(piece, sizeof piece).gcount() > 0) {
    const char* p = piece;
    for (std::streamsize left = in.gcount(); left > 0;) {
      const ssize_t written = ::write(fd, p, static_cast<size_t>(left));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      p += written;
      left -= written;
    }
  }
  return !in.bad();
}

}  // namespace

LocalDateTime CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string BackupFileName(const std::string& path, const LocalDateTime& time, int counter) {
  const size_t slash = path.rfind('/');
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
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in.is_open()) return {};
  std::string backup;
  const int fd = CreateFreeBackup(path, clock(), &backup);
  if (fd < 0) return {};
  bool copied = CopyBytes(in, fd) && ::fsync(fd) == 0;
  copied = ::close(fd) == 0 && copied;
  if (!copied) {
    // A copy cut short is no backup; the name must not promise one.
    ::unlink(backup.c_str());
    return {};
  }
  return backup;
}

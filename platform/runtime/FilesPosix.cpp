/*
 * Implements the file helpers on POSIX. WriteWholeFile writes a regular file to a uniquely named
 * temporary beside its target, flushes it with fsync and renames it over the target; other
 * existing files are written directly. CopyToNewFile creates its target exclusively and streams
 * the source into it. ReadWholeFile reads in 64 KiB pieces against a byte bound.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "platform/runtime/Files.h"

namespace runtime {

namespace {

bool WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // A write interrupted by a signal is retried.
    if (written < 0 && errno == EINTR) continue;
    // A write that takes zero bytes counts as a failure, which keeps the loop from spinning.
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool WriteInPlace(const std::string& path, std::string_view bytes) {
  // There is no O_CREAT here, so only a file that already exists is opened.
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = WriteAllBytes(fd, bytes);
  // Close always runs, and the result is true only when both the write and the close succeeded.
  return ::close(fd) == 0 && written;
}

// A name in the target's folder that no other writer of this process or of another one picks.
std::string TemporaryName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  char suffix[48];
  // The process id tells processes apart and the counter tells calls apart. For example, target
  // "a.cfg", pid 1234 and counter 0 give "a.cfg.tmp-1234-0".
  std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u", static_cast<long>(::getpid()), counter++);
  return target + suffix;
}

bool CopyBytes(std::ifstream& in, int fd) {
  char piece[8192];
  // The last, partial piece still has a positive gcount, even though it sets failbit.
  while (in.read(piece, sizeof piece).gcount() > 0) {
    if (!WriteAllBytes(fd, std::string_view(piece, static_cast<size_t>(in.gcount())))) return false;
  }
  // Reaching end of file sets failbit, so only badbit counts as a read error.
  return !in.bad();
}

}  // namespace

const char kPathSeparators[] = "/";

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

NewFileResult CopyToNewFile(const std::string& from, const std::string& path) {
  std::ifstream in(from, std::ios::in | std::ios::binary);
  if (!in.is_open()) return NewFileResult::kFailed;
  // O_EXCL makes creation fail with EEXIST rather than open an existing file. The 0666 mode is
  // reduced by the umask.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? NewFileResult::kExists : NewFileResult::kFailed;
  bool copied = CopyBytes(in, fd) && ::fsync(fd) == 0;
  copied = ::close(fd) == 0 && copied;
  if (copied) return NewFileResult::kWritten;
  ::unlink(path.c_str());
  return NewFileResult::kFailed;
}

LocalDateTime LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  std::string target = path;
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return WriteInPlace(path, bytes);
  if (exists) {
    // The rename replaces the link's file, not the link.
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
      target = resolved;
      std::free(resolved);
    }
  }

  std::string temporary;
  int fd = -1;
  // Up to 100 names are tried. A name that is taken moves on to the next one, and any other error
  // ends the write.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporaryName(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  // Copies the old file's permission bits; the 07777 mask drops the file-type bits.
  bool ok = !exists || ::fchmod(fd, existing.st_mode & 07777) == 0;
  ok = ok && WriteAllBytes(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // The rename happens only after fsync and close both succeed, so the target changes only to a
  // complete file.
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string* bytes) {
  bytes->clear();
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  // A folder is refused, and so is a regular file whose size exceeds the bound, before any byte is
  // read.
  bool ok = ::fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode) &&
            !(S_ISREG(status.st_mode) && static_cast<uint64_t>(status.st_size) > maxBytes);
  char piece[1 << 16];
  while (ok && bytes->size() <= maxBytes) {
    // At most one byte past the bound is asked for. With maxBytes 10, reading stops at 11 bytes
    // and the check below fails.
    const size_t want = std::min(sizeof piece, maxBytes + 1 - bytes->size());
    const ssize_t got = ::read(fd, piece, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    // A read of zero bytes marks end of file.
    if (got <= 0) break;
    bytes->append(piece, static_cast<size_t>(got));
  }
  ::close(fd);
  ok = ok && bytes->size() <= maxBytes;
  if (!ok) bytes->clear();
  return ok;
}

}  // namespace runtime

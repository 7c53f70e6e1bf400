#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Files named by UTF-8 paths, the same on every platform (Windows reads them as UTF-16 names).
namespace runtime {

// The characters that end a folder's name in a path on this platform.
extern const char kPathSeparators[];

// std::fopen for a UTF-8 path.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Writes bytes as the whole content of the file at path. An existing regular file is replaced only
// once every byte is on disk: the bytes go to a temporary file in the same folder, which is flushed
// and renamed over the target, so a failure (a full disk) leaves the old file exactly as it was. The
// new file keeps an existing file's permissions, and a symbolic link keeps pointing at its file. A
// device or pipe, which has no content to lose, is written directly. False when the file could not
// be written in full.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

// Reads the whole file at path into bytes when it holds at most maxBytes. False for a file that
// cannot be opened or read, a folder, and a file past the bound: its size is checked before any
// byte is read, and of a device or pipe at most one byte past the bound is read.
bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string* bytes);

enum class NewFileResult { kWritten, kExists, kFailed };

// Creates the file at path, never opening one that exists (kExists then), and writes the whole
// content of the regular file at from into it, flushed to disk. A copy cut short is removed again
// (kFailed).
NewFileResult CopyToNewFile(const std::string& from, const std::string& path);

// A local date and time to the second.
struct LocalDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The local date and time now.
LocalDateTime LocalTimeNow();

}  // namespace runtime

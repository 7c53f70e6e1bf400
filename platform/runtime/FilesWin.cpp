/*
 * Writes, reads and copies whole files on Windows from UTF-8 paths, which are turned into UTF-16
 * before every Windows call, and reads the local clock. WriteWholeFile writes into a fresh
 * temporary file next to the target, flushes and closes it, and only then moves it over the
 * target, so the target is only ever swapped for a completely written file. ReadWholeFile enforces
 * a byte limit both before and while reading. CopyToNewFile never overwrites: it reports an
 * existing target apart from other failures. On failure, the two writers delete the file they
 * created.
 */
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>

#include "platform/runtime/Files.h"
#include "platform/runtime/Utf16.h"

namespace runtime {

namespace {

bool WriteAllBytes(HANDLE file, std::string_view bytes) {
  // WriteFile takes a DWORD count, so the bytes go out in pieces of at most 1<<30 bytes. A 3 GiB
  // view takes three calls.
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    // A call that succeeds but writes nothing ends the loop as a failure instead of spinning
    // forever.
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// A name in the target's folder that no other writer of this process or of another one picks.
std::wstring TemporaryName(const std::wstring& target) {
  // Shared by every thread in the process. InterlockedIncrement gives each call its own number,
  // and the process id separates processes.
  static LONG counter = 0;
  wchar_t suffix[48];
  std::swprintf(suffix, 48, L".tmp-%lu-%ld", static_cast<unsigned long>(GetCurrentProcessId()),
                InterlockedIncrement(&counter));
  return target + suffix;
}

}  // namespace

// Both slash forms count as separators on Windows.
const char kPathSeparators[] = "/\\";

std::FILE* OpenFile(const std::string& path, const char* mode) {
  const std::wstring wide = Utf16FromUtf8(path);
  const std::wstring wideMode = Utf16FromUtf8(mode);
  // Utf16FromUtf8 refuses invalid UTF-8 with an empty result, so a bad path or mode opens nothing.
  if (wide.empty() || wideMode.empty()) return nullptr;
  return _wfopen(wide.c_str(), wideMode.c_str());
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  const std::wstring target = Utf16FromUtf8(path);
  if (target.empty()) return false;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  // A folder cannot be replaced by a file, so it is refused before any temporary file is made.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  // CREATE_NEW fails if the name is taken. Only that error leads to another name, up to 100 tries.
  // Any other error ends at once.
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = TemporaryName(target);
    file =
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (file == INVALID_HANDLE_VALUE) return false;
  // The data is flushed to disk before the move, so the renamed file already holds it.
  bool ok = WriteAllBytes(file, bytes) && FlushFileBuffers(file);
  // A failed close also fails the write, and the handle is closed whether or not writing worked.
  ok = CloseHandle(file) && ok;
  // The replace is one step of the file system, written through before it returns.
  ok = ok &&
       MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  // Any failure removes the temporary file, so the target stays as it was.
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string* bytes) {
  bytes->clear();
  const std::wstring wide = Utf16FromUtf8(path);
  if (wide.empty()) return false;
  // Sharing read and write lets the file be read while another process still has it open.
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  // Disk files are checked against the limit by their size before any read. Pipes and devices have
  // no size to ask, so only the loop limits them.
  bool ok = GetFileType(file) != FILE_TYPE_DISK ||
            (GetFileSizeEx(file, &size) && static_cast<uint64_t>(size.QuadPart) <= maxBytes);
  char piece[1 << 16];
  while (ok && bytes->size() <= maxBytes) {
    // Asking for at most one byte beyond the limit is enough to notice an oversize stream. With
    // maxBytes 10, the last read asks for 11 minus what is held, and 11 bytes fail the check
    // below.
    const DWORD want = static_cast<DWORD>(std::min(sizeof piece, maxBytes + 1 - bytes->size()));
    DWORD got = 0;
    if (!ReadFile(file, piece, want, &got, nullptr)) {
      // A pipe whose writer has closed reports ERROR_BROKEN_PIPE, which is the end of its data,
      // not a failure.
      ok = GetLastError() == ERROR_BROKEN_PIPE;
      break;
    }
    if (got == 0) break;
    bytes->append(piece, got);
  }
  CloseHandle(file);
  ok = ok && bytes->size() <= maxBytes;
  // The caller never gets partial contents on failure.
  if (!ok) bytes->clear();
  return ok;
}

NewFileResult CopyToNewFile(const std::string& from, const std::string& path) {
  const std::wstring source = Utf16FromUtf8(from);
  const std::wstring target = Utf16FromUtf8(path);
  if (source.empty() || target.empty()) return NewFileResult::kFailed;
  const HANDLE in = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) return NewFileResult::kFailed;
  const HANDLE out =
      CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    const DWORD reason = GetLastError();
    CloseHandle(in);
    // The error code is read before CloseHandle, which can change it.
    return reason == ERROR_FILE_EXISTS ? NewFileResult::kExists : NewFileResult::kFailed;
  }
  bool copied = true;
  char piece[8192];
  for (DWORD got = 0; copied;) {
    // A zero-byte successful read is the end of the source.
    copied = ReadFile(in, piece, sizeof piece, &got, nullptr);
    if (!copied || got == 0) break;
    copied = WriteAllBytes(out, std::string_view(piece, got));
  }
  // Flush and close both run even after a failed copy, so the handle is always released.
  copied = FlushFileBuffers(out) && copied;
  copied = CloseHandle(out) && copied;
  CloseHandle(in);
  if (copied) return NewFileResult::kWritten;
  // Only reached after this call created the target, so the partial copy it deletes is its own.
  DeleteFileW(target.c_str());
  return NewFileResult::kFailed;
}

LocalDateTime LocalTimeNow() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

}  // namespace runtime

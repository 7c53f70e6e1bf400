#pragma once

#include <string>
#include <string_view>

namespace Quillfen {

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

}  // namespace Quillfen

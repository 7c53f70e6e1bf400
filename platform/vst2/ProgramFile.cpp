/*
 * Builds the standard VST2 program file as big-endian 32-bit fields around an opaque chunk, and
 * parses such a file back. Parsing checks both magics and both stored sizes against the real byte
 * count before it hands out a pointer into the caller's buffer. The whole-file helpers open files
 * through runtime::OpenFile. A program file is saved by building its bytes and then writing them,
 * and loaded by reading the file under a size limit and then parsing the bytes.
 */
#include "platform/vst2/ProgramFile.h"

#include <cstdio>
#include <cstring>

#include "platform/runtime/Files.h"
#include "platform/vst2/Abi.h"

namespace vst2 {

namespace {

constexpr int32_t kContainerMagic = FourCharCode('C', 'c', 'n', 'K');
constexpr int32_t kOpaqueProgramMagic = FourCharCode('F', 'P', 'C', 'h');

// Puts the most significant byte first. The value is cast to unsigned first so that shifting a
// negative value is well defined; 0x00000104 becomes 00 00 01 04.
void PutBig(std::vector<uint8_t>& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

// Reads four bytes from data, so the caller must make sure they are in range.
int32_t GetBig(const uint8_t* data) {
  return static_cast<int32_t>((static_cast<uint32_t>(data[0]) << 24) |
                              (static_cast<uint32_t>(data[1]) << 16) | (static_cast<uint32_t>(data[2]) << 8) |
                              static_cast<uint32_t>(data[3]));
}

}  // namespace

void WriteProgramFileBytes(const ProgramFileHeader& header, const uint8_t* chunk, int64_t chunkSize,
                           std::vector<uint8_t>& out) {
  out.clear();
  PutBig(out, kContainerMagic);
  // The second field counts the bytes after the first two fields: the 60-byte header less 8, plus
  // the chunk. A 100-byte chunk stores 152 here in a 160-byte file.
  PutBig(out, static_cast<int32_t>(kProgramFileHeaderSize - 8 + chunkSize));
  PutBig(out, kOpaqueProgramMagic);
  PutBig(out, header.formatVersion);
  PutBig(out, header.uniqueId);
  PutBig(out, header.version);
  PutBig(out, header.parameterCount);
  uint8_t name[kProgramFileNameSize] = {};
  // Copies at most 27 bytes, so the name always ends with a zero. Longer names are cut, and the
  // array's zero initialisation fills the rest.
  std::memcpy(name, header.name.data(), std::min<size_t>(header.name.size(), kProgramFileNameSize - 1));
  out.insert(out.end(), name, name + kProgramFileNameSize);
  PutBig(out, static_cast<int32_t>(chunkSize));
  out.insert(out.end(), chunk, chunk + chunkSize);
}

bool ReadProgramFileBytes(const uint8_t* data, int64_t size, ProgramFileHeader* header, const uint8_t** chunk,
                          int64_t* chunkSize) {
  // The size check comes first, so every header offset read below, up to 60, lies inside data.
  if (data == nullptr || size < kProgramFileHeaderSize || size > kMaxProgramFileSize) return false;
  if (GetBig(data) != kContainerMagic || GetBig(data + 8) != kOpaqueProgramMagic) return false;
  // Both stored sizes must match the actual size exactly. A 160-byte file needs 152 at offset 4
  // and 100 at offset 56, so trailing or missing bytes fail. The header is only written after
  // these checks pass.
  if (GetBig(data + 4) != size - 8 || GetBig(data + 56) != size - kProgramFileHeaderSize) return false;
  header->formatVersion = GetBig(data + 12);
  header->uniqueId = GetBig(data + 16);
  header->version = GetBig(data + 20);
  header->parameterCount = GetBig(data + 24);
  const char* name = reinterpret_cast<const char*>(data + 28);
  // strnlen stops at the first zero or after 28 bytes, so a name with no terminator is still read
  // within the field.
  header->name.assign(name, strnlen(name, kProgramFileNameSize));
  *chunk = data + kProgramFileHeaderSize;
  *chunkSize = size - kProgramFileHeaderSize;
  return true;
}

bool ReadWholeFile(const char* path, int64_t limit, std::vector<uint8_t>& out) {
  std::FILE* file = runtime::OpenFile(path, "rb");
  if (file == nullptr) return false;
  out.clear();
  uint8_t buffer[8192];
  bool ok = true;
  while (ok) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, file);
    // fread gives 0 both at end of file and on error; the ferror check below tells the two apart.
    if (n == 0) break;
    // Once the next piece would pass the limit, the loop stops and the call gives false, even
    // though out keeps the bytes read so far.
    if (static_cast<int64_t>(out.size() + n) > limit)
      ok = false;
    else
      out.insert(out.end(), buffer, buffer + n);
  }
  ok = ok && std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

bool WriteWholeFile(const char* path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = runtime::OpenFile(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose is always called, and its result counts too, because buffered bytes can fail to reach
  // the file when it closes.
  return std::fclose(file) == 0 && written;
}

}  // namespace vst2

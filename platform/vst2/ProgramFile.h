#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vst2 {

// The standard VST2 program file: big-endian fields 'CcnK', the byte size after them, 'FPCh',
// format version 1, the plug-in's id and version, its parameter count, the program name in 28
// bytes (at most 27 characters, zero-filled), the chunk size and the opaque chunk.
inline constexpr int kProgramFileHeaderSize = 60;
inline constexpr int kProgramFileNameSize = 28;
// Larger files are refused unread.
inline constexpr int64_t kMaxProgramFileSize = int64_t{1} << 24;

struct ProgramFileHeader {
  int32_t formatVersion = 1;
  int32_t uniqueId = 0;
  int32_t version = 0;
  int32_t parameterCount = 0;
  std::string name;
};

void WriteProgramFileBytes(const ProgramFileHeader& header, const uint8_t* chunk, int64_t chunkSize,
                           std::vector<uint8_t>& out);
// Checks both magics and every size against the file; the chunk points into data.
bool ReadProgramFileBytes(const uint8_t* data, int64_t size, ProgramFileHeader* header, const uint8_t** chunk,
                          int64_t* chunkSize);

// Whole-file reads and writes; false when nothing or not all was read or written. A read refuses a
// file larger than limit.
bool ReadWholeFile(const char* path, int64_t limit, std::vector<uint8_t>& out);
bool WriteWholeFile(const char* path, const std::vector<uint8_t>& bytes);

}  // namespace vst2

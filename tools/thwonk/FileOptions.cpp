#include "tools/thwonk/FileOptions.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/vst3/HostObjects.h"
#include "programs/FxpPath.h"
#include "programs/ProgramTextFile.h"

namespace {

// Far more than any state; what lies beyond is never read by the plug-in.
constexpr size_t kMaxStateBytes = 1 << 20;

bool HasEditorFiles(harness::HostedInstance& instance, std::string* error) {
  if (!instance.HasEditorFiles()) *error = "the plug-in has no program or curve files";
  return instance.HasEditorFiles();
}

}  // namespace

bool RestoreStateFile(harness::HostedInstance& instance, const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::vector<uint8_t> bytes(kMaxStateBytes);
  size_t got = 0;
  // A folder opens here too, but fails to read.
  const bool read =
      file != nullptr && ((got = std::fread(bytes.data(), 1, bytes.size(), file)), !std::ferror(file));
  if (file != nullptr) std::fclose(file);
  if (!read) {
    *error = "cannot read state file '" + path + "'";
    return false;
  }
  bytes.resize(got);
  vst3::MemoryStream stream(std::move(bytes));
  if (!instance.SetState(stream)) {
    *error = "state file '" + path + "' restores with result -1: it is too short (" + std::to_string(got) +
             " bytes) to hold a whole state";
    return false;
  }
  return true;
}

bool SaveStateFile(harness::HostedInstance& instance, const std::string& path, std::string* error) {
  vst3::MemoryStream stream;
  if (!instance.GetState(stream)) {
    *error = "the plug-in gave no state";
    return false;
  }
  const std::vector<uint8_t>& bytes = stream.Bytes();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file != nullptr) written = std::fclose(file) == 0 && written;
  if (!written) {
    *error = "cannot write state file '" + path + "'";
    return false;
  }
  return true;
}

bool CheckProgramFilePath(const std::string& path, std::string* error) {
  if (!IsFxpPath(path)) return true;
  *error = "'" + path + "' names an FXP file: the plug-in reads and writes program text files only";
  return false;
}

bool LoadProgramFile(harness::HostedInstance& instance, const std::string& path, std::string* error) {
  if (!HasEditorFiles(instance, error)) return false;
  if (instance.LoadProgramFile(path.c_str())) return true;
  std::error_code sizeError;
  if (std::filesystem::is_regular_file(path, sizeError) &&
      std::filesystem::file_size(path, sizeError) > Quillfen::ProgramTextFile::kMaxFileBytes && !sizeError) {
    *error = "program file '" + path + "' is larger than 1 MB, far more than a program file holds";
  } else {
    *error = "cannot read program file '" + path + "'";
  }
  return false;
}

bool SaveProgramFile(harness::HostedInstance& instance, const std::string& path, std::string* error) {
  if (!HasEditorFiles(instance, error)) return false;
  if (instance.SaveProgramFile(path.c_str())) return true;
  *error = "cannot write program file '" + path + "'";
  return false;
}

bool ExportCurveFile(harness::HostedInstance& instance, const std::string& path, std::string* error) {
  if (path.find(".csv") == std::string::npos && path.find(".CSV") == std::string::npos) {
    *error = "the curve file's name must contain .csv or .CSV: '" + path + "'";
    return false;
  }
  if (!HasEditorFiles(instance, error)) return false;
  if (instance.ExportCurveCsv(path.c_str())) return true;
  *error = "cannot write curve file '" + path + "'";
  return false;
}

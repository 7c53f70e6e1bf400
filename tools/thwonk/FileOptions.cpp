/*
 * Connects the command line's file options to the plug-in host. State and bank files are read or
 * written as raw bytes and handed to, or taken from, the instance or the VST2 module. Program and
 * curve files are passed by path to the instance's own file operations. Each function leaves a
 * one-line reason in error when it fails. The editor-file operations first require that the
 * instance has program or curve files.
 */
#include "tools/thwonk/FileOptions.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "controls/FileMessages.h"
#include "platform/runtime/Files.h"
#include "programs/FxpPath.h"

namespace {

// Far more than any state; what lies beyond is never read by the plug-in.
constexpr size_t kMaxStateBytes = 1 << 20;
// At most 16 MiB (1 << 24) is read from a bank file; the state cap above is 1 MiB.
constexpr size_t kMaxBankBytes = 1 << 24;

// Sets error only when the files are absent, so callers can return false straight after it.
bool HasEditorFiles(harness::PluginHost& instance, std::string* error) {
  if (!instance.HasEditorFiles()) *error = "the plug-in has no program or curve files";
  return instance.HasEditorFiles();
}

}  // namespace

namespace {

// The whole file up to limit bytes; false when it cannot be read.
bool ReadBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes) {
  std::FILE* file = runtime::OpenFile(path, "rb");
  // The buffer is filled to the limit and shrunk to what fread got. A file longer than limit gives
  // just its first limit bytes, and an empty file succeeds with none.
  bytes.assign(limit, 0);
  size_t got = 0;
  // A folder opens here too, but fails to read.
  const bool read =
      file != nullptr && ((got = std::fread(bytes.data(), 1, bytes.size(), file)), !std::ferror(file));
  if (file != nullptr) std::fclose(file);
  bytes.resize(got);
  return read;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = runtime::OpenFile(path, "wb");
  bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose is checked as well, since buffered bytes may only fail to reach the disk when the file
  // is closed.
  if (file != nullptr) written = std::fclose(file) == 0 && written;
  return written;
}

}  // namespace

bool RestoreStateFile(harness::PluginHost& instance, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadBytes(path, kMaxStateBytes, bytes)) {
    *error = "cannot read state file '" + path + "'";
    return false;
  }
  if (!instance.SetStateBytes(bytes)) {
    *error = "state file '" + path + "' restores with result -1: it is too short (" +
             std::to_string(bytes.size()) + " bytes) to hold a whole state";
    return false;
  }
  return true;
}

bool SaveStateFile(harness::PluginHost& instance, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!instance.GetStateBytes(bytes)) {
    *error = "the plug-in gave no state";
    return false;
  }
  if (!WriteBytes(path, bytes)) {
    *error = "cannot write state file '" + path + "'";
    return false;
  }
  return true;
}

bool RestoreBankFile(harness::Vst2Module& module, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadBytes(path, kMaxBankBytes, bytes)) {
    *error = "cannot read bank file '" + path + "'";
    return false;
  }
  if (!module.SetChunk(false, bytes)) {
    *error = "bank file '" + path + "' is refused: it does not hold every preset whole (" +
             std::to_string(bytes.size()) + " bytes), and nothing was changed";
    return false;
  }
  return true;
}

bool SaveBankFile(harness::Vst2Module& module, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!module.GetChunk(false, bytes)) {
    *error = "the plug-in gave no bank";
    return false;
  }
  if (!WriteBytes(path, bytes)) {
    *error = "cannot write bank file '" + path + "'";
    return false;
  }
  return true;
}

bool CheckProgramFilePath(const std::string& path, std::string* error) {
  // Any path that is not FXP passes untouched; error is set only on refusal.
  if (!IsFxpPath(path)) return true;
  *error = FxpRefusal(path);
  return false;
}

bool LoadProgramFile(harness::PluginHost& instance, const std::string& path, std::string* error) {
  // A missing-files reason comes before, and takes the place of, the file's own failure.
  if (!HasEditorFiles(instance, error)) return false;
  if (instance.LoadProgramFile(path.c_str())) return true;
  *error = ProgramFileFailure(false, path);
  return false;
}

bool SaveProgramFile(harness::PluginHost& instance, const std::string& path, std::string* error) {
  if (!HasEditorFiles(instance, error)) return false;
  if (instance.SaveProgramFile(path.c_str())) return true;
  *error = ProgramFileFailure(true, path);
  return false;
}

bool ExportCurveFile(harness::PluginHost& instance, const std::string& path, std::string* error) {
  // The name is checked before the instance, so a path with neither ".csv" nor ".CSV" in it is
  // refused even when the plug-in has no curve files.
  if (path.find(".csv") == std::string::npos && path.find(".CSV") == std::string::npos) {
    *error = CurveNameRefusal(path);
    return false;
  }
  if (!HasEditorFiles(instance, error)) return false;
  if (instance.ExportCurveCsv(path.c_str())) return true;
  *error = CurveFileFailure(true, path);
  return false;
}

/*
 * Builds the messages shown when a program or curve file is refused or cannot be read or written,
 * each quoting the path in single quotes. Only the program load message looks at the disk, to tell
 * a file too large to be a program from one that simply cannot be read.
 */
#include "controls/FileMessages.h"

#include <filesystem>
#include <system_error>

#include "programs/ProgramTextFile.h"

namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

std::string ProgramFileFailure(bool save, const std::string& path) {
  if (save) return "cannot write program file " + Quoted(path);
  std::error_code error;
  // Both calls share one error_code, and a failing file_size returns the largest size with the
  // error set; the final !error check sends that case to the plain read message rather than the
  // size message.
  if (std::filesystem::is_regular_file(path, error) &&
      std::filesystem::file_size(path, error) > Quillfen::ProgramTextFile::kMaxFileBytes && !error)
    return "program file " + Quoted(path) + " is larger than 1 MB, far more than a program file holds";
  return "cannot read program file " + Quoted(path);
}

std::string FxpRefusal(const std::string& path) {
  return Quoted(path) + " names an FXP file: the plug-in reads and writes program text files only";
}

std::string CurveNameRefusal(const std::string& path) {
  return "the curve file's name must contain .csv or .CSV: " + Quoted(path);
}

std::string CurveFileFailure(bool exporting, const std::string& path) {
  if (exporting) return "cannot write curve file " + Quoted(path);
  return "cannot read curve file " + Quoted(path) + " as 512 values: the curve is unchanged";
}

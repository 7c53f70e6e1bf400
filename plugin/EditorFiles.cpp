#include "plugin/EditorFiles.h"

#include <string_view>
#include <utility>

#include "plugin/ThwonkVorrim.h"

EditorFiles::EditorFiles(ThwonkVorrim& plugin, LocalClock localClock)
    : plug(plugin), clock(std::move(localClock)) {}

namespace {

// The program-file dialog also offers the framework's FXP files, which this deliverable neither
// writes nor reads as program text; the test is case-sensitive, anywhere in the path.
bool NamesFxpFile(const char* path) { return std::string_view(path).find(".fxp") != std::string_view::npos; }

}  // namespace

bool EditorFiles::SaveProgramFile(const char* path) {
  if (path == nullptr) return false;
  // The backup is made whatever the path; the save goes ahead whether or not one was made.
  BackupExistingFile(path, clock);
  return !NamesFxpFile(path) && plug.SaveProgramFile(path);
}

bool EditorFiles::LoadProgramFile(const char* path) {
  return path != nullptr && !NamesFxpFile(path) && plug.LoadProgramFile(path);
}

bool EditorFiles::ExportCurveCsv(const char* path) { return path != nullptr && plug.ExportCurveCsv(path); }

#include "plugin/EditorFiles.h"

#include <utility>

#include "plugin/ThwonkVorrim.h"
#include "programs/FxpPath.h"

EditorFiles::EditorFiles(ThwonkVorrim& plugin, LocalClock localClock)
    : plug(plugin), clock(std::move(localClock)) {}

// This deliverable reads and writes program text files only: an FXP path is refused before
// anything is touched, so no backup is made for a save that will not happen.
bool EditorFiles::SaveProgramFile(const char* path) {
  if (path == nullptr || IsFxpPath(path)) return false;
  // The save goes ahead whether or not a backup was made.
  BackupExistingFile(path, clock);
  return plug.SaveProgramFile(path);
}

bool EditorFiles::LoadProgramFile(const char* path) {
  return path != nullptr && !IsFxpPath(path) && plug.LoadProgramFile(path);
}

bool EditorFiles::ExportCurveCsv(const char* path) { return path != nullptr && plug.ExportCurveCsv(path); }

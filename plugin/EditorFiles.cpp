#include "plugin/EditorFiles.h"

#include <utility>

#include "plugin/ThwonkVorrim.h"

EditorFiles::EditorFiles(ThwonkVorrim& plugin, LocalClock localClock)
    : plug(plugin), clock(std::move(localClock)) {}

bool EditorFiles::SaveProgramFile(const char* path) {
  if (path == nullptr) return false;
  // The save goes ahead whether or not a backup was made.
  BackupExistingFile(path, clock);
  return plug.SaveProgramFile(path);
}

bool EditorFiles::LoadProgramFile(const char* path) { return path != nullptr && plug.LoadProgramFile(path); }

bool EditorFiles::ExportCurveCsv(const char* path) { return path != nullptr && plug.ExportCurveCsv(path); }

/*
 * Forwards each file call to the plug-in, refusing a null path before the plug-in sees it. Program
 * saves and loads succeed only on ProgramFileResult::kDone, and each save passes the stored clock
 * for the backup name.
 */
#include "plugin/EditorFiles.h"

#include <utility>

#include "plugin/ThwonkVorrim.h"

EditorFiles::EditorFiles(ThwonkVorrim& plugin, LocalClock localClock)
    : plug(plugin), clock(std::move(localClock)) {}

bool EditorFiles::SaveProgramFile(const char* path) {
  return path != nullptr && plug.SaveProgramFileWithBackup(path, clock) == ProgramFileResult::kDone;
}

bool EditorFiles::LoadProgramFile(const char* path) {
  return path != nullptr && plug.LoadProgramFileFromEditor(path) == ProgramFileResult::kDone;
}

bool EditorFiles::ExportCurveCsv(const char* path) { return path != nullptr && plug.ExportCurveCsv(path); }

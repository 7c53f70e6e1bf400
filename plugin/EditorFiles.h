#pragma once

#include "platform/iplug/IEditorFiles.h"
#include "plugin/BackupFile.h"

class ThwonkVorrim;

// The plug-in's program-file buttons and curve export as the module hands them to a host that stands
// in for the editor: a save first keeps the file it overwrites as a backup, as the button does, and
// a path that names an FXP file (extension ".fxp" in any case) is refused: no backup, no save, no load.
class EditorFiles final : public iplug::IEditorFiles {
 public:
  explicit EditorFiles(ThwonkVorrim& plug, LocalClock clock = CurrentLocalTime);
  ~EditorFiles() = default;

  bool SaveProgramFile(const char* path) override;
  bool LoadProgramFile(const char* path) override;
  bool ExportCurveCsv(const char* path) override;

 private:
  ThwonkVorrim& plug;
  LocalClock clock;
};

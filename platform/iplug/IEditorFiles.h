#pragma once

namespace iplug {

// The file operations of the plug-in's editor (its program-file buttons and curve menu), which each
// format's wrapper offers hosts that stand in for the editor. Paths are file names as the platform takes
// them.
class IEditorFiles {
 public:
  // Saves the current sound as a program file, after copying a file it overwrites to a time-stamped
  // backup; false when the program file was not written in full.
  virtual bool SaveProgramFile(const char* path) = 0;
  // Loads a program file as the current sound and program; false, and no change, when it cannot be
  // opened.
  virtual bool LoadProgramFile(const char* path) = 0;
  // Writes the drawn distortion curve as a curve CSV file; false when nothing was written in full.
  virtual bool ExportCurveCsv(const char* path) = 0;

 protected:
  ~IEditorFiles() = default;
};

// The program files of a plug-in format's own form (FXP for VST2), which the format's wrapper reads
// and writes for the editor's file buttons.
class IProgramFileFormat {
 public:
  // Writes the current program; false when the file was not written in full.
  virtual bool WriteProgramFile(const char* path) = 0;
  // Reads a program file as the current program; false, and nothing changed, when it cannot be
  // opened or is refused.
  virtual bool ReadProgramFile(const char* path) = 0;

 protected:
  ~IProgramFileFormat() = default;
};

}  // namespace iplug

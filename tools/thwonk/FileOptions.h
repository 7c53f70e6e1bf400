#pragma once

#include <string>

#include "harness/PluginHost.h"
#include "harness/Vst2Module.h"

// The file options of the command-line host. Each returns true on success, or false with a one-line
// reason in error.

// Restores a component state file (a state chunk and the bypass flag, as a host stores it).
bool RestoreStateFile(harness::PluginHost& instance, const std::string& path, std::string* error);
// Writes the instance's component state to a file.
bool SaveStateFile(harness::PluginHost& instance, const std::string& path, std::string* error);

// VST2 bank chunks: the whole bank restored (checked whole first) or written.
bool RestoreBankFile(harness::Vst2Module& module, const std::string& path, std::string* error);
bool SaveBankFile(harness::Vst2Module& module, const std::string& path, std::string* error);

// Program files are program text files: an FXP path (extension ".fxp" in any case) is refused.
bool CheckProgramFilePath(const std::string& path, std::string* error);
// The editor's file operations: program file load, save (after a backup of a file it overwrites) and
// the curve CSV export.
bool LoadProgramFile(harness::PluginHost& instance, const std::string& path, std::string* error);
bool SaveProgramFile(harness::PluginHost& instance, const std::string& path, std::string* error);
bool ExportCurveFile(harness::PluginHost& instance, const std::string& path, std::string* error);

#pragma once

#include <string>

#include "harness/HostedInstance.h"

// The file options of the command-line host. Each returns true on success, or false with a one-line
// reason in error.

// Restores a component state file (a state chunk and the bypass flag, as a host stores it).
bool RestoreStateFile(harness::HostedInstance& instance, const std::string& path, std::string* error);
// Writes the instance's component state to a file.
bool SaveStateFile(harness::HostedInstance& instance, const std::string& path, std::string* error);

// Program files are program text files: an FXP path (extension ".fxp" in any case) is refused.
bool CheckProgramFilePath(const std::string& path, std::string* error);
// The editor's file operations: program file load, save (after a backup of a file it overwrites) and
// the curve CSV export.
bool LoadProgramFile(harness::HostedInstance& instance, const std::string& path, std::string* error);
bool SaveProgramFile(harness::HostedInstance& instance, const std::string& path, std::string* error);
bool ExportCurveFile(harness::HostedInstance& instance, const std::string& path, std::string* error);

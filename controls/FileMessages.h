#pragma once

#include <string>

// The words that the editor's file dialog and the command line use when a program or curve file
// is refused or cannot be read or written.

// A program file that could not be written (save) or read (load); a load names a file too large to
// be one.
std::string ProgramFileFailure(bool save, const std::string& path);
// An FXP path where the deliverable reads and writes program text files only.
std::string FxpRefusal(const std::string& path);
// A curve file whose name holds neither ".csv" nor ".CSV".
std::string CurveNameRefusal(const std::string& path);
// A curve file that could not be written (export) or read as a curve (import).
std::string CurveFileFailure(bool exporting, const std::string& path);

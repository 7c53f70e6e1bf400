#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Files.h"

// A local date and time to the second, as the backup name spells it.
using LocalDateTime = runtime::LocalDateTime;

// Where the backup copy reads the time; tests hand in a fixed one.
using LocalClock = std::function<LocalDateTime()>;

// The local date and time now.
LocalDateTime CurrentLocalTime();

// The name of the backup of path: path up to the last "." of its file name, "_YYYYMMDD_HHMMSS", then
// the extension (the text from that "." on, at most four characters). A file name without "." has no
// extension and gets the stamp at its end; a "." in a folder name never counts, so the copy stays
// beside the file. A counter above 0 follows the stamp as "_N", for a name that is taken already.
std::string BackupFileName(const std::string& path, const LocalDateTime& time, int counter = 0);

// Copies an existing file to its backup name before a save overwrites it. A backup name that exists
// already (a save within the same second, or kick.txt2 beside kick.txt) is never replaced: the copy
// takes the first free counter instead, so every old content is kept. Returns the backup name, or an
// empty string when it made no copy: no such file, or a backup that could not be written in full.
std::string BackupExistingFile(const std::string& path, const LocalClock& clock = CurrentLocalTime);

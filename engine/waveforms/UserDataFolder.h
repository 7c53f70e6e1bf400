#pragma once

#include <string>

namespace Quillfen {

// Paths are joined with this separator (Windows takes it too).
inline constexpr char kPathSeparator = '/';

// The base folder of the user's files (the user waves live in its "waveforms" folder): the
// environment variable THWONKVORRIM_DATA_DIR when it is set and not empty, else
// $XDG_DATA_HOME/ThwonkVorrim when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/ThwonkVorrim; on Windows the user's roaming application-data folder
// ("AppData\Roaming") and in it "ThwonkVorrim". Empty when none of them can be found.
std::string UserDataFolder();

}  // namespace Quillfen

/*
 * Checks how the data folder is chosen. A non-empty THWONKVORRIM_DATA_DIR wins; otherwise an
 * absolute XDG_DATA_HOME plus the app folder is used, or else HOME/.local/share plus the app
 * folder, and with none of these the result is empty. The three variables are saved first and
 * restored at the end, because setenv changes the environment of the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/waveforms/UserDataFolder.h"

using Quillfen::UserDataFolder;

TEST(WaveformProvider, DataFolderSettingFollowsTheEnvironment) {
  const std::string saved = std::getenv("THWONKVORRIM_DATA_DIR") ? std::getenv("THWONKVORRIM_DATA_DIR") : "";
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const std::string xdg = savedXdg ? savedXdg : "";
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome ? savedHome : "";

  setenv("THWONKVORRIM_DATA_DIR", "/data/here", 1);
  setenv("XDG_DATA_HOME", "/xdg", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(UserDataFolder(), "/data/here");
  setenv("THWONKVORRIM_DATA_DIR", "", 1);
  EXPECT_EQ(UserDataFolder(), "/xdg/ThwonkVorrim");
  unsetenv("THWONKVORRIM_DATA_DIR");
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(UserDataFolder(), "/home/someone/.local/share/ThwonkVorrim");
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_EQ(UserDataFolder(), "");

  // An unset variable comes back as an empty string, which the function, as tested above, treats
  // like an unset one.
  setenv("THWONKVORRIM_DATA_DIR", saved.c_str(), 1);
  if (savedXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  if (savedHome) setenv("HOME", home.c_str(), 1);
}

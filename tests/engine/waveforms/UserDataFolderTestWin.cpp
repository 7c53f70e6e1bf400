#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/waveforms/UserDataFolder.h"

using Quillfen::UserDataFolder;

// The variable wins when it is set and not empty; otherwise the user's roaming application data
// folder holds the files, in UTF-8 whatever the folder's name.
TEST(WaveformProvider, DataFolderIsTheVariableOrTheUsersApplicationData) {
  const wchar_t* savedValue = _wgetenv(L"THWONKVORRIM_DATA_DIR");
  const std::wstring saved = savedValue ? savedValue : L"";

  _wputenv_s(L"THWONKVORRIM_DATA_DIR", L"C:\\Daten\\Kl\u00e4nge");
  EXPECT_EQ(UserDataFolder(), "C:\\Daten\\Kl\xc3\xa4nge");
  _wputenv_s(L"THWONKVORRIM_DATA_DIR", L"");
  const std::string folder = UserDataFolder();
  const std::string suffix = "/ThwonkVorrim";
  ASSERT_GT(folder.size(), suffix.size());
  EXPECT_EQ(folder.substr(folder.size() - suffix.size()), suffix);
  EXPECT_NE(folder.find("Roaming"), std::string::npos) << folder;

  _wputenv_s(L"THWONKVORRIM_DATA_DIR", saved.c_str());
}
